// The aircraft symbol of the scene schema (resource 853, 128 x 128 with
// alpha): a white aeroplane seen from above with a black rim, its nose
// toward +u, so the symbol's quad turns it to the aircraft's heading. Made
// once, on first use, by the program itself.
#pragma once

// The resource name to hand to D3DXCreateTextureFromResourceExA; the bytes
// are registered by the first call.
const char* AircraftSchemaTextureResource();
