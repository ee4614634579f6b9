// Why the planner's "Edit terrain" is refused. The terrain editor writes every
// edit into the elevation file as it goes, so it opens only on a file that
// may be written; and the cached meshes of a small terrain would not show
// the edits. A refused command says why, with the file and the reason.
#pragma once

#include "platform/win/Windows.h"

#include <string>

// Empty when the terrain may be edited now.
std::string WhyTerrainCannotBeEdited();

// One box, logged as every box is, saying why the editor did not open.
void TellTerrainEditRefused(HWND hOwner);
