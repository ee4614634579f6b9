/*
 * Keeps a single panel object behind a class pointer, which Create fills and the destructor
 * clears. RestoreDeviceObjects makes the two images and then the vertex buffer, skipping whatever
 * already has a pointer, so a call after a partial failure resumes where the last one stopped.
 * Render only queues the panel; RenderTransparent draws it later, choosing the image by view mode
 * and refitting the quad when the target's height changes. The image names travel through the
 * settings: SelectImages writes them and the reload reads them back.
 */
#include "view/Warthog.h"

#include "app/services/RefusalText.h"
#include "app/services/RegistrySettings.h"
#include "platform/d3dx/D3DXTexture.h"
#include "platform/fs/RefusedNames.h"
#include "platform/win/FileDialog.h"
#include "scene/math/MathUtil.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"
#include "view/ScreenQuad.h"

#include <cstring>
#include <string>

namespace {

constexpr const char* kWarthogRestoreCaption = "CWarthog::RestoreDeviceObjects()";
constexpr const char* kWarthogSection = "Warthog";
constexpr const char* kHudValue = "HUD_Texture";
constexpr const char* kNodValue = "NOD_Texture";
constexpr const char* kHudDefault = "Warthog.tga";
constexpr const char* kNodDefault = "WarthogNOD.tga";
constexpr int kWarthogPathSize = 260;
constexpr float kHeightAboveGround = 50.0f;
constexpr float kPanelTurn = -0.5f;
constexpr float kQueueDistance = 2.0f;

void FullQuad(SCREENVERTEX* quad, float w, float h)
{
    const QUADLAYOUT all{0, 0, w, h};
    MakeTurnedQuad(quad, all, 0.0f, 0xFFFFFFFF, 0.0f, 1.0f);
}

// Reads the image's name from the settings and loads it. On failure the pointer is left null,
// which is what makes a later RestoreDeviceObjects try again.
HRESULT LoadPanelImage(IDirect3DDevice9* pDevice, const char* pszValue, const char* pszDefault,
                       IDirect3DTexture9** ppTexture, const char* pszFailure, std::string* pFailureShown)
{
    char path[kWarthogPathSize];
    ReadRegistryFileName(kWarthogSection, pszValue, pszDefault, path, sizeof path);
    const DWORD filter = D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR;
    HRESULT hr = S_OK;
    {
        // The box says why, once.
        platform::fs::CallerSaysRefusals callerSays;
        // The forced A8R8G8B8 format gives every image an alpha channel, which the blending and
        // the alpha test in RenderTransparent read. A colour key of 0 means that no colour is made
        // transparent.
        hr = D3DXCreateTextureFromFileExA(pDevice, path, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_A8R8G8B8,
                                          D3DPOOL_MANAGED, filter, filter, 0, nullptr, nullptr, ppTexture);
    }
    if (SUCCEEDED(hr))
        return S_OK;
    *ppTexture = nullptr;
    // A name the program could not hold was said, with its reason, where
    // the settings were read.
    if (!platform::fs::RefusedNameReason(path).empty())
        return E_FAIL;
    const std::string text = WithRefusalReason(pszFailure, path, platform::fs::FileKind::kPicture);
    ShowFailureOnce(pFailureShown, text, kWarthogRestoreCaption);
    return E_FAIL;
}

// An open-file dialog for one image, starting from its current path;
// false when cancelled.
bool AskForImage(const char* pszTitle, const char* pszValue, const char* pszDefault, char* pszPath)
{
    // The current name fills the buffer first, so the dialog opens on it; the dialog then writes
    // the choice over it. pszPath must have room for kWarthogPathSize characters.
    ReadRegistryFileName(kWarthogSection, pszValue, pszDefault, pszPath, kWarthogPathSize);
    char title[kWarthogPathSize] = "";
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    // Pairs of label and pattern, each ended by a null. The list ends at a double null: the one
    // written here and the literal's own.
    ofn.lpstrFilter = "TARGA (*.tga)\0*.tga\0PNG (*.png)\0*.png\0";
    ofn.lpstrFile = pszPath;
    ofn.nMaxFile = kWarthogPathSize;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = sizeof title;
    ofn.lpstrTitle = pszTitle;
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    return GetOpenFileName(&ofn) != FALSE;
}

} // namespace

CWarthog* CWarthog::s_pWarthog = nullptr;

// Keeps the panel's matrix unturned in m_matPanel and turns only the world matrix. The result of
// the restore is not looked at: a panel whose images fail to load still exists, but has no vertex
// buffer and so draws nothing.
CWarthog::CWarthog(const D3DXMATRIX* pPanel) : CGameObject(0xFFFFFFFF), m_matPanel(*pPanel)
{
    // The scene position faces half a radian off the panel's heading; the
    // panel's own drawing is flat on the screen and does not use it.
    *GetWorldMatrix() = m_matPanel;
    MatrixRotateLocalAxes(GetWorldMatrix(), 0.0f, 0.0f, kPanelTurn);
    s_pWarthog = this;
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
}

CWarthog::~CWarthog()
{
    DeleteDeviceObjects();
    if (s_pWarthog == this)
        s_pWarthog = nullptr;
}

CWarthog* CWarthog::Create(const D3DXMATRIX* pFrame)
{
    if (s_pWarthog)
        return s_pWarthog;
    D3DXMATRIX m;
    MatrixLevelFromMatrix(&m, pFrame);
    // The frame's own height is dropped: over ground at 12 the panel is placed at 62, however high
    // the frame was.
    m._43 = CTerrain::GetElevation(m._41, m._42) + kHeightAboveGround;
    return new CWarthog(&m);
}

