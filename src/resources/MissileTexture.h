// The missile's smoke-trail texture (resource 979, 64 x 64), made by the
// program itself on first use: u runs around the ring, v along a ring's
// life from fresh (0) to gone (1). Returns the resource name to hand to
// D3DXCreateTextureFromResourceExA; the first call registers the bytes.
#pragma once

const char* MissileTrailTextureResource();
