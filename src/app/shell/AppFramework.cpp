/*
 * Brings up the window and Direct3D, then turns window messages into presents, device resizes,
 * pauses and redraws. StaticWndProc reaches the object through s_pApp, which the constructor sets,
 * so the object must exist before its window does. Size messages go through OnSize to
 * HandleSizeChange, which resets the device inside a Pause pair when the back buffer no longer
 * fits. Pauses are counted in a static shared by the whole process, while a border drag stops the
 * clock without counting. Fatal errors end in ShowFrameworkError, which closes the window before
 * it returns.
 */
#include "app/shell/AppFramework.h"

#include "app/log/Log.h"
#include "app/services/MessageService.h"
#include "platform/time/FixedFrameStep.h"
#include "platform/win/MessageBox.h"
#include "platform/win/MessageBoxShowing.h"
#include "platform/win/MessageQueue.h"
#include "scene/objects/GameObject.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* kWindowClass = "D3D Window";
constexpr const char* kWindowTitle = "Quenlow";
// Popup with caption, system menu, sizing border and maximise box.
constexpr DWORD kWindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX;

const char* FrameworkErrorText(HRESULT hr)
{
    // HRESULT is signed, so the code is cast to match the unsigned labels; 0x82000001 would
    // otherwise be a negative number.
    switch (static_cast<DWORD>(hr)) {
    case 0x82000001u:
        return "Could not initialize Direct3D. You may\nwant to check that the latest version of\nDirectX is "
               "correctly installed on your\nsystem.  Also make sure that this program\nwas compiled with header "
               "files that match\nthe installed DirectX DLLs.";
    case 0x82000003u: return "Could not find any compatible Direct3D\ndevices.";
    case 0x82000004u:
        return "This sample cannot run in a desktop\nwindow with the current display settings.\nPlease change your "
               "desktop settings to a\n16- or 32-bit display mode and re-run this\nsample.";
    case 0x82000005u: return "No hardware-accelerated Direct3D devices\nwere found.";
    case 0x82000006u:
        return "This sample requires functionality that is\nnot available on your Direct3D hardware\naccelerator.";
    case 0x82000007u:
        return "Your Direct3D hardware accelerator cannot\nrender into a window.\nPress F2 while the app is running "
               "to see a\nlist of available devices and modes.";
    case 0x82000008u:
        return "Your Direct3D hardware accelerator cannot\nrender into a window with the current\ndesktop display "
               "settings.\nPress F2 while the app is running to see a\nlist of available devices and modes.";
    case 0x82000009u:
        return "This sample requires functionality that is\nnot available on your Direct3D hardware\naccelerator "
               "with the current desktop display\nsettings.\nPress F2 while the app is running to see a\nlist of "
               "available devices and modes.";
    case 0x8200000Au:
        return "A D3D object has a non-zero reference\ncount (meaning things were not properly\ncleaned up).";
    case 0x8200000Bu: return "Could not load required media.";
    case 0x8200000Cu: return "Could not reset the Direct3D device.";
    default: break;
    }
    if (hr == E_OUTOFMEMORY)
        return "Not enough memory.";
    if (hr == D3DERR_OUTOFVIDEOMEMORY)
        return "Not enough video memory.";
    // Any code without a case ends here, D3DAPPERR_NOWINDOW (0x82000002) among them.
    return "Generic application error. Enable\ndebug output for detailed information.";
}

// Client rectangles start at 0,0, so for them equal edges mean equal width and height.
bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

CAppFramework* CAppFramework::s_pApp = nullptr;
// A plain copy of the pointer with no reference of its own: whoever releases the device must also
// set this to null.
IDirect3DDevice9* CAppFramework::s_pGlobalDevice = nullptr;
int CAppFramework::s_nPauseCount = 0;
// Counted together with s_fLastFrameStatsTime: UpdateFrameStats restarts both when it works out a
// new rate.
int CAppFramework::s_nFrames = 0;
float CAppFramework::s_fLastFrameStatsTime = 0.0f;

CAppFramework::CAppFramework()
{
    std::snprintf(m_strWindowTitle, sizeof m_strWindowTitle, "%s", kWindowTitle);
    s_pApp = this;
    m_nScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    m_nScreenHeight = GetSystemMetrics(SM_CYSCREEN);
}

