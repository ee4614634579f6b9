// A wheel's geometry on the device: a 16-sided cylinder of 68 vertices (two
// faces of a centre and 16 rim points, and a tread of 17 pairs whose last
// pair closes the seam) and one index list shared by every wheel.
#include "vehicles/Wheel.h"

#include "platform/win/MessageBox.h"
#include "vehicles/Vehicle.h"

#include <cmath>

IDirect3DIndexBuffer9* CWheel::s_pIB = nullptr;

namespace {

constexpr const char* kRestoreCaption = "CWheel::RestoreDeviceObjects()";
constexpr DWORD kFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
constexpr int kSides = 16;
constexpr int kIndexCount = 192;
constexpr float kStep = 0.3926991f; // pi / 8

void FillVertices(WHEELVERTEX* v, float r, float w)
{
    v[0] = {0, w / 2, 0, 0, 1, 0, 0.5f, 0.25f};
    v[17] = {0, -w / 2, 0, 0, -1, 0, 0.5f, 0.25f};
    for (int k = 0; k < kSides; ++k) {
        const float c = std::cos(k * kStep), s = std::sin(k * kStep);
        v[1 + k] = {c * r, w / 2, s * r, 0, 1, 0, (1 - c) * 0.49f, (s + 1) * 0.245f};
        v[18 + k] = {c * r, -w / 2, s * r, 0, -1, 0, (1 - c) * 0.49f, (1 - s) * 0.245f};
    }
    for (int k = 0; k <= kSides; ++k) {
        const float c = std::cos(k * kStep), s = std::sin(k * kStep);
        v[34 + 2 * k] = {c * r, w / 2, s * r, c, 0, s, k * 0.25f, 0.5f};
        v[35 + 2 * k] = {c * r, -w / 2, s * r, c, 0, s, k * 0.25f, 1.0f};
    }
}

void FillIndices(WORD* p)
{
    for (int k = 0; k < kSides; ++k) {
        *p++ = 0, *p++ = WORD((k + 1) % kSides + 1), *p++ = WORD(k + 1);
    }
    for (int k = 0; k < kSides; ++k) {
        *p++ = 17, *p++ = WORD(18 + k), *p++ = WORD(18 + (k + 1) % kSides);
    }
    for (int k = 0; k < kSides; ++k) {
        *p++ = WORD(34 + 2 * k), *p++ = WORD(36 + 2 * k), *p++ = WORD(35 + 2 * k);
        *p++ = WORD(35 + 2 * k), *p++ = WORD(36 + 2 * k), *p++ = WORD(37 + 2 * k);
    }
}

} // namespace

HRESULT CWheel::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    if (!m_pVB) {
        const HRESULT hr = CreateVertexBuffer(pDevice);
        if (FAILED(hr))
            return hr;
    }
    if (!s_pIB) {
        const HRESULT hr = CreateIndexBuffer(pDevice);
        if (FAILED(hr))
            return hr;
    }
    const D3DXMATRIX& m = *GetWorldMatrix();
    m_vLastTrackPoint = m_vContactPoint = D3DXVECTOR3(m._41, m._42, m._43);
    return S_OK;
}

HRESULT CWheel::CreateVertexBuffer(IDirect3DDevice9* pDevice)
{
    HRESULT hr = pDevice->CreateVertexBuffer(kVertexCount * sizeof(WHEELVERTEX), D3DUSAGE_WRITEONLY, kFVF,
                                             D3DPOOL_MANAGED, &m_pVB, nullptr);
    if (FAILED(hr)) {
        m_pVB = nullptr;
        MessageBox(nullptr, "Failed to create vertex buffer for wheel", kRestoreCaption, MB_OK);
        return hr;
    }
    WHEELVERTEX* pVertices = nullptr;
    hr = m_pVB->Lock(0, 0, reinterpret_cast<void**>(&pVertices), 0);
    if (FAILED(hr)) {
        MessageBox(nullptr, "Failed to lock vertex buffer for wheel", kRestoreCaption, MB_OK);
        return hr;
    }
    FillVertices(pVertices, m_fRadius, m_fWidth);
    m_pVB->Unlock();
    return S_OK;
}

HRESULT CWheel::CreateIndexBuffer(IDirect3DDevice9* pDevice)
{
    HRESULT hr = pDevice->CreateIndexBuffer(kIndexCount * sizeof(WORD), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                            D3DPOOL_MANAGED, &s_pIB, nullptr);
    if (FAILED(hr)) {
        s_pIB = nullptr;
        MessageBox(nullptr, "Failed to create wheel index buffer", kRestoreCaption, MB_OK);
        return hr;
    }
    WORD* pIndices = nullptr;
    hr = s_pIB->Lock(0, 0, reinterpret_cast<void**>(&pIndices), 0);
    if (FAILED(hr)) {
        MessageBox(nullptr, "Failed to lock wheel index buffer", kRestoreCaption, MB_OK);
        return hr;
    }
    FillIndices(pIndices);
    s_pIB->Unlock();
    return S_OK;
}

void CWheel::DeleteDeviceObjects()
{
    if (m_pVB)
        m_pVB->Release();
    m_pVB = nullptr;
    if (s_pIB)
        s_pIB->Release();
    s_pIB = nullptr;
}

// Drawn with the fixed-function stages in the tyre's dark rubber; the wheel
// textures come with the vehicle's own artwork.
void CWheel::Draw(IDirect3DDevice9* pDevice)
{
    const D3DXMATRIX& m = *GetWorldMatrix();
    const D3DXVECTOR3 vCenter(m._41, m._42, m._43);
    if (!m_pVB || !s_pIB || !IsSphereInView(&vCenter, m_fBoundingRadius))
        return;
    D3DMATERIAL9 material{};
    material.Diffuse = {0.12f, 0.12f, 0.12f, 1.0f};
    material.Ambient = material.Diffuse;
    pDevice->SetTexture(0, nullptr);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetFVF(kFVF);
    pDevice->SetTransform(D3DTS_WORLD, &m);
    pDevice->SetMaterial(&material);
    pDevice->SetStreamSource(0, m_pVB, 0, sizeof(WHEELVERTEX));
    pDevice->SetIndices(s_pIB);
    pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kVertexCount, 0, kTriangleCount);
}
