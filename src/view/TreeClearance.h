// Where a chase eye may stand among trees. A trunk or a crown between the
// eye and the vehicle or the wheelchair it follows hides it, and no rise
// over a crown shows a chair stopped under it, as one stops to pick an
// apple. So the eye comes in along its line towards the target, to just
// before the first tree that stands in a line of sight to the target's body,
// and goes back out at a bounded pace once the trees let it; where even the
// nearest eye the body allows is hidden, the eye swings round the target by
// the least turn from which it sees the body whole.
#pragma once

#include "platform/math/D3DXMath.h"

class CGameObject;

namespace treeclearance {

// How far the eye stood from the look point the frame before, when the
// trees had brought it in; a negative distance when they had not.
struct PulledIn {
    float fDistance = -1;
};

// The distance from `from` along the line to `to` at which a tree first
// meets it; FLT_MAX when none does before `to`.
float FirstTreeOnLine(const D3DXVECTOR3& from, const D3DXVECTOR3& to);

// The eye placed as above, no nearer the look point than reach. fElapsed
// (seconds) paces the way back out; pPulledIn holds what the frame before
// did and is updated.
D3DXVECTOR3 InSightPastTrees(CGameObject* pTarget, const D3DXVECTOR3& look, const D3DXVECTOR3& eye, float reach,
                             float fElapsed, PulledIn* pPulledIn);

// Whether the point lies within a tree, with a tree both above and below
// it: an eye there, within a crown, sees nothing but leaves.
bool IsInsideTree(const D3DXVECTOR3& point);

// The eye moved along its line to the look point to the nearest place out
// of every tree, no nearer than reach; where there is none, out along the
// line the other way. The eye itself when it is in no tree.
D3DXVECTOR3 OutOfTrees(const D3DXVECTOR3& look, const D3DXVECTOR3& eye, float reach);

} // namespace treeclearance
