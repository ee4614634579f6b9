// The device's life: creation, loss and reset, targets, objects and draws.
// Its state setters are in Direct3DDevice9State.cpp.
#include "platform/gfx/Direct3DDevice9.h"

#include "platform/gfx/GfxBackend.h"
#include "platform/gfx/DeviceTestHooks.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstring>

using platform::gfx::DrawCall;

namespace {

// A zero width or height asks for the device window's client area as it is
// now. A window placed while hidden has its size before it is ever shown:
// the back buffer made to it needs no reset when the window appears.
void TakeClientSize(HWND window, UINT& width, UINT& height)
{
    // A side that was given is kept: with width 0, height 600 and an 800 by 500 client area the
    // result is 800 by 600. An empty client area or a failing GetClientRect leaves the zero for
    // the caller to deal with.
    RECT client{};
    if ((width != 0 && height != 0) || !window || !GetClientRect(window, &client))
        return;
    if (width == 0 && client.right > client.left)
        width = UINT(client.right - client.left);
    if (height == 0 && client.bottom > client.top)
        height = UINT(client.bottom - client.top);
}

} // namespace

IDirect3DDevice9::IDirect3DDevice9(std::unique_ptr<platform::gfx::GfxBackend> backend, HWND window,
    DWORD behaviorFlags)
    : m_backend(std::move(backend)), m_window(window), m_behaviorFlags(behaviorFlags)
{
}

IDirect3DDevice9::~IDirect3DDevice9()
{
    // Objects the program still holds outlive the device but lose it.
    m_state = platform::gfx::DeviceState{};
    // The state was cleared first, so its references are gone before this walk over the set.
    // Dropping one may end an object, and ForgetResource alters both the set and the backend.
    for (IDirect3DResource9* resource : m_resources)
        resource->DetachFromDevice();
    m_backBuffer.Reset(nullptr);
    m_autoDepthStencil.Reset(nullptr);
}

// Works on the caller's own structure: a size, format or buffer count left open is filled in
// there, so the program can read what it got. A false return makes CreateDevice drop the device.
bool IDirect3DDevice9::Start(D3DPRESENT_PARAMETERS& parameters)
{
    HWND window = parameters.hDeviceWindow ? parameters.hDeviceWindow : m_window;
    TakeClientSize(window, parameters.BackBufferWidth, parameters.BackBufferHeight);
    if (!m_backend->Open(window, parameters.BackBufferWidth, parameters.BackBufferHeight))
        return false;
    if (parameters.BackBufferFormat == D3DFMT_UNKNOWN)
        parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    if (parameters.BackBufferCount == 0)
        parameters.BackBufferCount = 1;
    m_parameters = parameters;
    return MakeBackBuffer();
}

// Shared by Start and Reset, which must store m_parameters first. The backend goes first, and when
// it refuses, the surfaces and state here stay as they were. On success new surface objects
// replace the old ones and are bound over a state set back to its defaults.
bool IDirect3DDevice9::MakeBackBuffer()
{
    if (!m_backend->CreateBackBuffer(m_parameters))
        return false;
    const D3DSURFACE_DESC color{m_parameters.BackBufferFormat, D3DRTYPE_SURFACE, D3DUSAGE_RENDERTARGET,
        D3DPOOL_DEFAULT, m_parameters.MultiSampleType, m_parameters.MultiSampleQuality,
        m_parameters.BackBufferWidth, m_parameters.BackBufferHeight};
    // The null device keeps this surface out of m_resources. It is in the default pool, and Reset
    // still holds it while looking for such objects, so a tracked back buffer would make Reset
    // refuse.
    auto* backBuffer = new IDirect3DSurface9(nullptr, IDirect3DSurface9::Kind::BackBuffer, color);
    m_backBuffer.Reset(backBuffer);
    backBuffer->Release();
    // Cleared even when no depth buffer is wanted, or one from before a Reset would be bound again
    // below.
    m_autoDepthStencil.Reset(nullptr);
    if (m_parameters.EnableAutoDepthStencil) {
        D3DSURFACE_DESC depth = color;
        depth.Format = D3DFMT_D24S8;
        depth.Usage = D3DUSAGE_DEPTHSTENCIL;
        auto* surface = new IDirect3DSurface9(nullptr, IDirect3DSurface9::Kind::DepthStencil, depth);
        m_autoDepthStencil.Reset(surface);
        surface->Release();
    }
    m_state.SetDefaults(m_parameters.BackBufferWidth, m_parameters.BackBufferHeight);
    m_state.renderTarget = m_backBuffer;
    m_state.depthStencil = m_autoDepthStencil;
    return true;
}

