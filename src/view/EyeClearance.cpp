#include "view/EyeClearance.h"

#include "platform/math/Pi.h"
#include "scene/objects/GameObject.h"

#include <algorithm>
#include <cmath>

namespace {

// Room between the body's sphere and the eye, more than the reach of the
// near plane's corners, so the body is never cut open by the near plane.
constexpr float kBodyClearance = 1.0f;
// The body is kept this share inside the picture's edge, and the field of
// view counts as no narrower than this half angle: zoomed in that far, the
// eye would stand back out of sight of the vehicle.
constexpr float kViewMargin = 0.9f;
constexpr float kNarrowestHalfView = 0.05f;

// The things one drives or rides behind, whose bounding sphere hugs their
// body. A building's or a long mesh's sphere reaches far past its walls: an
// orbit round a point clicked on one would be pushed far out for nothing.
bool IsDriven(OBJECTTYPE type)
{
    return type == OBJTYPE_VEHICLE || type == OBJTYPE_CONVOYVEHICLE || type == OBJTYPE_DYNAMICCONVOYVEHICLE ||
           type == OBJTYPE_WHEELCHAIR;
}

} // namespace

namespace eyeclearance {

bool BodyOf(CGameObject* pTarget, BOUNDINGVOLUME* pBody)
{
    return pTarget && IsDriven(pTarget->GetType()) && pTarget->GetBoundingVolume(pBody) && pBody->fRadius > 0;
}

float NearestReach(const BOUNDINGVOLUME& body, const D3DXVECTOR3& look, float fFieldOfView)
{
    // Every point of the body lies within this distance of the look point;
    // a ball that size round the aim fits the picture's cone from the
    // second distance on.
    const D3DXVECTOR3 offCentre = body.vCenter - look;
    const float ball = D3DXVec3Length(&offCentre) + body.fRadius;
    const float halfView = std::clamp(fFieldOfView / 2, kNarrowestHalfView, kHalfPi) * kViewMargin;
    return std::max(ball + kBodyClearance, ball / std::sin(halfView));
}

D3DXVECTOR3 AtLeastThisFar(const D3DXVECTOR3& eye, const D3DXVECTOR3& look, float reach)
{
    D3DXVECTOR3 away = eye - look;
    const float distance = D3DXVec3Length(&away);
    if (distance >= reach)
        return eye;
    // An eye on the look point goes straight up.
    away = distance > 1e-4f ? away / distance : D3DXVECTOR3(0, 0, 1);
    return look + away * reach;
}

D3DXVECTOR3 OverTheBody(const BOUNDINGVOLUME& body, D3DXVECTOR3 eye)
{
    const float clear = body.fRadius + kBodyClearance;
    const D3DXVECTOR3 fromCentre = eye - body.vCenter;
    if (D3DXVec3LengthSq(&fromCentre) >= clear * clear)
        return eye;
    const float across = fromCentre.x * fromCentre.x + fromCentre.y * fromCentre.y;
    eye.z = body.vCenter.z + std::sqrt(std::max(clear * clear - across, 0.0f));
    return eye;
}

} // namespace eyeclearance
