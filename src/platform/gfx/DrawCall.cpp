/*
 * Counts the vertices a draw uses: 4 triangles take 12 as a list, but 6 as a strip or fan.
 */
#include "platform/gfx/DrawCall.h"

namespace platform::gfx {

UINT VerticesForPrimitives(D3DPRIMITIVETYPE type, UINT primitives)
{
    // Without this, an empty strip would count 2.
    if (primitives == 0)
        return 0;
    switch (type) {
    case D3DPT_POINTLIST: return primitives;
    case D3DPT_LINELIST: return primitives * 2;
    case D3DPT_LINESTRIP: return primitives + 1;
    case D3DPT_TRIANGLELIST: return primitives * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return primitives + 2;
    }
    return 0;
}

} // namespace platform::gfx
