// The vertex records a photo draws with: lit, textured quads in the photo's
// own frame (image, glow, chips) and coloured lines (outline, chip
// progress).
#pragma once

#include "platform/gfx/D3D9.h"

struct LITVERTEX {
    float x, y, z, nx, ny, nz;
    D3DCOLOR color;
    float u, v;

    static constexpr DWORD FVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;
};
static_assert(sizeof(LITVERTEX) == 36, "lit vertices are 36 bytes");

struct LINEVERTEX {
    float x, y, z;
    D3DCOLOR color;

    static constexpr DWORD FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE;
};
static_assert(sizeof(LINEVERTEX) == 16, "line vertices are 16 bytes");
