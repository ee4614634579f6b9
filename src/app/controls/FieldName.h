// The name a user knows a field by, for a word about what was typed into it:
// the name the field was given (its accessible name), else the label that
// names it as its buddy, else the caption left of it on its row (a label or
// a check box; with its column's heading above it when the row caption names
// several boxes, "Terrain, Red"), else the heading above it, else the title
// of the group around it, else its window's.
// Accelerator marks and a closing colon are left out.
#pragma once

#include <QString>

class QWidget;

QString FieldName(const QWidget* pField);
