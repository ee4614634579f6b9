// Drawing with an embedded effect on the OpenGL device: identity transforms
// unless a test sets its own, a lit face towards the light, small textures
// of one colour.
#pragma once

#include "GlTestDevice.h"

#include "platform/gfx/effects/D3DXEffectFunctions.h"

namespace gltest {

struct EffectVertex {
    float x, y, z;
    float nx, ny, nz;
    float u0, v0;
    float u1, v1;
};
constexpr DWORD kEffectFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX2;

inline ID3DXEffect* LoadEffect(IDirect3DDevice9* device, int resource)
{
    ID3DXEffect* effect = nullptr;
    D3DXCreateEffectFromResourceA(device, nullptr, MAKEINTRESOURCEA(resource), nullptr, nullptr, 0, nullptr, &effect,
        nullptr);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    for (const char* name : {"matWorld", "matWorldView", "matWorldViewProj", "matInverseWorld", "matProj"})
        effect->SetMatrix(name, &identity);
    // The sun shines along +z onto faces whose normal is -z.
    const D3DXVECTOR4 light(0, 0, 1, 0);
    effect->SetVector("vecLight", &light);
    return effect;
}

inline void SetVector(ID3DXEffect* effect, const char* name, float x, float y, float z, float w)
{
    const D3DXVECTOR4 v(x, y, z, w);
    effect->SetVector(name, &v);
}

inline IDirect3DTexture9* SolidTexture(IDirect3DDevice9* device, D3DCOLOR color, UINT size = 4)
{
    IDirect3DTexture9* texture = nullptr;
    device->CreateTexture(size, size, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
    D3DLOCKED_RECT locked;
    texture->LockRect(0, &locked, nullptr, 0);
    for (UINT y = 0; y < size; ++y)
        for (UINT x = 0; x < size; ++x)
            static_cast<D3DCOLOR*>(locked.pBits)[y * (locked.Pitch / 4) + x] = color;
    texture->UnlockRect(0);
    return texture;
}

// A quad over clip-space x, y in [left, right] x [bottom, top] at depth z,
// its normal towards -z, every vertex with the same second coordinate.
inline void FillQuad(EffectVertex quad[4], float left, float top, float right, float bottom, float z,
    float nx = 0.0f, float u1 = 0.0f)
{
    quad[0] = {left, top, z, nx, 0, -1, 0, 0, u1, 0};
    quad[1] = {right, top, z, nx, 0, -1, 1, 0, u1, 0};
    quad[2] = {right, bottom, z, nx, 0, -1, 1, 1, u1, 0};
    quad[3] = {left, bottom, z, nx, 0, -1, 0, 1, u1, 0};
}

inline void DrawWithEffect(IDirect3DDevice9* device, ID3DXEffect* effect, const char* technique,
    const EffectVertex* vertices, UINT count, D3DPRIMITIVETYPE type = D3DPT_TRIANGLEFAN)
{
    effect->SetTechnique(technique);
    UINT passes = 0;
    effect->Begin(&passes, 0);
    device->SetFVF(kEffectFVF);
    for (UINT pass = 0; pass < passes; ++pass) {
        effect->BeginPass(pass);
        const UINT primitives = type == D3DPT_POINTLIST ? count : count - 2;
        device->DrawPrimitiveUP(type, primitives, vertices, sizeof(EffectVertex));
        effect->EndPass();
    }
    effect->End();
}

} // namespace gltest
