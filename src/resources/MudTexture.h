// The embedded mud texture (resource 491, 512 x 512 with alpha) that muddy
// vehicles blend over their own: made once, on first use, by the program
// itself rather than kept as a file.
#pragma once

// The resource name to hand to D3DXCreateTextureFromResourceExA; the bytes
// are registered by the first call.
const char* MudTextureResource();