CAppFramework::~CAppFramework()
{
    // Cleared only if still ours: an object constructed later has already taken the messages over
    // and must keep them.
    if (s_pApp == this)
        s_pApp = nullptr;
    delete m_pTimer;
}

LRESULT CAppFramework::StaticWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // CreateWindow sends messages here before it returns, when m_hWnd is not yet set, so the
    // handle is passed along rather than taken from the member.
    if (s_pApp)
        return s_pApp->WindowProc(hWnd, uMsg, wParam, lParam);
    return DefWindowProc(hWnd, uMsg, wParam, lParam);
}

void CAppFramework::SetGlobalDevice(IDirect3DDevice9* pDevice) { s_pGlobalDevice = pDevice; }

IDirect3DDevice9* CAppFramework::GetGlobalDevice() { return s_pGlobalDevice; }

int CAppFramework::GetPauseCount() { return s_nPauseCount; }

// The window bounds are used before anything here sets them, so they must be filled in before this
// call.
HRESULT CAppFramework::Create(HINSTANCE hInstance, int nIconId)
{
    m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
    // No window exists yet, so the error is shown but no WM_CLOSE is sent.
    if (!m_pD3D)
        return ShowFrameworkError(D3DAPPERR_NODIRECT3D, MSGERR_APPMUSTEXIT);

    WNDCLASS windowClass{CS_DBLCLKS, StaticWndProc, hInstance, LoadIcon(hInstance, nIconId), kWindowClass};
    RegisterClass(&windowClass);
    m_hWnd = CreateWindow(kWindowClass, m_strWindowTitle, kWindowStyle, m_rcWindowBounds.left,
        m_rcWindowBounds.top, m_rcWindowBounds.right - m_rcWindowBounds.left,
        m_rcWindowBounds.bottom - m_rcWindowBounds.top, nullptr, nullptr, hInstance, nullptr);
    // The rectangle is the outer one, as saved at the last exit.
    platform::PlaceWindowFrame(m_hWnd, m_rcWindowBounds);
    m_hWndFocus = m_hWnd;
    CGameObject::SetMainWindow(m_hWnd);

    // Needs both earlier steps: the parameters name m_hWnd, and the multisample levels are asked
    // of m_pD3D.
    FillPresentParameters();
    m_dwWindowStyle = GetWindowStyle(m_hWnd);
    ReadWindowRects();

    // The scene is set up before there is a device; device objects wait for InitDeviceObjects,
    // which InitializeDevice calls.
    HRESULT hr = InitializeScene();
    if (SUCCEEDED(hr))
        hr = InitializeDevice();
    // InitializeDevice has released its device before it returns a failure, so only the Direct3D
    // object is left to let go.
    if (FAILED(hr)) {
        if (m_pD3D)
            m_pD3D->Release();
        m_pD3D = nullptr;
        return ShowFrameworkError(hr, MSGERR_APPMUSTEXIT);
    }
    m_pTimer = new CTimer();
    m_pTimer->SetFixedTimeStep(platform::FixedFrameStep());
    m_bReady = true;
    return S_OK;
}

void CAppFramework::ReadWindowRects()
{
    // Without a window the last rectangles read are kept rather than overwritten.
    if (!IsWindow(m_hWnd))
        return;
    GetWindowRect(m_hWnd, &m_rcWindowBounds);
    GetClientRect(m_hWnd, &m_rcWindowClient);
}

// Each Pause(true) needs its own Pause(false). A resize inside a menu loop counts 1, 2, 1, 0: the
// clock stops at the first step, and only the last starts it and makes the frame ready again.
void CAppFramework::Pause(bool bPause)
{
    s_nPauseCount += bPause ? 1 : -1;
    m_bReady = s_nPauseCount == 0;
    if (bPause && s_nPauseCount == 1)
        CTimer::StopMaster();
    if (s_nPauseCount == 0)
        CTimer::StartMaster();
}

HRESULT CAppFramework::ShowFrameworkError(HRESULT hr, int nKind)
{
    std::string text = FrameworkErrorText(hr);
    if (nKind == MSGERR_APPMUSTEXIT)
        text += "\n\nThis sample will now exit.";
    MessageBox(nullptr, text.c_str(), m_strWindowTitle, MB_ICONERROR | MB_OK);
    // SendMessage returns only after the close has been handled, so the device and the timer may
    // be gone when the caller goes on.
    if (nKind == MSGERR_APPMUSTEXIT && IsWindow(m_hWnd))
        SendMessage(m_hWnd, WM_CLOSE, 0, 0);
    return hr;
}

