// One step of the terrain editor's undo or redo: the heights of a rectangle
// of the elevation grid as they were, with the editor's view and the main
// camera of that moment, so that undoing shows the place it changes.
#pragma once

#include "platform/math/D3DXMath.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <vector>

struct CTerrainUndoRecord {
    RECT m_rect{0, 0, 0, 0}; // samples; right and bottom exclusive
    std::vector<std::int16_t> m_pHeights; // row by row
    RECT m_rcView{0, 0, 0, 0};
    D3DXMATRIX m_matCamera;
};
