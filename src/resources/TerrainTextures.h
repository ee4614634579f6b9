// The terrain's embedded textures, made by the program itself on first use
// rather than kept as files: one colour ramp per colour scheme (256 texels
// wide, resources 156, 157, 173, 234, 243, 245 and 396) and the grey
// mottling noise (resource 291, 512 x 512).
#pragma once

#include "platform/win/WinTypes.h"

constexpr int kTerrainRampWidth = 256;

// The resource name to hand to the texture loaders; the bytes of every
// terrain texture are registered by the first call of either function.
// Null for a number that is no ramp.
const char* TerrainRampResource(int nResource);
const char* TerrainMottlingResource();

// The ramp's texels as 0xAARRGGBB, left to right; null for a number that is
// no ramp.
const DWORD* TerrainRampTexels(int nResource);
