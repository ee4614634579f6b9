// The embedded textures of the on-screen instruments, white on black (the
// loader's colour key makes the black clear): the compass (resource 172,
// 256 x 128: the card, a ring with E at the top, S at the right, W at the
// bottom and N at the left, beside an upward needle), the speedometer (298,
// 512 x 256: a dial of thirteen ticks on a 270-degree arc open at the
// bottom, labelled 0 to 120 every 20, beside an upward needle) and the logo
// (159, 128 x 128). Each returns the resource name to hand to
// D3DXCreateTextureFromResourceExA; the bytes are registered by the first call.
#pragma once

const char* CompassResource();
const char* SpeedometerResource();
const char* LogoResource();
