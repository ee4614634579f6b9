// Picking a thing that is small on screen by its one point.
#pragma once

#include "platform/math/D3DXMath.h"

#include <cfloat>

// The distance from the ray's start (the translation row of pRayFrame) to
// point when the ray, carried that far, passes within fTolerance of it;
// FLT_MAX otherwise.
inline float PickPointAlongRay(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir, const D3DXVECTOR3& point,
                               float fTolerance)
{
    const D3DXVECTOR3 origin(pRayFrame->_41, pRayFrame->_42, pRayFrame->_43);
    const D3DXVECTOR3 toPoint = point - origin;
    const float d = D3DXVec3Length(&toPoint);
    const D3DXVECTOR3 miss = origin + *pRayDir * d - point;
    return D3DXVec3Length(&miss) <= fTolerance ? d : FLT_MAX;
}
