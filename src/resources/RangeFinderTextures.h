// The range finder's embedded textures, drawn by the program itself: the
// eyepiece mask (resource 494), the LED glyph atlas (495), the knob and
// day/night switch pictures (497) and the dial face (498). Each returns the
// resource name for D3DXCreateTextureFromResourceExA; the bytes are
// registered by the first call. The loader keys opaque black out, so the
// black of every picture is transparent; what must stay black and opaque
// (the mask) is drawn a hair above black.
#pragma once

const char* RangeFinderEyepieceResource();
const char* RangeFinderGlyphResource();
const char* RangeFinderControlsResource();
const char* RangeFinderDialResource();