// ---------------------------------------------------------------------------
// Loss and reset

HRESULT IDirect3DDevice9::TestCooperativeLevel() const
{
    // A loss runs from Ok to Lost to NotReset and back to Ok: SimulateLoss starts it,
    // SimulateResetPossible moves it on, and a successful Reset ends it.
    switch (m_cooperation) {
    case Cooperation::Lost: return D3DERR_DEVICELOST;
    case Cooperation::NotReset: return D3DERR_DEVICENOTRESET;
    default: return D3D_OK;
    }
}

void IDirect3DDevice9::SimulateLoss()
{
    m_cooperation = Cooperation::Lost;
}

void IDirect3DDevice9::SimulateResetPossible()
{
    if (m_cooperation == Cooperation::Lost)
        m_cooperation = Cooperation::NotReset;
}

// A null argument or a device still Lost returns before anything changes. Later failures come
// after the bindings and render target are gone, and leave the device in NotReset, where draws do
// nothing until another Reset succeeds.
HRESULT IDirect3DDevice9::Reset(D3DPRESENT_PARAMETERS* parameters)
{
    if (!parameters)
        return D3DERR_INVALIDCALL;
    if (m_cooperation == Cooperation::Lost)
        return D3DERR_DEVICELOST;
    // Bindings go first, so that only objects the program still holds count.
    m_state.SetDefaults(0, 0);
    m_state.renderTarget.Reset(nullptr);
    m_state.depthStencil.Reset(nullptr);
    // The platform's rule is that default-pool objects must be released before a reset. One
    // texture still held from that pool is enough to refuse, while managed and system-memory
    // objects may stay.
    for (IDirect3DResource9* resource : m_resources) {
        if (resource->GetPool() == D3DPOOL_DEFAULT) {
            m_cooperation = Cooperation::NotReset;
            return D3DERR_INVALIDCALL;
        }
    }
    UINT width = parameters->BackBufferWidth;
    UINT height = parameters->BackBufferHeight;
    HWND window = parameters->hDeviceWindow ? parameters->hDeviceWindow : m_window;
    TakeClientSize(window, width, height);
    if ((width == 0 || height == 0) && !m_backend->Open(window, width, height)) {
        m_cooperation = Cooperation::NotReset;
        return D3DERR_NOTAVAILABLE;
    }
    parameters->BackBufferWidth = width;
    parameters->BackBufferHeight = height;
    if (parameters->BackBufferFormat == D3DFMT_UNKNOWN)
        parameters->BackBufferFormat = D3DFMT_X8R8G8B8;
    m_parameters = *parameters;
    if (!MakeBackBuffer()) {
        m_cooperation = Cooperation::NotReset;
        return D3DERR_NOTAVAILABLE;
    }
    m_cooperation = Cooperation::Ok;
    // A scene left open when the device was lost must not make the next BeginScene fail.
    m_inScene = false;
    ++m_resetCount;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::Present(const RECT* source, const RECT* dest, HWND window, const void* dirty)
{
    // NotReset is also reported as lost here; TestCooperativeLevel tells the two apart.
    if (m_cooperation != Cooperation::Ok)
        return D3DERR_DEVICELOST;
    return m_backend->Present(window ? window : m_parameters.hDeviceWindow ? m_parameters.hDeviceWindow : m_window);
}

HRESULT IDirect3DDevice9::GetDeviceCaps(D3DCAPS9* caps) const
{
    if (!caps)
        return D3DERR_INVALIDCALL;
    const DWORD shader = platform::gfx::DeviceTestHooks::Get().shaderVersion;
    *caps = D3DCAPS9{};
    caps->DeviceType = D3DDEVTYPE_HAL;
    // CreateTexture refuses sides above 4096, so the two limits must change together.
    caps->MaxTextureWidth = caps->MaxTextureHeight = 4096;
    caps->MaxActiveLights = D3DMAXLIGHTS;
    caps->MaxSimultaneousTextures = caps->MaxTextureBlendStages = D3DMAXSTAGES;
    caps->MaxStreams = 1;
    caps->MaxPrimitiveCount = 0xFFFFFF;
    caps->MaxVertexIndex = 0xFFFFFF;
    caps->MaxPointSize = m_backend->MaxPointSize();
    caps->VertexShaderVersion = shader ? D3DVS_VERSION(shader >> 8, shader & 0xFF) : 0;
    caps->PixelShaderVersion = shader ? D3DPS_VERSION(shader >> 8, shader & 0xFF) : 0;
    caps->MaxVertexShaderConst = 256;
    return D3D_OK;
}

// ---------------------------------------------------------------------------
// Targets

HRESULT IDirect3DDevice9::GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type,
    IDirect3DSurface9** surface)
{
    // One swap chain with one reachable buffer: index 1 is refused even when the parameters asked
    // for more buffers. The reference added below belongs to the caller, who must release it.
    if (!surface || swapChain != 0 || index != 0 || !m_backBuffer)
        return D3DERR_INVALIDCALL;
    *surface = m_backBuffer.Get();
    (*surface)->AddRef();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderTarget(DWORD index, IDirect3DSurface9** surface)
{
    if (!surface || index != 0 || !m_state.renderTarget)
        return D3DERR_INVALIDCALL;
    *surface = m_state.renderTarget.Get();
    (*surface)->AddRef();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetRenderTarget(DWORD index, IDirect3DSurface9* surface)
{
    if (index != 0 || !surface || !surface->IsRenderTarget())
        return D3DERR_INVALIDCALL;
    // The viewport is replaced along with the target, so SetViewport has to come after this call.
    // Binding a 256 by 256 target after a 1920 by 1080 viewport leaves 0, 0, 256, 256.
    m_state.renderTarget.Reset(surface);
    // A new target brings a viewport over all of it.
    m_state.viewport = {0, 0, surface->Desc().Width, surface->Desc().Height, 0.0f, 1.0f};
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetDepthStencilSurface(IDirect3DSurface9** surface)
{
    if (!surface)
        return D3DERR_INVALIDCALL;
    *surface = m_state.depthStencil.Get();
    if (!*surface)
        return D3DERR_NOTFOUND;
    (*surface)->AddRef();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetDepthStencilSurface(IDirect3DSurface9* surface)
{
    // Null is accepted and unbinds the depth buffer.
    if (surface && surface->GetKind() != IDirect3DSurface9::Kind::DepthStencil)
        return D3DERR_INVALIDCALL;
    m_state.depthStencil.Reset(surface);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderTargetData(IDirect3DSurface9* target, IDirect3DSurface9* destination)
{
    if (!target || !destination || !target->IsRenderTarget() || !IsSystemMemoryCopy(destination))
        return D3DERR_INVALIDCALL;
    const D3DSURFACE_DESC& from = target->Desc();
    const D3DSURFACE_DESC& to = destination->Desc();
    // Sizes must match, as nothing is scaled, and a 16-bit destination such as D3DFMT_A4R4G4B4 is
    // refused because its pixels take 2 bytes.
    if (from.Width != to.Width || from.Height != to.Height || IDirect3DSurface9::BytesPerPixel(to.Format) != 4)
        return D3DERR_INVALIDCALL;
    const HRESULT hr = m_backend->ReadRenderTarget(target, destination->Pixels(), destination->Pitch());
    if (SUCCEEDED(hr)) {
        destination->MarkChanged();
        // A texture level is one surface of a larger object, so the texture is marked as well as
        // the level. A failed read marks neither.
        if (destination->Container())
            destination->Container()->MarkChanged();
    }
    return hr;
}

bool IDirect3DDevice9::IsSystemMemoryCopy(const IDirect3DSurface9* surface)
{
    // A plain surface, or a level of a texture kept in system memory.
    return surface->GetKind() == IDirect3DSurface9::Kind::Plain
        || (surface->GetKind() == IDirect3DSurface9::Kind::TextureLevel && surface->Desc().Pool == D3DPOOL_SYSTEMMEM);
}

HRESULT IDirect3DDevice9::UpdateTexture(IDirect3DTexture9* source, IDirect3DTexture9* destination)
{
    if (!source || !destination || source->GetPool() != D3DPOOL_SYSTEMMEM
        || destination->GetPool() != D3DPOOL_DEFAULT || destination->IsRenderTarget()
        || source->Format() != destination->Format())
        return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC from, to;
    source->GetLevelDesc(0, &from);
    destination->GetLevelDesc(0, &to);
    if (from.Width != to.Width || from.Height != to.Height)
        return D3DERR_INVALIDCALL;
    // Levels the source lacks keep what they hold, as dirty regions only
    // cover the levels both have.
    const DWORD levels = std::min(source->GetLevelCount(), destination->GetLevelCount());
    // With one level in the source and three in the destination, level 0 is copied and levels 1
    // and 2 stay as they are. Equal size and format at level 0 make the shared levels match, which
    // lets a level be copied in one block using the source's pitch.
    for (DWORD level = 0; level < levels; ++level) {
        const IDirect3DSurface9* a = source->Level(level);
        IDirect3DSurface9* b = destination->Level(level);
        std::memcpy(b->Pixels(), a->Pixels(), std::size_t(a->Pitch()) * a->Desc().Height);
        b->MarkChanged();
    }
    destination->MarkChanged();
    return D3D_OK;
}

// ---------------------------------------------------------------------------
// Objects

void IDirect3DDevice9::TrackResource(IDirect3DResource9* resource)
{
    // The set holds plain pointers, not references, so an object must be forgotten before it is
    // gone; Reset and the destructor both follow these pointers.
    m_resources.insert(resource);
}

void IDirect3DDevice9::ForgetResource(IDirect3DResource9* resource)
{
    m_resources.erase(resource);
    m_backend->Forget(resource);
}

HRESULT IDirect3DDevice9::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
    IDirect3DVertexBuffer9** buffer, void* shared)
{
    if (!buffer || length == 0)
        return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    if (platform::gfx::DeviceTestHooks::TakeVertexBufferFailure())
        return D3DERR_OUTOFVIDEOMEMORY;
    *buffer = new IDirect3DVertexBuffer9(this, length, usage, fvf, pool);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
    IDirect3DIndexBuffer9** buffer, void* shared)
{
    if (!buffer || length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    *buffer = new IDirect3DIndexBuffer9(this, length, usage, format, pool);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
    D3DPOOL pool, IDirect3DTexture9** texture, void* shared)
{
    if (!texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    const bool supported = format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 || format == D3DFMT_A4R4G4B4;
    if (width == 0 || height == 0 || width > 4096 || height > 4096 || !supported)
        return D3DERR_INVALIDCALL;
    // Render targets live in the default pool, as the program creates them.
    if ((usage & D3DUSAGE_RENDERTARGET) && pool != D3DPOOL_DEFAULT)
        return D3DERR_INVALIDCALL;
    // Counts down after the argument checks, so a bad call does not use up a failure. With the
    // hook at 2, the next two valid default-pool textures fail and the third is made; other pools
    // are not affected.
    if (auto& hooks = platform::gfx::DeviceTestHooks::Get(); pool == D3DPOOL_DEFAULT && hooks.failingVideoTextures > 0) {
        --hooks.failingVideoTextures;
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *texture = new IDirect3DTexture9(this, width, height, levels, usage, format, pool);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
    IDirect3DSurface9** surface, void* shared)
{
    if (!surface || width == 0 || height == 0)
        return D3DERR_INVALIDCALL;
    const D3DSURFACE_DESC desc{format, D3DRTYPE_SURFACE, 0, pool, D3DMULTISAMPLE_NONE, 0, width, height};
    *surface = new IDirect3DSurface9(this, IDirect3DSurface9::Kind::Plain, desc);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
    D3DMULTISAMPLE_TYPE multiSample, DWORD quality, BOOL discard, IDirect3DSurface9** surface, void* shared)
{
    if (!surface || width == 0 || height == 0)
        return D3DERR_INVALIDCALL;
    const D3DSURFACE_DESC desc{format, D3DRTYPE_SURFACE, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, multiSample,
        quality, width, height};
    *surface = new IDirect3DSurface9(this, IDirect3DSurface9::Kind::DepthStencil, desc);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
    IDirect3DVertexDeclaration9** declaration)
{
    if (!elements || !declaration)
        return D3DERR_INVALIDCALL;
    *declaration = new IDirect3DVertexDeclaration9(this, elements);
    return D3D_OK;
}

// ---------------------------------------------------------------------------
// Frame and draws

HRESULT IDirect3DDevice9::BeginScene()
{
    // Scenes do not nest: a second BeginScene before EndScene fails, as does an EndScene with no
    // open scene.
    if (m_inScene)
        return D3DERR_INVALIDCALL;
    m_inScene = true;
    m_backend->BeginScene();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::EndScene()
{
    if (!m_inScene)
        return D3DERR_INVALIDCALL;
    m_inScene = false;
    m_backend->EndScene();
    return D3D_OK;
}

bool IDirect3DDevice9::CanDraw() const
{
    // The target can be missing after a failed Reset, even though one was bound before.
    return m_cooperation == Cooperation::Ok && m_state.renderTarget;
}

HRESULT IDirect3DDevice9::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
    DWORD stencil)
{
    if (count > 0 && !rects)
        return D3DERR_INVALIDCALL;
    // A lost device accepts the frame's calls and does nothing with them.
    if (CanDraw())
        m_backend->Clear(m_state, count, rects, flags, color, z, stencil);
    return D3D_OK;
}

UINT IDirect3DDevice9::CurrentStride() const
{
    return m_state.streamStride;
}

// Checks a draw from bound buffers before it reaches the backend, with products in 64 bits because
// 32 could wrap. A 320-byte buffer at stride 32 and offset 0 has 10 vertices: 6 vertices from
// vertex 4 end at (4 + 6) * 32 = 320 and fit, while 6 from vertex 5 need 352 and are refused.
bool IDirect3DDevice9::FitsBoundBuffers(const DrawCall& call) const
{
    // Refusing a zero stride also keeps the division further down valid.
    if (!m_state.streamSource || CurrentStride() == 0)
        return false;
    const std::uint64_t vertexBytes = m_state.streamSource->GetLength();
    const std::uint64_t stride = CurrentStride();
    const std::uint64_t firstVertex = call.indexed ? std::uint64_t(std::max(call.baseVertex, 0)) : call.startVertex;
    // Every vertex the draw may read must lie inside the buffer.
    if (m_state.streamOffset + (firstVertex + call.vertexCount) * stride > vertexBytes)
        return false;
    if (!call.indexed)
        return true;
    if (!m_state.indices)
        return false;
    const UINT indexCount = platform::gfx::VerticesForPrimitives(call.type, call.primitiveCount);
    const UINT indexSize = m_state.indices->IndexSize();
    // Must pass before HighestIndex runs, since that reads the index memory itself. Six 16-bit
    // indices from startIndex 3 need (3 + 6) * 2 = 18 bytes.
    if ((std::uint64_t(call.startIndex) + indexCount) * indexSize > m_state.indices->GetLength())
        return false;
    // Every index, moved by the base vertex, must name a vertex of the buffer.
    const std::uint64_t vertices = (vertexBytes - std::min<std::uint64_t>(vertexBytes, m_state.streamOffset)) / stride;
    // The vertex range is the caller's claim, so the real indices are scanned too, at a cost that
    // grows with their number. In a 10-vertex buffer, base vertex 4 with highest index 5 gives 9
    // and passes; index 6 gives 10 and is refused.
    const std::uint64_t highest = std::uint64_t(std::max(call.baseVertex, 0))
        + HighestIndex(m_state.indices->Bytes() + std::size_t(call.startIndex) * indexSize, indexCount, indexSize);
    return highest < vertices;
}

std::uint32_t IDirect3DDevice9::HighestIndex(const BYTE* indices, UINT count, UINT indexSize)
{
    std::uint32_t highest = 0;
    for (UINT i = 0; i < count; ++i) {
        std::uint32_t index = 0;
        // Copies 2 or 4 bytes into a zeroed 32-bit value, which gives the right number for 16-bit
        // indices on little-endian machines and needs no alignment of the source. An empty list
        // yields 0.
        std::memcpy(&index, indices + std::size_t(i) * indexSize, indexSize);
        highest = std::max(highest, index);
    }
    return highest;
}

HRESULT IDirect3DDevice9::Submit(const DrawCall& call)
{
    // Zero primitives is an error even on a lost device, whereas a valid draw then returns success
    // and does nothing.
    if (call.primitiveCount == 0)
        return D3DERR_INVALIDCALL;
    if (!CanDraw())
        return D3D_OK;
    // Shaders set outside an effect draw as a pass of their own; a stage
    // without one is the fixed function's.
    if (!m_state.effectPass && (m_state.vertexShader || m_state.pixelShader)) {
        // While an effect's pass is set it takes priority and this branch is skipped. Binding
        // comes first because the backend draws from the pass that the state points to.
        BindShaders();
        m_state.effectPass = &m_shaderPass;
        m_backend->Draw(m_state, call);
        // Left set, this pointer would look like an effect's pass at the next draw: BindShaders
        // would be skipped and changed constants or shaders would not show.
        m_state.effectPass = nullptr;
        return D3D_OK;
    }
    m_backend->Draw(m_state, call);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount)
{
    DrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    call.startVertex = startVertex;
    call.vertexCount = platform::gfx::VerticesForPrimitives(type, primitiveCount);
    if (!FitsBoundBuffers(call))
        return D3DERR_INVALIDCALL;
    return Submit(call);
}

HRESULT IDirect3DDevice9::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex,
    UINT numVertices, UINT startIndex, UINT primitiveCount)
{
    DrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    call.indexed = true;
    call.baseVertex = baseVertex;
    call.startIndex = startIndex;
    // Indices count from the base vertex, not from minIndex: with minIndex 10 and numVertices 20
    // the highest index is 29, so 30 vertices from the base must be there.
    call.vertexCount = minIndex + numVertices;
    if (!FitsBoundBuffers(call))
        return D3DERR_INVALIDCALL;
    return Submit(call);
}

HRESULT IDirect3DDevice9::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
    UINT stride)
{
    if (!vertices || stride == 0)
        return D3DERR_INVALIDCALL;
    DrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    call.vertexCount = platform::gfx::VerticesForPrimitives(type, primitiveCount);
    // The length of the caller's memory is unknown here, so it must hold vertexCount * stride
    // bytes: a list of two triangles at stride 20 takes 6 * 20 = 120.
    call.userVertices = vertices;
    call.userStride = stride;
    call.userVertexCount = call.vertexCount;
    // As on the platform, drawing from memory unbinds stream 0.
    m_state.streamSource.Reset(nullptr);
    // The unbinding stands even if Submit refuses or skips the draw, so DrawPrimitive fails until
    // SetStreamSource binds a buffer again.
    return Submit(call);
}

HRESULT IDirect3DDevice9::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices,
    UINT primitiveCount, const void* indices, D3DFORMAT indexFormat, const void* vertices, UINT stride)
{
    if (!vertices || !indices || stride == 0 || numVertices == 0)
        return D3DERR_INVALIDCALL;
    const UINT indexSize = indexFormat == D3DFMT_INDEX32 ? 4 : 2;
    const UINT indexCount = platform::gfx::VerticesForPrimitives(type, primitiveCount);
    // Does for memory draws what the index scan in FitsBoundBuffers does for bound ones. With
    // minIndex 0 and numVertices 4, indices 0 to 3 pass and 4 is refused, before the bound buffers
    // are let go.
    if (HighestIndex(static_cast<const BYTE*>(indices), indexCount, indexSize) >= minIndex + numVertices)
        return D3DERR_INVALIDCALL;
    DrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    call.indexed = true;
    call.vertexCount = minIndex + numVertices;
    call.userVertices = vertices;
    call.userStride = stride;
    call.userIndices = indices;
    call.userIndexFormat = indexFormat;
    call.userVertexCount = minIndex + numVertices;
    m_state.streamSource.Reset(nullptr);
    // Indices are unbound along with stream 0, so a later DrawIndexedPrimitive needs both set
    // again.
    m_state.indices.Reset(nullptr);
    return Submit(call);
}
