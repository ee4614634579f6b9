// The null backend: draws nothing, needs no context, and records every draw
// and clear with the state that mattered, so that scene logic (draw order,
// states, effects, loss and reset) is tested without a display and the
// simulation can be measured alone. Clears of the whole target are kept as
// pixels, so read-backs return the clear colour.
#pragma once

#include "platform/gfx/GfxBackend.h"

#include <string>

class IDirect3DDevice9;
class IDirect3DVertexShader9;
class IDirect3DPixelShader9;
#include <vector>

namespace platform::gfx {

struct RecordedDraw {
    D3DPRIMITIVETYPE type;
    UINT primitiveCount;
    bool indexed;
    bool fromMemory;
    DWORD fvf;
    D3DMATRIX world;
    const IDirect3DTexture9* textures[D3DMAXSTAGES];
    DWORD colorOp[D3DMAXSTAGES];
    const IDirect3DSurface9* target;
    std::string effect;     // the effect's name; empty for the fixed-function path
    std::string technique;
    std::string pass;
    D3DMATERIAL9 material;
    const IDirect3DVertexShader9* vertexShader;  // set outside effects
    const IDirect3DPixelShader9* pixelShader;
    DWORD renderState[D3DRS_COUNT];
};

struct RecordedClear {
    DWORD flags;
    D3DCOLOR color;
    float z;
    DWORD stencil;
};

class NullBackend : public GfxBackend {
public:
    bool Open(HWND window, UINT& width, UINT& height) override;
    std::string Description() const override { return "Null recording device"; }
    float MaxPointSize() const override { return 256.0f; }
    DWORD MultiSampleQualityLevels() const override { return 4; }
    bool CreateBackBuffer(const D3DPRESENT_PARAMETERS& parameters) override;
    void Clear(const DeviceState& state, DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color,
        float z, DWORD stencil) override;
    void Draw(const DeviceState& state, const DrawCall& call) override;
    HRESULT Present(HWND window) override;
    HRESULT ReadRenderTarget(const IDirect3DSurface9* target, BYTE* bgra, UINT pitch) override;
    void Forget(const void* object) override {}

    // Keeping every draw costs memory; a measurement switches it off.
    void SetRecording(bool on) { m_recording = on; }
    const std::vector<RecordedDraw>& Draws() const { return m_draws; }
    const std::vector<RecordedClear>& Clears() const { return m_clears; }
    long long DrawCount() const { return m_drawCount; }
    int Presents() const { return m_presents; }
    void ClearRecords();

private:
    bool m_recording = true;
    std::vector<RecordedDraw> m_draws;
    std::vector<RecordedClear> m_clears;
    long long m_drawCount = 0;
    int m_presents = 0;
    UINT m_width = 0, m_height = 0;
    D3DCOLOR m_backBufferColor = 0;
};

// The null backend of a device made with it, else null.
NullBackend* GetNullBackend(IDirect3DDevice9* device);

} // namespace platform::gfx
