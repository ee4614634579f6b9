// The embedded textures of the ground vehicles, made once on first use by
// the program itself rather than kept as files: the wheel (resource 296),
// the convoy wheel (991), the wheels' mud layer (492) and the soft ground
// shadow under a vehicle (306). Each returns the resource name to hand to
// D3DXCreateTextureFromResourceExA; the bytes are registered by the first
// call.
#pragma once

const char* WheelTextureResource();
const char* ConvoyWheelTextureResource();
const char* WheelMudTextureResource();
const char* VehicleShadowResource();
