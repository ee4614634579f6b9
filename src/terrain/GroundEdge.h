// The wall at the terrain's edge. The grid's outermost rows and columns are
// the last ground drawn; the ground height is carried on flat beyond them,
// so a mover left alone would drive on over ground that is never drawn and
// the view would show sky colour where the ground should be. Whatever moves
// on the ground keeps inside, a margin in from the edge, and meets the edge
// as a wall: only its speed outward is taken, so steering along the edge or
// backing away drives on. Cameras that fly are not held. Main thread only.
#pragma once

#include "platform/math/D3DXMath.h"

class CGroundEdge {
public:
    // A figure on foot keeps this far in: its body is smaller than a cell.
    static constexpr float kFootMargin = 1.0f;

    // The drawn ground in grid units, edge to edge; false without a terrain.
    static bool GetExtent(float* pLeft, float* pTop, float* pRight, float* pBottom);

    // Moves (x, y) back onto the ground, fMargin in from each edge (to the
    // middle of a terrain narrower than two margins), and takes from
    // *pVelocity, when given, its part outward through each edge that held
    // the point. True when the point was held.
    static bool Hold(float* pX, float* pY, float fMargin, D3DXVECTOR3* pVelocity = nullptr);
};
