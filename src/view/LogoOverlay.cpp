/*
 * Keeps a texture and a screen-space quad for a small square in the bottom-right corner.
 * RestoreDeviceObjects builds both, RenderTransparent passes them to DrawAdditiveQuads, and
 * DeleteDeviceObjects releases them.
 */
#include "view/LogoOverlay.h"

#include "resources/InstrumentTextures.h"

namespace {

constexpr const char* kLogoRestoreCaption = "CLogoOverlay::RestoreDeviceObjects()";
constexpr D3DCOLOR kLogoQuadColor = 0xFF606060;
constexpr float kLogoSizeShare = 0.1f;
constexpr float kLogoMargin = 10.0f;

} // namespace

CLogoOverlay::CLogoOverlay() : CGameObject(0xFFFFFFFF) {}

CLogoOverlay::~CLogoOverlay()
{
    DeleteDeviceObjects();
}

HRESULT CLogoOverlay::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    const D3DSURFACE_DESC* pDesc = GetBackBufferDesc();
    // A set m_pVB marks the objects as built, so a repeated call changes nothing.
    if (m_pVB || !pDevice || !pDesc)
        return S_OK;
    CreateOverlayTexture(pDevice, LogoResource(), &m_pTexture);
    // On a 1024 x 768 back buffer the side is 76.8 pixels, and the square runs from (937.2, 681.2)
    // to (1014, 758).
    const float side = float(pDesc->Height) * kLogoSizeShare;
    m_Layout = {float(pDesc->Width) - kLogoMargin - side, float(pDesc->Height) - kLogoMargin - side,
                float(pDesc->Width) - kLogoMargin, float(pDesc->Height) - kLogoMargin};
    SCREENVERTEX quad[4];
    MakeTurnedQuad(quad, m_Layout, 0.0f, kLogoQuadColor, 0.0f, 1.0f);
    return CreateQuadBuffer(pDevice, 0, quad, &m_pVB, "Failed to create vertex buffer", "Failed to lock vertex buffer",
                            kLogoRestoreCaption);
}

void CLogoOverlay::DeleteDeviceObjects()
{
    ReleaseAll(&m_pVB, &m_pTexture);
}

void CLogoOverlay::RenderTransparent(IDirect3DDevice9* pDevice)
{
    DrawAdditiveQuads(pDevice, m_pTexture, m_pVB, nullptr);
}
