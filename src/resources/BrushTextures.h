// The ground brush's eight plant images (resources 897 and 910 to 916):
// grass tufts, bushes and leafy plants on a transparent background, with
// their feet on the bottom row; made once, on first use, by the program
// itself.
#pragma once

// The plant kinds a brush can show.
constexpr int kBrushTextureCount = 8;

// The resource name of plant kind nIndex (0 .. 7) to hand to
// D3DXCreateTextureFromResourceExA; its bytes are registered by the call.
const char* BrushTextureResource(int nIndex);
