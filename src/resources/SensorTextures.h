// The embedded textures of the sensor views, made once on first use by the
// program itself rather than kept as files: the static-noise speckle
// (resource 499), the shaded vignette corner (974) and the red indicator
// lamp (983). Each returns the resource name to hand to
// D3DXCreateTextureFromResourceExA; the bytes are registered by the first
// call.
#pragma once

const char* StaticNoiseResource();
const char* VignetteResource();
const char* IndicatorLampResource();
