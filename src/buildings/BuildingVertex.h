// The vertex records of building meshes: the textured mesh vertex and the
// face box's position-and-normal vertex.
#pragma once

#include "platform/gfx/D3D9.h"
#include "platform/math/D3DXMath.h"

#include <cfloat>

struct BUILDINGVERTEX {
    static constexpr DWORD FVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX2;

    D3DXVECTOR3 p;
    D3DXVECTOR3 n; // not necessarily of unit length
    float tu, tv;  // atlas coordinate of the surface pattern
    float cu, cv;  // atlas coordinate of the colour swatch

    BUILDINGVERTEX() = default;
    // A colour component of FLT_MAX takes the default colour's component.
    BUILDINGVERTEX(const D3DXVECTOR3& pos, const D3DXVECTOR3& normal, float u, float v, float colorU = FLT_MAX,
                   float colorV = FLT_MAX);
};
static_assert(sizeof(BUILDINGVERTEX) == 40, "the building mesh draws with a 40-byte stride");

struct PNVERTEX {
    static constexpr DWORD FVF = D3DFVF_XYZ | D3DFVF_NORMAL;

    D3DXVECTOR3 p;
    D3DXVECTOR3 n;

    PNVERTEX() = default;
    PNVERTEX(const D3DXVECTOR3& pos, const D3DXVECTOR3& normal) : p(pos), n(normal) {}
};
static_assert(sizeof(PNVERTEX) == 24, "the face box draws with a 24-byte stride");
