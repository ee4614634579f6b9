// The embedded textures of clouds, dust, explosions and shock waves, made by
// the program itself on first use: the cloud puff (resource 851), the dust
// puff (852), the dust ground mask (1585), the explosion atlas (485) and the
// shock-wave ring (984). Each returns the resource name to hand to
// D3DXCreateTextureFromResourceExA; the bytes are registered by the first
// call.
#pragma once

const char* CloudPuffResource();
const char* DustPuffResource();
const char* DustMaskResource();
const char* ExplosionAtlasResource();
const char* ShockwaveRingResource();

// The mask's alpha for a row counted from the top (0 to 63): opaque above
// the ground line, a short fall, then nearly clear, clear at the bottom.
unsigned DustMaskRowAlpha(int row);
