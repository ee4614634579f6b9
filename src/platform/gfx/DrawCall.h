// One draw as the backend receives it: from the bound buffers or from the
// program's memory (the *UP draws).
#pragma once

#include "platform/gfx/D3D9Types.h"

namespace platform::gfx {

struct DrawCall {
    D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
    UINT primitiveCount = 0;
    UINT vertexCount = 0;      // vertices the primitives use
    UINT startVertex = 0;      // non-indexed: first vertex
    INT baseVertex = 0;        // indexed: added to every index
    UINT startIndex = 0;       // indexed: first index
    bool indexed = false;
    // Draws from memory; null for the bound buffers.
    const void* userVertices = nullptr;
    UINT userStride = 0;
    const void* userIndices = nullptr;
    D3DFORMAT userIndexFormat = D3DFMT_INDEX16;
    UINT userVertexCount = 0;
};

UINT VerticesForPrimitives(D3DPRIMITIVETYPE type, UINT primitives);

} // namespace platform::gfx
