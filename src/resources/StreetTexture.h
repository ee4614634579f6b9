// The embedded street texture (resource 407): sixteen square road surfaces
// stacked from top to bottom, one per street texture index, made once on
// first use by the program itself rather than kept as a file.
#pragma once

// The resource name to hand to D3DXCreateTextureFromResourceExA; the bytes
// are registered by the first call.
const char* StreetTextureResource();
