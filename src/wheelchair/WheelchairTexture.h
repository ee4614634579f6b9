// Loads one of the wheelchair game's embedded pictures, once: the HUD and
// the countdown both keep their textures until the device is lost.
#pragma once

#include "platform/gfx/D3D9.h"

// Leaves a texture already loaded as it is. colorKey 0 keeps black; the
// digit strip passes opaque black to key it out.
HRESULT LoadWheelchairTexture(IDirect3DDevice9* pDevice, unsigned nId, D3DCOLOR colorKey,
                              IDirect3DTexture9** ppTexture);
