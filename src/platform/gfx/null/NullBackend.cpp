/*
 * Stands in for a graphics card: it counts draws and presents, copies the device state behind each
 * draw and clear into lists while recording is on, and remembers a single colour as the content of
 * the whole back buffer. CreateBackBuffer resets that colour, Clear changes it and
 * ReadRenderTarget fills the caller's memory with it. Draws leave it alone, so a read-back shows
 * the last full clear. ClearRecords empties the lists and counters but keeps the colour.
 */
#include "platform/gfx/null/NullBackend.h"

#include "platform/gfx/Direct3DDevice9.h"
#include "platform/gfx/EffectPassBinding.h"

#include <algorithm>
#include <cstring>

namespace platform::gfx {

bool NullBackend::Open(HWND window, UINT& width, UINT& height)
{
    // Without a window the back buffer has a fixed default size.
    if (width == 0)
        width = 640;
    if (height == 0)
        height = 480;
    return true;
}

bool NullBackend::CreateBackBuffer(const D3DPRESENT_PARAMETERS& parameters)
{
    m_width = parameters.BackBufferWidth;
    m_height = parameters.BackBufferHeight;
    m_backBufferColor = 0;
    return true;
}

void NullBackend::Clear(const DeviceState& state, DWORD count, const D3DRECT* rects, DWORD flags,
    D3DCOLOR color, float z, DWORD stencil)
{
    // One colour cannot describe a partly cleared target, so clears with rectangles, of depth or
    // stencil alone, or of another surface leave it unchanged; they are still recorded below.
    if (count == 0 && (flags & D3DCLEAR_TARGET) && state.renderTarget
        && state.renderTarget->GetKind() == IDirect3DSurface9::Kind::BackBuffer)
        m_backBufferColor = color;
    if (m_recording)
        m_clears.push_back({flags, color, z, stencil});
}

void NullBackend::Draw(const DeviceState& state, const DrawCall& call)
{
    // Counted before the recording test, so a measurement without records still gets its total.
    ++m_drawCount;
    if (!m_recording)
        return;
    RecordedDraw draw{};
    draw.type = call.type;
    draw.primitiveCount = call.primitiveCount;
    draw.indexed = call.indexed;
    draw.fromMemory = call.userVertices != nullptr;
    draw.fvf = state.fvf;
    draw.world = state.world;
    for (DWORD i = 0; i < D3DMAXSTAGES; ++i) {
        // The record holds bare pointers and no references, so compare them only while the objects
        // live.
        draw.textures[i] = state.stages[i].texture.Get();
        draw.colorOp[i] = state.stages[i].tss[D3DTSS_COLOROP];
    }
    draw.target = state.renderTarget.Get();
    draw.material = state.material;
    draw.vertexShader = state.vertexShader.Get();
    draw.pixelShader = state.pixelShader.Get();
    if (state.effectPass) {
        draw.effect = state.effectPass->effectName;
        draw.technique = state.effectPass->techniqueName;
        draw.pass = state.effectPass->passName;
    }
    std::copy(state.rs.begin(), state.rs.end(), draw.renderState);
    m_draws.push_back(std::move(draw));
}

HRESULT NullBackend::Present(HWND window)
{
    ++m_presents;
    return D3D_OK;
}

HRESULT NullBackend::ReadRenderTarget(const IDirect3DSurface9* target, BYTE* bgra, UINT pitch)
{
    const D3DCOLOR color = target->GetKind() == IDirect3DSurface9::Kind::BackBuffer ? m_backBufferColor : 0;
    // Lowest byte first gives the BGRA order: 0xFF102030 is stored as 30 20 10 FF.
    const BYTE pixel[4] = {BYTE(color), BYTE(color >> 8), BYTE(color >> 16), BYTE(color >> 24)};
    for (UINT y = 0; y < target->Desc().Height; ++y)
        for (UINT x = 0; x < target->Desc().Width; ++x)
            std::memcpy(bgra + std::size_t(y) * pitch + x * 4, pixel, 4);
    return D3D_OK;
}

void NullBackend::ClearRecords()
{
    m_draws.clear();
    m_clears.clear();
    m_drawCount = 0;
    m_presents = 0;
}

NullBackend* GetNullBackend(IDirect3DDevice9* device)
{
    return device ? dynamic_cast<NullBackend*>(&device->Backend()) : nullptr;
}

} // namespace platform::gfx
