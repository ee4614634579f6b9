// The 3-D device the program draws with. It keeps the state the program
// sets, owns the back buffer, and hands draws, clears, presents and
// read-backs to its backend (OpenGL, or the null recorder for tests).
//
// Conventions: row-vector left-handed matrices, clip depth 0..1, clockwise
// front faces (D3DCULL_CCW culls counter-clockwise triangles as seen on the
// target), row 0 of every target at the top, pre-transformed vertices in
// pixels of the current target with pixel centres on whole numbers.
#pragma once

#include "platform/gfx/D3D9Structs.h"
#include "platform/gfx/DeviceState.h"
#include "platform/gfx/DrawCall.h"
#include "platform/gfx/Direct3DIndexBuffer9.h"
#include "platform/gfx/Direct3DShader9.h"
#include "platform/gfx/Direct3DSurface9.h"
#include "platform/gfx/Direct3DTexture9.h"
#include "platform/gfx/Direct3DVertexBuffer9.h"
#include "platform/gfx/Direct3DVertexDeclaration9.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform::gfx {
class GfxBackend;
}


class IDirect3DDevice9 : public platform::gfx::RefCounted {
public:
    IDirect3DDevice9(std::unique_ptr<platform::gfx::GfxBackend> backend, HWND window,
        DWORD behaviorFlags);
    // Sizes the back buffer; false when the backend cannot make it.
    bool Start(D3DPRESENT_PARAMETERS& parameters);

    // Loss and reset.
    HRESULT TestCooperativeLevel() const;
    HRESULT Reset(D3DPRESENT_PARAMETERS* parameters);
    HRESULT Present(const RECT* source, const RECT* dest, HWND window, const void* dirty);

    HRESULT GetDeviceCaps(D3DCAPS9* caps) const;
    HRESULT GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** surface);
    HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface);
    HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface);
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface);
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface);
    // The destination is a plain surface or a level of a system-memory texture.
    HRESULT GetRenderTargetData(IDirect3DSurface9* target, IDirect3DSurface9* destination);
    // Copies a system-memory texture into a default-pool texture of the same
    // size and format (the whole texture: dirty regions are not tracked).
    HRESULT UpdateTexture(IDirect3DTexture9* source, IDirect3DTexture9* destination);

    // Objects.
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
        IDirect3DVertexBuffer9** buffer, void* shared);
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
        IDirect3DIndexBuffer9** buffer, void* shared);
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
        D3DPOOL pool, IDirect3DTexture9** texture, void* shared);
    HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
        IDirect3DSurface9** surface, void* shared);
    HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
        D3DMULTISAMPLE_TYPE multiSample, DWORD quality, BOOL discard, IDirect3DSurface9** surface,
        void* shared);
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements, IDirect3DVertexDeclaration9** declaration);
    // From the code D3DXCompileShader made; fails when it is not code of
    // the stage or its program does not build on this device.
    HRESULT CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader);
    HRESULT CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader);

    // Frame.
    HRESULT BeginScene();
    HRESULT EndScene();
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil);

    // State.
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) const;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) const;
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value);
    HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) const;
    HRESULT SetTexture(DWORD stage, IDirect3DTexture9* texture);
    HRESULT GetTexture(DWORD stage, IDirect3DTexture9** texture) const;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix);
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) const;
    HRESULT SetViewport(const D3DVIEWPORT9* viewport);
    HRESULT GetViewport(D3DVIEWPORT9* viewport) const;
    HRESULT SetMaterial(const D3DMATERIAL9* material);
    HRESULT GetMaterial(D3DMATERIAL9* material) const;
    HRESULT SetLight(DWORD index, const D3DLIGHT9* light);
    HRESULT GetLight(DWORD index, D3DLIGHT9* light) const;
    HRESULT LightEnable(DWORD index, BOOL enable);
    HRESULT GetLightEnable(DWORD index, BOOL* enable) const;
    HRESULT SetFVF(DWORD fvf);
    HRESULT GetFVF(DWORD* fvf) const;
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration);
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride);
    HRESULT SetIndices(IDirect3DIndexBuffer9* indices);
    HRESULT SetVertexShader(IDirect3DVertexShader9* shader);
    HRESULT SetPixelShader(IDirect3DPixelShader9* shader);
    // A named constant of a stage's shaders, as constant tables set it.
    void SetShaderConstant(platform::gfx::ShaderStage stage, const std::string& name,
        const std::vector<float>& values);
    void SetCursorPosition(int x, int y, DWORD flags) {}

    // Drawing.
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount);
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT numVertices,
        UINT startIndex, UINT primitiveCount);
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride);
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices,
        UINT primitiveCount, const void* indices, D3DFORMAT indexFormat, const void* vertices, UINT stride);

    // Test seams: a forced loss, then the moment the device may be reset.
    void SimulateLoss();
    void SimulateResetPossible();
    int ResetCount() const { return m_resetCount; }

    // For the layer itself: effects, backends and objects.
    platform::gfx::GfxBackend& Backend() const { return *m_backend; }
    const platform::gfx::DeviceState& State() const { return m_state; }
    void SetEffectPass(const platform::gfx::EffectPassBinding* pass) { m_state.effectPass = pass; }
    void TrackResource(IDirect3DResource9* resource);
    void ForgetResource(IDirect3DResource9* resource);
    DWORD BehaviorFlags() const { return m_behaviorFlags; }
    const D3DPRESENT_PARAMETERS& PresentParameters() const { return m_parameters; }

protected:
    ~IDirect3DDevice9() override;

private:
    enum class Cooperation { Ok, Lost, NotReset };

    bool MakeBackBuffer();
    static bool IsSystemMemoryCopy(const IDirect3DSurface9* surface);
    bool CanDraw() const;
    HRESULT Submit(const platform::gfx::DrawCall& call);
    bool FitsBoundBuffers(const platform::gfx::DrawCall& call) const;
    UINT CurrentStride() const;
    bool BuildsShader(const platform::gfx::GlslShader& shader);
    void BindShaders();
    static std::uint32_t HighestIndex(const BYTE* indices, UINT count, UINT indexSize);

    std::unique_ptr<platform::gfx::GfxBackend> m_backend;
    HWND m_window;
    DWORD m_behaviorFlags;
    D3DPRESENT_PARAMETERS m_parameters{};
    platform::gfx::DeviceState m_state;
    platform::gfx::RefPtr<IDirect3DSurface9> m_backBuffer;
    platform::gfx::RefPtr<IDirect3DSurface9> m_autoDepthStencil;
    std::set<IDirect3DResource9*> m_resources;
    Cooperation m_cooperation = Cooperation::Ok;
    bool m_inScene = false;
    int m_resetCount = 0;
    // What the bound shaders draw with, rebuilt at each of their draws.
    std::map<std::string, std::vector<float>> m_vertexConstants;
    std::map<std::string, std::vector<float>> m_pixelConstants;
    std::vector<platform::gfx::EffectParameter> m_shaderParameters;
    platform::gfx::EffectPassBinding m_shaderPass;
};

using LPDIRECT3DDEVICE9 = IDirect3DDevice9*;
