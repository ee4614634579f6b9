// The photo dialog's icons, drawn here: large triangles left (195) and
// right (194), small ones up (327) and down (326), and the yellow, green
// and red lights lit (467, 465, 466) and dark (474, 472, 473).
#pragma once

#include <QIcon>

QIcon PhotoDialogIcon(int nResourceId);
