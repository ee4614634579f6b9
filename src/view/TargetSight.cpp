#include "view/TargetSight.h"

#include "scene/math/MathUtil.h"
#include "view/Camera.h"
#include "view/EyeClearance.h"

namespace targetsight {

bool HidesTheTarget(const D3DXVECTOR3& centre, float radius)
{
    CCamera* pCamera = CCamera::GetCurrentCamera();
    BOUNDINGVOLUME body;
    if (!pCamera || !eyeclearance::BodyOf(pCamera->GetTarget(), &body))
        return false;
    const D3DXVECTOR3 eye = MatrixRow(*pCamera->GetWorldMatrix(), 3);
    const D3DXVECTOR3 sight = body.vCenter - eye;
    const float distance = D3DXVec3Length(&sight);
    if (distance <= body.fRadius)
        return false;
    const D3DXVECTOR3 toBall = centre - eye;
    const float along = D3DXVec3Dot(&toBall, &sight) / distance;
    if (along <= 0 || along >= distance)
        return false;
    // The vehicle's outline, seen from the eye, is a cone that narrows
    // toward the eye; the ball hides part of it where it reaches into it.
    const D3DXVECTOR3 across = toBall - sight * (along / distance);
    const float reach = radius + body.fRadius * along / distance;
    return D3DXVec3LengthSq(&across) < reach * reach;
}

} // namespace targetsight
