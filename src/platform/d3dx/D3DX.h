// The helper library beside the device.
//
// Offers: textures from image files, from image files in memory and from the
// program's embedded resources (D3DXTexture.h); glyphs drawn with Qt's font
// rasteriser for the program's glyph atlases (FontRasterizer.h); meshes from
// X files (text and binary, read by our own reader) with subsets by
// material, materials and texture names, cloning into other vertex layouts,
// normals and tangents, and frame hierarchies with their names and local
// matrices (D3DXMeshLoading.h). Effects are with the device, in
// platform/gfx/effects.
// Does not offer (yet): compressed X files, skinning, effect instances and
// the animation controller of X files, progressive and patch meshes, mesh optimisation;
// sprites and fonts that draw text by themselves.
#pragma once

#include "platform/d3dx/D3DXMeshLoading.h"
#include "platform/d3dx/D3DXTexture.h"
#include "platform/d3dx/FontRasterizer.h"
