// The lit, textured vertex that the mission drawings share: the mission
// tube, the waypoints' shadow quads and gates, and the photo-ops' eyeball
// and frustum. Position, normal and one texture coordinate pair.
#pragma once

#include "platform/gfx/D3D9Types.h"
#include "platform/math/D3DXVector.h"

struct PNTVERTEX {
    D3DXVECTOR3 p;
    D3DXVECTOR3 n;
    float u, v;
};
static_assert(sizeof(PNTVERTEX) == 32, "textured vertices are 32 bytes");
constexpr DWORD kPntFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
