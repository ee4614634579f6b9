// Everything the device's Set* calls change, in one record that a backend
// reads at each draw. Floats in render states are kept as their bits, as the
// program passes them.
#pragma once

#include "platform/gfx/D3D9Structs.h"
#include "platform/gfx/Direct3DShader9.h"
#include "platform/gfx/RefCounted.h"
#include "platform/gfx/VertexLayout.h"

#include <array>

class IDirect3DTexture9;
class IDirect3DSurface9;
class IDirect3DVertexBuffer9;
class IDirect3DIndexBuffer9;
class IDirect3DVertexDeclaration9;

namespace platform::gfx {

struct EffectPassBinding;

struct StageState {
    std::array<DWORD, D3DTSS_COUNT> tss{};
    std::array<DWORD, D3DSAMP_COUNT> samp{};
    RefPtr<IDirect3DTexture9> texture;
};

struct DeviceState {
    std::array<DWORD, D3DRS_COUNT> rs{};
    std::array<StageState, D3DMAXSTAGES> stages;
    D3DMATRIX world{}, view{}, projection{};
    std::array<D3DMATRIX, D3DMAXSTAGES> textureTransform{};
    std::array<D3DLIGHT9, D3DMAXLIGHTS> lights{};
    std::array<bool, D3DMAXLIGHTS> lightEnabled{};
    D3DMATERIAL9 material{};
    D3DVIEWPORT9 viewport{};
    DWORD fvf = 0;
    RefPtr<IDirect3DVertexDeclaration9> declaration;
    RefPtr<IDirect3DVertexBuffer9> streamSource;
    UINT streamOffset = 0;
    UINT streamStride = 0;
    RefPtr<IDirect3DIndexBuffer9> indices;
    RefPtr<IDirect3DSurface9> renderTarget;
    RefPtr<IDirect3DSurface9> depthStencil;
    // The effect pass being drawn with, or null for the fixed-function path.
    const EffectPassBinding* effectPass = nullptr;
    // Shaders set outside effects; null for the fixed-function stage.
    RefPtr<IDirect3DVertexShader9> vertexShader;
    RefPtr<IDirect3DPixelShader9> pixelShader;

    // The device's state after creation and after every reset.
    void SetDefaults(UINT width, UINT height);
    float RenderStateFloat(D3DRENDERSTATETYPE state) const;
    // The vertex layout of the bound declaration, else of the FVF.
    VertexLayout Layout() const;
};

DWORD FloatBits(float value);
float BitsFloat(DWORD bits);

} // namespace platform::gfx
