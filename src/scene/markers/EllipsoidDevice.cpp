// The markers' device objects: the shared sphere, a slice's own vertices,
// the pivot texture and the shaders, made again after every device reset.
#include "scene/markers/Ellipsoid.h"

#include "app/log/Log.h"
#include "platform/d3dx/D3DX.h"
#include "platform/gfx/effects/D3DXShader.h"
#include "platform/gfx/RefCounted.h"
#include "platform/win/MessageBox.h"
#include "resources/EllipsoidShader.h"
#include "resources/PivotTexture.h"

#include <cstring>
#include <vector>

IDirect3DVertexBuffer9* CEllipsoid::s_pVB = nullptr;
IDirect3DIndexBuffer9* CEllipsoid::s_pIB = nullptr;
IDirect3DTexture9* CEllipsoid::s_pPivotTexture = nullptr;
IDirect3DVertexShader9* CEllipsoid::s_pVertexShader = nullptr;
ID3DXConstantTable* CEllipsoid::s_pConstantTable = nullptr;
// Zero stands for the fixed function, and also lets the next RestoreStaticDeviceObjects compile
// the resource shader.
int CEllipsoid::s_nUseVertexShader = 0;
IDirect3DPixelShader9* CEllipsoid::s_pPixelShader = nullptr;
ID3DXConstantTable* CEllipsoid::s_pPixelConstantTable = nullptr;
int CEllipsoid::s_nUsePixelShader = 0;

using platform::gfx::SafeRelease;

namespace {

constexpr const char* kStaticCaption = "CEllipsoid::RestoreStaticDeviceObjects()";
// The macro gives 0xFFFE0101. The device caps hold their version in the same form, so a plain >=
// compares the two.
constexpr DWORD kVertexShader11 = D3DVS_VERSION(1, 1);

HRESULT Fail(HRESULT hr, const char* pszText, const char* pszCaption)
{
    MessageBox(nullptr, pszText, pszCaption, MB_OK);
    return hr;
}

// False, with the log line, when the device runs no shaders of version 1.1.
bool VertexShadersSupported(IDirect3DDevice9* pDevice)
{
    // Zeroed first, so that caps the device fails to fill in read as version 0 and count as
    // unsupported.
    D3DCAPS9 caps{};
    pDevice->GetDeviceCaps(&caps);
    if (caps.VertexShaderVersion >= kVertexShader11)
        return true;
    LogPrint("FAILURE: (Ellipsoid) VS version < 1.1, using default shader.");
    return false;
}

// The two overloads let the Replace template make either kind of shader, chosen by the type of its
// pointer.
HRESULT Create(IDirect3DDevice9* pDevice, const void* code, IDirect3DVertexShader9** ppShader)
{
    return pDevice->CreateVertexShader(static_cast<const DWORD*>(code), ppShader);
}

HRESULT Create(IDirect3DDevice9* pDevice, const void* code, IDirect3DPixelShader9** ppShader)
{
    return pDevice->CreatePixelShader(static_cast<const DWORD*>(code), ppShader);
}

// Makes the shader from compiled code and, when that works, puts it and its
// table in place of the kept ones. Takes over code and table either way.
template <class Shader>
bool Replace(IDirect3DDevice9* pDevice, HRESULT compiled, ID3DXBuffer* code, ID3DXConstantTable* table,
    Shader*& pKept, ID3DXConstantTable*& pKeptTable)
{
    Shader* made = nullptr;
    // A compile that succeeds without giving code leaves made null, which the test below treats as
    // a failure.
    if (SUCCEEDED(compiled) && code)
        compiled = Create(pDevice, code->GetBufferPointer(), &made);
    SafeRelease(code);
    if (FAILED(compiled) || !made) {
        SafeRelease(table);
        return false;
    }
    // The kept pair is released only once the new shader exists, so a failed load leaves it whole.
    // Shader and table change together because the table describes that shader's constants.
    SafeRelease(pKept);
    SafeRelease(pKeptTable);
    pKept = made;
    pKeptTable = table;
    return true;
}

// Compiles a shader file; true when its shader replaced the kept one. The
// version check logs its line but the file is compiled all the same.
template <class Shader>
bool LoadShaderFile(IDirect3DDevice9* pDevice, const char* pszPath, const char* pszEntry, const char* pszProfile,
    Shader*& pKept, ID3DXConstantTable*& pKeptTable)
{
    VertexShadersSupported(pDevice);
    ID3DXBuffer* code = nullptr;
    ID3DXConstantTable* table = nullptr;
    const HRESULT hr = D3DXCompileShaderFromFileA(pszPath, nullptr, nullptr, pszEntry, pszProfile,
        D3DXSHADER_DEBUG, &code, nullptr, &table);
    return Replace(pDevice, hr, code, table, pKept, pKeptTable);
}

} // namespace

