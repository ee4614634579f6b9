#include "view/TreeClearance.h"

#include "scene/objects/GameObject.h"
#include "view/GateClearance.h"

#include <algorithm>
#include <cfloat>

namespace {

// The eye stays this far before a tree: more than the near plane's corners
// reach, so the tree is never cut open in front of the eye.
constexpr float kTreeClearance = 1.0f;
// Each step in brings the eye before the nearest tree met; a few suffice
// among the trees one drives between.
constexpr int kMaxStepsIn = 8;
// The swing round the target: steps of 15 degrees, up to 90 either way.
constexpr float kSwingStep = 0.2617994f;
constexpr int kMaxSwingSteps = 6;
// Back out, once the trees let it, at the pace of the chase keys (units a
// second), so that passing a trunk does not throw the view in and out.
constexpr float kReturnRate = 20.0f;
// Out of a tree the eye moves in steps of this many units, outwards as far
// as this many times its distance from the look point.
constexpr float kOutOfTreeStep = 0.5f;
constexpr float kOutOfTreeFarthest = 2.0f;
// Up and down from a point, further than any tree reaches.
constexpr float kTreeSearchHeight = 1000.0f;

bool IsTree(CGameObject* pObject)
{
    const OBJECTTYPE type = pObject->GetType();
    return type == OBJTYPE_TREE || type == OBJTYPE_APPLETREE;
}

// How far along the unit direction from the look point the eye may stand,
// at most `farthest`: each tree met on a line of sight to the body brings
// it in before that tree. Below reach when no eye down to reach sees past
// the trees.
float ClearDistance(CGameObject* pTarget, const D3DXVECTOR3& look, const D3DXVECTOR3& away, float farthest,
                    float reach)
{
    float s = farthest;
    for (int step = 0; step < kMaxStepsIn && s >= reach; ++step) {
        const D3DXVECTOR3 eye = look + away * s;
        float nearest = FLT_MAX;
        // Seen from the eye, as the picture sees them: a crown is open
        // underneath, and from below a line would pass through it unmet.
        for (const D3DXVECTOR3& point : gateclearance::PointsToSee(pTarget, look, eye)) {
            const float t = treeclearance::FirstTreeOnLine(eye, point);
            if (t == FLT_MAX)
                continue;
            D3DXVECTOR3 along = point - eye;
            D3DXVec3Normalize(&along, &along);
            const D3DXVECTOR3 met = eye + along * t - look;
            nearest = std::min(nearest, D3DXVec3Dot(&met, &away));
        }
        if (nearest == FLT_MAX)
            return s;
        // Always in by some way, so the steps end.
        s = std::min(nearest, s) - kTreeClearance;
    }
    return s >= reach ? s : -1;
}

D3DXVECTOR3 Swung(const D3DXVECTOR3& away, float angle)
{
    D3DXMATRIX turn;
    D3DXMatrixRotationZ(&turn, angle);
    D3DXVECTOR3 swung;
    D3DXVec3TransformNormal(&swung, &away, &turn);
    return swung;
}

} // namespace

namespace treeclearance {

float FirstTreeOnLine(const D3DXVECTOR3& from, const D3DXVECTOR3& to)
{
    return CGameObject::NearestPickOnLine(from, to, [](CGameObject* p) { return IsTree(p); });
}

D3DXVECTOR3 InSightPastTrees(CGameObject* pTarget, const D3DXVECTOR3& look, const D3DXVECTOR3& eye, float reach,
                             float fElapsed, PulledIn* pPulledIn)
{
    D3DXVECTOR3 away = eye - look;
    const float d = D3DXVec3Length(&away);
    const float before = pPulledIn->fDistance;
    pPulledIn->fDistance = -1;
    if (d <= reach)
        return eye;
    away /= d;
    // Coming back out, the eye first tries where the pace lets it.
    const float farthest = before >= 0 ? std::min(d, std::max(before, reach) + kReturnRate * fElapsed) : d;
    float s = ClearDistance(pTarget, look, away, farthest, reach);
    if (s >= 0) {
        if (s < d)
            pPulledIn->fDistance = s;
        return look + away * s;
    }
    for (int step = 1; step <= kMaxSwingSteps; ++step)
        for (float side : {1.0f, -1.0f}) {
            const D3DXVECTOR3 swung = Swung(away, side * kSwingStep * float(step));
            s = ClearDistance(pTarget, look, swung, d, reach);
            if (s >= 0) {
                pPulledIn->fDistance = s;
                return look + swung * s;
            }
        }
    // Hidden from everywhere tried: as near as the body allows.
    pPulledIn->fDistance = reach;
    return look + away * reach;
}

bool IsInsideTree(const D3DXVECTOR3& point)
{
    const D3DXVECTOR3 up(0, 0, kTreeSearchHeight);
    return FirstTreeOnLine(point, point + up) != FLT_MAX && FirstTreeOnLine(point, point - up) != FLT_MAX;
}

D3DXVECTOR3 OutOfTrees(const D3DXVECTOR3& look, const D3DXVECTOR3& eye, float reach)
{
    if (!IsInsideTree(eye))
        return eye;
    D3DXVECTOR3 away = eye - look;
    const float d = D3DXVec3Length(&away);
    if (d <= 0)
        return eye;
    away /= d;
    for (float s = d - kOutOfTreeStep; s >= reach; s -= kOutOfTreeStep)
        if (!IsInsideTree(look + away * s))
            return look + away * s;
    for (float s = d + kOutOfTreeStep; s <= kOutOfTreeFarthest * d; s += kOutOfTreeStep)
        if (!IsInsideTree(look + away * s))
            return look + away * s;
    return eye;
}

} // namespace treeclearance
