// How the Rectangle and Ellipse operations change the rectangle of a drag:
// its samples are saved for undo before any is written, each is handed to
// the shape's write, and the stroke ends as every tool's does.
#pragma once

#include "editors/TerrainEditor.h"

template <typename Write>
void EditDragRectangle(CTerrainEditor* pEditor, const RECT& r, float fDepth, float fRange, Write write)
{
    if (!pEditor->SaveUndoData(r))
        return;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            write(x, y);
    pEditor->EndStroke(fDepth, fRange);
}
