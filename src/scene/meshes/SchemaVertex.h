// The vertex of a mesh object's footprint on the scene schema, as its
// device objects make the buffer and its map drawing fills it.
#pragma once

#include "platform/math/D3DXVector.h"

// Screen x, y, z, rhw, colour, u, v.
struct SCHEMAVERTEX {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
static_assert(sizeof(SCHEMAVERTEX) == 28, "the schema buffer's stride is 28 bytes");
