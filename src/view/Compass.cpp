/*
 * Draws a compass as two textured quads in screen space, a card and a needle. Render only queues
 * the object; the transparent pass then turns the card by the current camera's heading and draws
 * both quads. They are rewritten only when the heading or the target size has changed, or when the
 * camera count is not one. The buffers must exist before that, which RestoreDeviceObjects sees to.
 */
#include "view/Compass.h"

#include "platform/win/MessageBox.h"
#include "resources/InstrumentTextures.h"
#include "view/Camera.h"
#include "view/RangeFinder.h"
#include "view/ViewReadouts.h"
#include "view/Warthog.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kCompassRestoreCaption = "CCompass::RestoreDeviceObjects()";
constexpr D3DCOLOR kCompassQuadColor = D3DCOLOR_ARGB(255, 96, 96, 96);

} // namespace

CCompass* CCompass::s_pCompass = nullptr;
bool CCompass::s_bShown = true;

CCompass::CCompass() : CGameObject(0xFFFFFFFF)
{
    s_pCompass = this;
    s_bShown = true;
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
}

CCompass::~CCompass()
{
    DeleteDeviceObjects();
    // A later compass may have taken the pointer over, so only the current holder clears it.
    if (s_pCompass == this)
        s_pCompass = nullptr;
}

bool CCompass::SetShown(bool bShown)
{
    const bool bPrevious = s_bShown;
    s_bShown = bShown;
    return bPrevious;
}

bool CCompass::LayOut(IDirect3DDevice9* pDevice)
{
    float w = 0, h = 0;
    if (!GetRenderTargetSize(pDevice, &w, &h))
        return false;
    // The size is kept with the layout it gave, since SetHeading compares it with the next
    // target's.
    m_Layout = CompassLayout(w, h);
    m_fTargetWidth = w;
    m_fTargetHeight = h;
    return true;
}

HRESULT CCompass::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    if (m_pNeedleVB || !pDevice)
        return S_OK;
    if (!m_pTexture)
        CreateOverlayTexture(pDevice, CompassResource(), &m_pTexture);
    LayOut(pDevice);
    SCREENVERTEX quad[4];
    MakeTurnedQuad(quad, m_Layout, 0.0f, kCompassQuadColor, 0.5f, 1.0f);
    HRESULT hr = CreateQuadBuffer(pDevice, 0, quad, &m_pNeedleVB, "Failed to create compass needle vertex buffer",
                                  "Failed to lock compass needle vertex buffer", kCompassRestoreCaption);
    if (FAILED(hr))
        return hr;
    MakeTurnedQuad(quad, m_Layout, 0.0f, kCompassQuadColor, 0.0f, 0.5f);
    hr = CreateQuadBuffer(pDevice, D3DUSAGE_DYNAMIC, quad, &m_pCardVB, "Failed to create compass card vertex buffer",
                          "Failed to lock compass card vertex buffer", kCompassRestoreCaption);
    // The card was just built unturned, so the cached heading must say 0, or SetHeading could skip
    // a turn that is needed.
    m_fHeading = 0.0f;
    return hr;
}

void CCompass::DeleteDeviceObjects()
{
    ReleaseAll(&m_pCardVB, &m_pNeedleVB, &m_pTexture);
}

void CCompass::SetHeading(const D3DXMATRIX* pCameraMatrix)
{
    IDirect3DDevice9* pDevice = GetDevice();
    // The third matrix row is the camera's forward axis, so this is its angle in the XY plane in
    // radians: along +X gives 0, along +Y about 1.571.
    const float h = std::atan2(pCameraMatrix->_32, pCameraMatrix->_31);
    float w = 0, height = 0;
    const bool sameTarget = GetRenderTargetSize(pDevice, &w, &height) && w == m_fTargetWidth
                            && height == m_fTargetHeight;
    if (h == m_fHeading && CCamera::GetCameraCount() == 1 && sameTarget)
        return;
    if (!LayOut(pDevice))
        return;
    SCREENVERTEX quad[4];
    MakeTurnedQuad(quad, m_Layout, h, kCompassQuadColor, 0.0f, 0.5f);
    if (!WriteQuadBuffer(m_pCardVB, quad))
        return;
    MakeTurnedQuad(quad, m_Layout, 0.0f, kCompassQuadColor, 0.5f, 1.0f);
    if (!WriteQuadBuffer(m_pNeedleVB, quad)) {
        MessageBox(nullptr, "Failed to lock compass needle vertex buffer", "CCompass::SetHeading()", MB_OK);
        return;
    }
    // Stored only after both writes, so a new heading that failed to reach the buffers is tried
    // again on the next call.
    m_fHeading = h;
}

void CCompass::Render(IDirect3DDevice9*)
{
    if (s_bShown && !CRangeFinder::GetRangeFinder() && !CWarthog::GetWarthog())
        QueueTransparent(0.0f);
}

void CCompass::RenderTransparent(IDirect3DDevice9* pDevice)
{
    // Without a current camera the card keeps its last heading.
    if (CCamera* pCamera = CCamera::GetCurrentCamera())
        SetHeading(pCamera->GetWorldMatrix());
    DrawAdditiveQuads(pDevice, m_pTexture, m_pNeedleVB, m_pCardVB);
}
