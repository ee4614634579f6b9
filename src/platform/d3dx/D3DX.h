// The helper library beside the device.
//
// Offers: textures from image files, from image files in memory and from the
// program's embedded resources (D3DXTexture.h); glyphs drawn with Qt's font
// rasteriser for the program's glyph atlases (FontRasterizer.h). Effects are
// with the device, in platform/gfx/effects.
// Does not offer (yet): X-file meshes, frame hierarchies, skinning and the
// animation controller; sprites and fonts that draw text by themselves.
#pragma once

#include "platform/d3dx/D3DXTexture.h"
#include "platform/d3dx/FontRasterizer.h"