void CWarthog::Destroy()
{
    // With no panel this deletes null, which does nothing. The destructor clears the pointer, so a
    // second call is harmless too.
    delete s_pWarthog;
}

HRESULT CWarthog::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    const D3DSURFACE_DESC* pDesc = GetBackBufferDesc();
    // Without a device or a back buffer description nothing is made and nothing counts as failed;
    // a later call can still do the work.
    if (!pDevice || !pDesc)
        return S_OK;
    if (!m_pHudTexture
        && FAILED(LoadPanelImage(pDevice, kHudValue, kHudDefault, &m_pHudTexture,
                                 "Failed to load Warthog instrument panel", &m_strFailureShown)))
        return E_FAIL;
    if (!m_pNodTexture
        && FAILED(LoadPanelImage(pDevice, kNodValue, kNodDefault, &m_pNodTexture,
                                 "Failed to load Warthog night-vision instrument panel", &m_strFailureShown)))
        return E_FAIL;
    // Both images are there, so the remembered text goes; the same failure later on is then shown
    // again.
    m_strFailureShown.clear();
    if (!m_pVB) {
        SCREENVERTEX quad[4];
        FullQuad(quad, float(pDesc->Width), float(pDesc->Height));
        const HRESULT hr = CreateQuadBuffer(pDevice, 0, quad, &m_pVB, "Failed to create vertex buffer",
                                            "Failed to lock vertex buffer", kWarthogRestoreCaption);
        if (FAILED(hr))
            return hr;
        // The new quad spans the whole back buffer, which is ratio 1. A ratio kept from an earlier
        // buffer, say 0.5, would make RenderTransparent take this quad as already fitted to a
        // half-size target.
        m_fLastTargetRatio = 1.0f;
        m_fLastZoom = m_fZoom;
    }
    return S_OK;
}

void CWarthog::DeleteDeviceObjects()
{
    ReleaseAll(&m_pVB, &m_pHudTexture, &m_pNodTexture);
}

void CWarthog::Render(IDirect3DDevice9*)
{
    // A fixed distance is passed, not one measured from the eye, so the panel's place in the scene
    // has no say in the queueing.
    QueueTransparent(kQueueDistance);
}

void CWarthog::FitQuad(float c)
{
    const D3DSURFACE_DESC* pDesc = GetBackBufferDesc();
    if (!pDesc)
        return;
    SCREENVERTEX quad[4];
    FullQuad(quad, float(pDesc->Width) * c, float(pDesc->Height) * c);
    // A failed lock leaves the quad as it was, to be tried again next time.
    if (!WriteQuadBuffer(m_pVB, quad))
        return;
    // Noted only after the write succeeded; otherwise RenderTransparent would see no difference
    // and never retry.
    m_fLastZoom = m_fZoom;
    m_fLastTargetRatio = c;
}

void CWarthog::RenderTransparent(IDirect3DDevice9* pDevice)
{
    const CCamera* pCamera = CCamera::GetCurrentCamera();
    const D3DSURFACE_DESC* pDesc = GetBackBufferDesc();
    // The vertex buffer is made last, so having one means both images loaded. With no current
    // camera the panel is still drawn, with the day image.
    if (!m_pVB || !pDesc || (pCamera && pCamera->GetKind() != 0))
        return;
    float w = 0, h = 0;
    if (!GetRenderTargetSize(pDevice, &w, &h))
        return;
    // A sensor view draws into a smaller target, stretched to the screen later.
    const float c = h / float(pDesc->Height);
    // A target 300 high under a back buffer of 800 by 600 gives c = 0.5 and a quad of 400 by 300.
    // The vertices are in target pixels, so the full-size quad would show only its upper left
    // quarter there.
    if (m_fZoom != m_fLastZoom || c != m_fLastTargetRatio)
        FitQuad(c);
    pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
    // Without the depth test nothing in the scene can cover the panel, and without depth writes
    // the panel hides nothing drawn after it.
    pDevice->SetRenderState(D3DRS_ZENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    const bool night = pCamera && pCamera->GetViewMode() == CCamera::kViewModeNightVision;
    pDevice->SetTexture(0, night ? m_pNodTexture : m_pHudTexture);
    pDevice->SetFVF(SCREENVERTEX::FVF);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetStreamSource(0, m_pVB, 0, sizeof(SCREENVERTEX));
    pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
    // Unbound so that the device holds no reference to an image that may be released before the
    // next draw.
    pDevice->SetTexture(0, nullptr);
    RestoreOverlayState(pDevice);
}

void CWarthog::SelectImages()
{
    char hud[kWarthogPathSize];
    char nod[kWarthogPathSize];
    if (!AskForImage("Select HUD texture", kHudValue, kHudDefault, hud))
        return;
    if (!AskForImage("Select NOD texture", kNodValue, kNodDefault, nod))
        return;
    WriteRegistryString(kWarthogSection, kHudValue, hud);
    WriteRegistryString(kWarthogSection, kNodValue, nod);
    // The old images have to go first, since RestoreDeviceObjects loads only where a pointer is
    // null. With no panel the new names wait in the settings until one is made.
    if (s_pWarthog && GetDevice()) {
        s_pWarthog->DeleteDeviceObjects();
        s_pWarthog->RestoreDeviceObjects(GetDevice());
    }
}
