// The embedded textures of the race effects, made once on first use by the
// program itself: the tyre-track mark (resource 920, 64 x 64), the gate
// flash's glow (921, 1 x 128, read along its vertical middle line) and the
// dirt crumbs (489, 64 x 64). Each returns the resource name to hand to
// D3DXCreateTextureFromResourceExA; the bytes are registered by the first
// call.
#pragma once

const char* TireTrackTextureResource();
const char* GateEffectTextureResource();
const char* DirtTextureResource();
