// The threat cloud's glow (resource 3049, 128 x 16): magenta, opaque at
// u = 0 and fading smoothly to nearly clear at u = 1, the same in every
// row. Made by the program itself; returns the resource name to hand to
// D3DXCreateTextureFromResourceExA, the first call registering the bytes.
#pragma once

const char* ThreatCloudTextureResource();
