// The 3-D device.
//
// Offers so far: the material record that scene objects carry.
// Does not offer yet: the device itself, its resources and states.
#pragma once

#include "platform/math/D3DXMath.h"

struct D3DMATERIAL9 {
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Ambient;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Emissive;
    float Power;
};