// Makes the marker's own vertices: 332 of 32 bytes for a slice (10624 bytes), 302 for a full
// ellipsoid. The buffer is in D3DPOOL_DEFAULT, so it has to be released before a device reset and
// filled again afterwards.
HRESULT CEllipsoid::CreateSliceVertexBuffer(IDirect3DDevice9* pDevice)
{
    const UINT count = m_nSlice ? kSliceVertices : kSphereVertices;
    HRESULT hr = pDevice->CreateVertexBuffer(count * sizeof(VERTEX), D3DUSAGE_WRITEONLY, kFVF, D3DPOOL_DEFAULT,
        &m_pSliceVB, nullptr);
    if (FAILED(hr)) {
        m_pSliceVB = nullptr;
        return Fail(hr, "Failed to create vertex buffer for slice", "CEllipsoid::CEllipsoid()");
    }
    void* data = nullptr;
    hr = m_pSliceVB->Lock(0, 0, &data, 0);
    if (FAILED(hr)) {
        // Releasing the unfilled buffer lets RestoreDeviceObjects try again for a slice, since it
        // skips a marker that already has one.
        ReleaseSliceVertexBuffer();
        return Fail(hr, "Failed to lock vertex buffer for slice", "CEllipsoid::CEllipsoid()");
    }
    // FillVertices expects room for a slice's vertices whatever the shape, so it writes here and
    // only count of them are copied to the device.
    std::vector<VERTEX> vertices(kSliceVertices);
    FillVertices(vertices.data(), m_fStartAngle, m_fEndAngle, m_nSlice != 0);
    std::memcpy(data, vertices.data(), count * sizeof(VERTEX));
    m_pSliceVB->Unlock();
    return S_OK;
}

void CEllipsoid::ReleaseSliceVertexBuffer()
{
    SafeRelease(m_pSliceVB);
}

HRESULT CEllipsoid::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    // Only a slice needs vertices of its own. With a null device this step is skipped and the
    // shared step returns E_FAIL.
    if (m_nSlice && !m_pSliceVB && pDevice) {
        const HRESULT hr = CreateSliceVertexBuffer(pDevice);
        if (FAILED(hr))
            return hr;
    }
    return RestoreStaticDeviceObjects(pDevice);
}

void CEllipsoid::InvalidateDeviceObjects()
{
    ReleaseSliceVertexBuffer();
    DeleteDeviceObjects();
}

// Drops the shared objects as well, so one marker's call leaves the others without sphere and
// texture until RestoreStaticDeviceObjects runs again.
void CEllipsoid::DeleteDeviceObjects()
{
    ReleaseSliceVertexBuffer();
    InvalidateStaticDeviceObjects();
}

HRESULT CEllipsoid::CreatePivotTexture(IDirect3DDevice9* pDevice)
{
    const DWORD filter = D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR_U | D3DX_FILTER_MIRROR_V | D3DX_FILTER_MIRROR_W;
    // The managed pool keeps a texture through a device reset, unlike the default-pool buffers.
    // InvalidateStaticDeviceObjects releases it with them all the same.
    const HRESULT hr = D3DXCreateTextureFromResourceExA(pDevice, nullptr, PivotTextureResource(), D3DX_DEFAULT,
        D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, filter, filter, 0, nullptr, nullptr,
        &s_pPivotTexture);
    if (FAILED(hr)) {
        s_pPivotTexture = nullptr;
        return Fail(hr, "Failed to create pivot texture", kStaticCaption);
    }
    return S_OK;
}

// Each buffer is tested on its own: if the index buffer fails, the vertex buffer stays and the
// next call makes only what is missing.
HRESULT CEllipsoid::CreateSharedBuffers(IDirect3DDevice9* pDevice)
{
    void* data = nullptr;
    if (!s_pVB) {
        HRESULT hr = pDevice->CreateVertexBuffer(kSphereVertices * sizeof(VERTEX), D3DUSAGE_WRITEONLY, kFVF,
            D3DPOOL_DEFAULT, &s_pVB, nullptr);
        if (FAILED(hr)) {
            s_pVB = nullptr;
            return Fail(hr, "Failed to create vertex buffer for ellipsoid", kStaticCaption);
        }
        if (FAILED(hr = s_pVB->Lock(0, 0, &data, 0))) {
            // A buffer that could not be filled must not stay in s_pVB, or the next call would
            // take it for a finished one.
            SafeRelease(s_pVB);
            return Fail(hr, "Failed to lock vertex buffer for ellipsoid", kStaticCaption);
        }
        std::vector<VERTEX> vertices(kSliceVertices);
        FillVertices(vertices.data(), 0, 6.2831855f, false);
        std::memcpy(data, vertices.data(), kSphereVertices * sizeof(VERTEX));
        s_pVB->Unlock();
    }
    if (!s_pIB) {
        // 1806 indices are the 602 triangles of a slice, three each. With at most 332 vertices, 16
        // bits are enough for an index.
        HRESULT hr = pDevice->CreateIndexBuffer(kIndices * sizeof(WORD), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
            D3DPOOL_DEFAULT, &s_pIB, nullptr);
        if (FAILED(hr)) {
            s_pIB = nullptr;
            return Fail(hr, "Failed to create index buffer for ellipsoid", kStaticCaption);
        }
        if (FAILED(hr = s_pIB->Lock(0, 0, &data, 0))) {
            SafeRelease(s_pIB);
            return Fail(hr, "Failed to lock Index buffer for ellipsoid", kStaticCaption);
        }
        FillIndices(static_cast<WORD*>(data));
        s_pIB->Unlock();
    }
    return S_OK;
}

