// The light's textures, made by the program itself on first use: the icon
// cone's two looks (32 x 16: the left half, which the cone's base samples,
// pale yellow; the right half, its sides, grey or, when the light is
// selected, pale green) and the night-vision halo (128 x 128, a soft round
// glow in its alpha).
#pragma once

// Resource names to hand to D3DXCreateTextureFromResourceExA; the bytes are
// registered by the first call.
const char* LightIconTextureResource();
const char* LightSelectedIconTextureResource();
const char* LightHaloTextureResource();
