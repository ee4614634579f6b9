// The main window's view operations: full screen, the aspect-ratio fit and
// the quadtree elevation view.
#include "app/shell/Talvex.h"

#include "environment/LightingManager.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <cmath>

namespace {

constexpr DWORD kFullScreenStyle = WS_POPUP | WS_VISIBLE;

} // namespace

void CTalvex::ToggleFullScreenWindow()
{
    if (!m_bFullScreen) {
        m_dwSavedStyle = DWORD(GetWindowLong(m_hWnd, GWL_STYLE));
        m_dwSavedExStyle = DWORD(GetWindowLong(m_hWnd, GWL_EXSTYLE));
        // Where the window is, and the size the platform places it by: its
        // client area.
        GetWindowRect(m_hWnd, &m_rcSavedWindow);
        RECT client{};
        GetClientRect(m_hWnd, &client);
        m_rcSavedWindow.right = m_rcSavedWindow.left + client.right;
        m_rcSavedWindow.bottom = m_rcSavedWindow.top + client.bottom;
        SetWindowLong(m_hWnd, GWL_STYLE, LONG(kFullScreenStyle));
        SetWindowLong(m_hWnd, GWL_EXSTYLE, LONG(WS_EX_TOPMOST));
        SetWindowPos(m_hWnd, HWND_TOP, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                     SWP_NOZORDER | SWP_SHOWWINDOW);
    } else {
        SetWindowLong(m_hWnd, GWL_STYLE, LONG(m_dwSavedStyle));
        SetWindowLong(m_hWnd, GWL_EXSTYLE, LONG(m_dwSavedExStyle));
        const RECT& r = m_rcSavedWindow;
        SetWindowPos(m_hWnd, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_SHOWWINDOW);
    }
    m_bFullScreen = !m_bFullScreen;
    HandleSizeChange(true);
}

void CTalvex::SnapToAspectRatio(float fAspect)
{
    if (m_bFullScreen)
        return;
    RECT client{}, window{};
    GetClientRect(m_hWnd, &client);
    GetWindowRect(m_hWnd, &window);
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    if (w <= 0 || h <= 0)
        return;
    const float ratio = fAspect / (float(w) / float(h));
    int newW = w, newH = h;
    if (ratio > 1.0f)
        newH = int(float(h) / ratio);
    else
        newW = int(float(w) * ratio);
    // A size within a pixel of the aspect is already right: the aspect asked
    // for sits a little below 4/3, and truncating would take a pixel off an
    // exact 4:3 area at every use.
    if (std::abs(newW - w) <= 1 && std::abs(newH - h) <= 1)
        return;
    // Windows are placed by their client size here.
    SetWindowPos(m_hWnd, HWND_TOP, window.left, window.top, newW, newH, SWP_NOZORDER);
    HandleSizeChange(true);
}

int CTalvex::ToggleQuadtreeView()
{
    // The key switches the view whatever became of its dialog: a dialog
    // closed by its close box is gone, and the next key ends the view.
    Pause(true);
    const int on = CTerrain::ToggleQuadtree();
    IDirect3DDevice9* pDevice = CGameObject::GetDevice();
    if (on) {
        CTerrain::OpenQuadtreeDialog(m_hWnd);
        m_nSavedLevelOfDetail = CGameObject::SetLevelOfDetail(0);
        m_nSavedDistanceFog = CGameObject::SetDistanceFog(0);
        if (pDevice)
            pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
        m_nSavedColorScheme = CTerrain::SetColorScheme(CTerrain::kColorSchemeMonochrome);
    } else {
        CTerrain::CloseQuadtreeDialog();
        CGameObject::SetLevelOfDetail(m_nSavedLevelOfDetail);
        CGameObject::SetDistanceFog(m_nSavedDistanceFog);
        if (pDevice)
            pDevice->SetRenderState(D3DRS_FOGENABLE, CGameObject::IsDistanceFogOn() ? TRUE : FALSE);
        CTerrain::SetColorScheme(m_nSavedColorScheme);
    }
    if (CCamera* camera = CCamera::GetMainCamera())
        camera->UpdateProjectionMatrix();
    RefreshLightingUniversalPage();
    Pause(false);
    return on;
}