void CAppFramework::OnSize(WPARAM wParam)
{
    const bool wasActive = m_bActive;
    // While this is false HandleSizeChange returns at once, so minimising never resets the device
    // to an empty client area.
    m_bActive = !(wParam == SIZE_MINIMIZED || wParam == SIZE_MAXHIDE);
    if (wParam == SIZE_MAXIMIZED) {
        // Taken before HandleSizeChange reads the new rectangles, so this is the client area from
        // before maximising, despite the name.
        m_rcMaximizedClient = m_rcWindowClient;
        HandleSizeChange(false);
        return;
    }
    // Back from minimised, the main loop may be asleep in its wait for a
    // queued message; the window system hands the restore and the paint
    // that follows straight to the window procedure, so without one queued
    // here the view stays dark until the user's next key or mouse move.
    if (!wasActive && m_bActive)
        PostMessage(m_hWnd, WM_NULL, 0, 0);
    if (wParam != SIZE_RESTORED)
        return;
    // Back from minimised or hidden: the window may have been given another
    // size meanwhile (the saved one, at start), which the back buffer must
    // follow or the picture is stretched and clicks miss what they point at.
    if (!wasActive) {
        HandleSizeChange(false);
        return;
    }
    RECT client{};
    GetClientRect(m_hWnd, &client);
    // A restore from maximised brings back the remembered size, say 800 by 600, and resets the
    // device now. Other sizes are taken as steps of a border drag: the old picture is presented,
    // and the reset waits for WM_EXITSIZEMOVE.
    if (SameRect(client, m_rcMaximizedClient))
        HandleSizeChange(false);
    else if (m_pd3dDevice)
        m_pd3dDevice->Present(nullptr, nullptr, nullptr, nullptr);
}

LRESULT CAppFramework::WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_MOVE:
        if (m_pd3dDevice && m_bReady)
            m_pd3dDevice->Present(nullptr, nullptr, nullptr, nullptr);
        break;
    case WM_SIZE: OnSize(wParam); break;
    case WM_PAINT:
        if (m_pd3dDevice && !m_bReady)
            m_pd3dDevice->Present(nullptr, nullptr, nullptr, nullptr);
        // When ready, painting is left to the frame loop, which draws again on this flag even if
        // the clock stands still.
        m_bExposedSinceFrame = m_bReady;
        // A message box's own loop keeps the frame loop waiting: the view it
        // uncovers shows the held frame again now, not what lay over it.
        if (m_bExposedSinceFrame && !m_bInFrame && platform::IsMessageBoxShowing()) {
            // Cleared first, so the frame loop does not draw the same uncovered view a second
            // time.
            m_bExposedSinceFrame = false;
            RedrawHeldFrame();
        }
        // DefWindowProc must still see the message: it validates the window, and without that
        // WM_PAINT would keep coming.
        break;
    case WM_GETMINMAXINFO:
        if (auto* info = reinterpret_cast<MINMAXINFO*>(lParam)) {
            // The limit is on the outer frame, so the client area can be smaller than 100.
            info->ptMinTrackSize.x = kMinimumWindowSize;
            info->ptMinTrackSize.y = kMinimumWindowSize;
        }
        break;
    case WM_MOUSEMOVE:
        if (m_bActive && m_bReady && m_pd3dDevice)
            m_pd3dDevice->SetCursorPosition(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), 0);
        break;
    case WM_ENTERMENULOOP: Pause(true); break;
    case WM_EXITMENULOOP: Pause(false); break;
    case WM_POWERBROADCAST:
        if (wParam == PBT_APMQUERYSUSPEND || wParam == PBT_APMRESUMESUSPEND)
            return TRUE;
        break;
    // Stops the clock without touching the pause count, so m_bReady stays set and uncovered views
    // are still redrawn during the drag.
    case WM_ENTERSIZEMOVE: CTimer::StopMaster(); break;
    case WM_EXITSIZEMOVE:
        CTimer::StartMaster();
        // One reset for the whole drag, and none if the window was only moved.
        HandleSizeChange(false);
        break;
    default: break;
    }
    return DefWindowProc(hWnd, uMsg, wParam, lParam);
}
