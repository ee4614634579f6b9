// The pivot marker's texture (resource 873, 256 x 128 with alpha): a
// latitude and longitude grid that shows the marker's turn towards the
// viewer; made once, on first use, by the program itself.
#pragma once

// The resource name to hand to D3DXCreateTextureFromResourceExA; the bytes
// are registered by the first call.
const char* PivotTextureResource();
