// Records shared by everything drawn in screen space: rectangles in
// back-buffer pixels and pre-transformed vertices.
#pragma once

#include "platform/gfx/D3D9.h"

// Camera-window rectangles in back-buffer pixels, world rectangles of maps.
struct FRECT {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

// x and y in pixels of the current render target.
struct SCREENVERTEX {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;

    static constexpr DWORD FVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
};
static_assert(sizeof(SCREENVERTEX) == 28, "a screen vertex is 28 bytes");

// A screen vertex without texture coordinates: single pixels and flat quads.
struct SCREENPOINTVERTEX {
    float x, y, z, rhw;
    D3DCOLOR color;

    static constexpr DWORD FVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
};
static_assert(sizeof(SCREENPOINTVERTEX) == 20, "a screen point vertex is 20 bytes");