// Can be called for marker after marker: the texture and buffers are made only while their
// pointers are null. It stops at the first of these that fails.
HRESULT CEllipsoid::RestoreStaticDeviceObjects(IDirect3DDevice9* pDevice)
{
    if (!pDevice)
        return E_FAIL;
    HRESULT hr = S_OK;
    if (!s_pPivotTexture && FAILED(hr = CreatePivotTexture(pDevice)))
        return hr;
    if (FAILED(hr = CreateSharedBuffers(pDevice)))
        return hr;
    // A shader already in use, from a file too, is kept. A failed compile leaves the flag at 0, so
    // S_OK is still returned and the next call tries again.
    if (s_nUseVertexShader == 0)
        CompileResourceVertexShader(pDevice);
    return S_OK;
}

void CEllipsoid::CompileResourceVertexShader(IDirect3DDevice9* pDevice)
{
    // Below version 1.1 the flag stays 0 even if the compile that follows succeeds.
    s_nUseVertexShader = VertexShadersSupported(pDevice) ? 1 : 0;
    const char* text = EllipsoidVertexShaderText();
    ID3DXBuffer* code = nullptr;
    ID3DXConstantTable* table = nullptr;
    const HRESULT hr = D3DXCompileShader(text, UINT(std::strlen(text)), nullptr, nullptr, "VertexShader", "vs_1_1",
        D3DXSHADER_DEBUG, &code, nullptr, &table);
    if (!Replace(pDevice, hr, code, table, s_pVertexShader, s_pConstantTable)) {
        s_nUseVertexShader = 0;
        LogPrint("FAILURE: Ellipsoid vertex shader compiled from resource. Setting to default D3D vertex shader.");
    }
}

void CEllipsoid::InvalidateStaticDeviceObjects()
{
    SafeRelease(s_pVB);
    SafeRelease(s_pIB);
    SafeRelease(s_pPivotTexture);
    // The flags go back to 0 because the shaders they select are released here. A shader loaded
    // from a file is therefore lost, and the next restore compiles the one from the resource.
    s_nUseVertexShader = 0;
    s_nUsePixelShader = 0;
    SafeRelease(s_pVertexShader);
    SafeRelease(s_pPixelShader);
    SafeRelease(s_pConstantTable);
    SafeRelease(s_pPixelConstantTable);
}

// Without a device nothing happens and nothing is logged. After a failed load the earlier shader
// is still held in s_pVertexShader, but the flag turns it off.
void CEllipsoid::LoadVertexShaderFile(const char* pszPath)
{
    if (!GetDevice())
        return;
    if (!LoadShaderFile(GetDevice(), pszPath, "VertexShader", "vs_1_1", s_pVertexShader, s_pConstantTable)) {
        s_nUseVertexShader = 0;
        LogPrint("FAILURE: Ellipsoid vertex shader compiled from file. Setting to default D3D vertex shader.");
        return;
    }
    s_nUseVertexShader = 1;
    LogPrint("SUCCESS: Vertex shader assembled from file.");
}

void CEllipsoid::LoadPixelShaderFile(const char* pszPath)
{
    if (!GetDevice())
        return;
    // The pixel shader keeps a table of its own: sharing the vertex
    // shader's would leave that shader's matrices unset.
    if (!LoadShaderFile(GetDevice(), pszPath, "PixelShader", "ps_1_1", s_pPixelShader, s_pPixelConstantTable)) {
        s_nUseVertexShader = 0;
        LogPrint("FAILURE: Ellipsoid pixel shader compiled from file. Setting to default D3D vertex shader.");
        return;
    }
    // Raised only after Replace has stored the new shader, so the flag is not set over a null
    // s_pPixelShader.
    s_nUsePixelShader = 1;
    LogPrint("SUCCESS: Pixel shader assembled from file.");
}
