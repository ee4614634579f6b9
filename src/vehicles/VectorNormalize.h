// A vector scaled to unit length.
#pragma once

#include "platform/math/D3DXVector.h"

inline D3DXVECTOR3 Normalized(const D3DXVECTOR3& v)
{
    D3DXVECTOR3 out;
    D3DXVec3Normalize(&out, &v);
    return out;
}
