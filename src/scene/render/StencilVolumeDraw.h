// Marks in the stencil buffer the pixels whose scene lies inside a closed
// shape, with depth-fail counting: back faces behind the scene count up,
// front faces behind it count down, so a pixel inside ends with 1 and one
// outside with 0. The colour buffer keeps its values. The caller binds the
// shape (format, buffers, transform); drawShape draws all of it once and is
// called twice. Leaves the stencil test off and blending, depth writing and
// shading at their standing values.
#pragma once

#include <functional>

class IDirect3DDevice9;

void DrawStencilVolume(IDirect3DDevice9* pDevice, const std::function<void()>& drawShape);
