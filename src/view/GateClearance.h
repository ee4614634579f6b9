// Where a chase eye may stand among the course gates: a gate's post or
// banner between the eye and the vehicle would hide it, at a race start for
// as long as the field waits on the grid just past the start gate, and
// while driving for the moments after the vehicle passed a gate that the
// eye trailing it has yet to pass. The eye rises about the look point over
// such a gate. Neither what counts nor how far the eye rises may jump with
// the vehicle's smallest movements: a vehicle at rest still shakes by
// millimetres, and a line of sight grazing a post would otherwise throw the
// eye up and down with it, so that the view of a vehicle at rest never stood
// still. Under way the eye moves there smoothly, and comes down again only
// where no gate comes near its lines of sight.
#pragma once

#include "platform/math/D3DXMath.h"

#include <vector>

class CGameObject;
class CWaypoint;

namespace gateclearance {

// What the eye stood risen over the frame before: the gates, only compared,
// never followed (a gate deleted since is simply not met again), and the
// rise, radians of elevation above where the chase put the eye.
struct RisenOver {
    std::vector<const CWaypoint*> gates;
    float fRise = 0;
};

// The points of the target the eye must see: the look point and, for a
// driven target, points across its body as seen from the eye, closer
// together than a post is thick, and its top, so that a post hides no part
// of it either. Only the body counts: a post beside it hides nothing.
std::vector<D3DXVECTOR3> PointsToSee(CGameObject* pTarget, const D3DXVECTOR3& look, const D3DXVECTOR3& eye);

// The eye raised about the look point, at the same distance and bearing, as
// little as lets its lines of sight to the points seen pass over the gates
// that stand in them. A gate counts once one of those lines meets its posts
// or banner and keeps counting until all of them pass clear of it by a
// margin far above a resting vehicle's shaking. While the target waits
// there (fSpeed, units a second, all but still) the eye stands exactly
// there; under way it rises and comes down again at a bounded rate over
// fElapsed seconds, and not so low that a line comes near a gate again.
// pRisenOver holds what the frame before counted and is updated.
D3DXVECTOR3 OverTheGates(const D3DXVECTOR3& look, const D3DXVECTOR3& eye, const std::vector<D3DXVECTOR3>& seen,
                         float fSpeed, float fElapsed, RisenOver* pRisenOver);

} // namespace gateclearance
