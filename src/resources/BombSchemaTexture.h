// The embedded disc (resource 874, 128 x 128) that marks a roadside bomb on
// the scene schema: white, opaque in the middle and fading at its rim, so the
// vertex colour gives it its red and its opacity. Made once, on first use.
#pragma once

// The resource name to hand to D3DXCreateTextureFromResourceExA; the bytes
// are registered by the first call.
const char* BombSchemaTextureResource();
