/*
 * Draws two crossing lines through the object's own origin, one along its Y axis and one along its
 * Z axis, from a vertex buffer that is filled once and placed by the world matrix at each draw.
 */
#include "view/Crosshairs.h"

#include "platform/win/MessageBox.h"

#include <cstring>

CCrosshairs::CCrosshairs(float fSize, D3DCOLOR color) : CGameObject(color), m_fSize(fSize), m_Color(color)
{
    // Unlit: the lines glow in their colour whatever the lights.
    D3DMATERIAL9* pMaterial = GetMaterial();
    // Copied before the next line clears the diffuse colour, which would otherwise be lost.
    pMaterial->Emissive = pMaterial->Diffuse;
    pMaterial->Diffuse = pMaterial->Ambient = D3DCOLORVALUE{0, 0, 0, 1};
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
}

CCrosshairs::~CCrosshairs()
{
    DeleteDeviceObjects();
}

HRESULT CCrosshairs::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    if (m_pVB || !pDevice)
        return S_OK;
    const D3DXVECTOR3 points[4] = {
        {0, 0, m_fSize}, {0, 0, -m_fSize}, {0, m_fSize, 0}, {0, -m_fSize, 0}};
    HRESULT hr = pDevice->CreateVertexBuffer(sizeof points, 0, D3DFVF_XYZ, D3DPOOL_DEFAULT, &m_pVB, nullptr);
    if (FAILED(hr)) {
        // The creation's box names the class in the singular, the lock's in the plural.
        MessageBox(nullptr, "Failed to create vertex buffer", "CCrosshair::RestoreDeviceObjects()", MB_OK);
        return hr;
    }
    void* pData = nullptr;
    hr = m_pVB->Lock(0, 0, &pData, 0);
    if (FAILED(hr)) {
        MessageBox(nullptr, "Failed to lock vertex buffer", "CCrosshairs::RestoreDeviceObjects()", MB_OK);
        return hr;
    }
    std::memcpy(pData, points, sizeof points);
    m_pVB->Unlock();
    return S_OK;
}

void CCrosshairs::DeleteDeviceObjects()
{
    if (m_pVB) {
        m_pVB->Release();
        // The null pointer lets RestoreDeviceObjects build again and makes a second call here do
        // nothing.
        m_pVB = nullptr;
    }
}

void CCrosshairs::Render(IDirect3DDevice9* pDevice)
{
    if (!m_bShown || !m_pVB)
        return;
    pDevice->SetTransform(D3DTS_WORLD, GetWorldMatrix());
    pDevice->SetMaterial(GetMaterial());
    // The vertices hold a position only, so a texture left bound by an earlier draw must not take
    // part.
    pDevice->SetTexture(0, nullptr);
    pDevice->SetFVF(D3DFVF_XYZ);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetStreamSource(0, m_pVB, 0, sizeof(D3DXVECTOR3));
    // Two lines of two points each use up all four vertices.
    pDevice->DrawPrimitive(D3DPT_LINELIST, 0, 2);
}
