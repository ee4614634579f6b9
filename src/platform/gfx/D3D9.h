// The 3-D device service.
//
// Offers: IDirect3D9 (Direct3DCreate9, CreateDevice with behaviour-flag
// fallbacks, adapter description, display mode, multisample quality levels),
// IDirect3DDevice9 (loss and reset, Present, capabilities with shader
// versions, back buffer, render targets and read-back, vertex and index
// buffers, textures, render-target textures, vertex declarations, render,
// texture-stage and sampler states, transforms, eight lights, material,
// viewport, Clear, DrawPrimitive, DrawIndexedPrimitive and their *UP forms),
// the flexible vertex formats, and a fixed-function emulation in GLSL
// (lighting, materials, linear vertex fog, four texture stages, alpha test,
// stencil, point sprites; a stage without a texture passes the current
// colour on where its operation would read the texture). Two backends: OpenGL 3.3 core through Qt, and a
// null recorder for tests (platform/gfx/null/NullBackend.h); test seams in
// DeviceTestHooks.h.
//
// Does not offer: full-screen mode, more than one stream, assembled vertex
// or pixel shaders (a constant table, effects/D3DXConstantTable.h, only
// keeps the values set for them), cube and volume textures, texture-coordinate generation
// and texture transforms in the fixed-function path, exponential fog, clip
// planes, scissor and depth bias. OpenGL never loses a device; loss comes
// only from the test seam (IDirect3DDevice9::SimulateLoss). A render-target
// texture always draws with a depth-stencil buffer of its own.
#pragma once

#include "platform/gfx/Direct3D9.h"
#include "platform/gfx/Direct3DDevice9.h"
#include "platform/gfx/VertexLayout.h"
