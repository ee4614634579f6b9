/*
 * Brings the application window up, keeps it drawing and takes it down. The constructor picks the
 * title and reads the window rectangle, which Cleanup writes back to the same registry section.
 * Run hands out messages and draws a frame when the queue is empty. Closing goes through OnClose,
 * whose DestroyWindow brings WM_DESTROY and with it the quit message that ends Run.
 */
#include "app/Talvex.h"

#include "app/Log.h"
#include "app/MessageService.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"
#include "scene/GameObject.h"
#include "scene/RegistrySettings.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kTitles[] = {"Plemwick", "Brelmora", "Tessivar", "Corvandel", "Zant"};
constexpr const char* kMainWindowSection = "Main Window";
// The picture until the scene draws: the sky's blue.
constexpr D3DCOLOR kClearColor = 0xFF4060A0;

} // namespace

CTalvex::CTalvex()
{
    InitLog();
    const int mode = CGameObject::GetGameMode();
    // A mode outside the five titles leaves m_strWindowTitle as it was.
    if (mode >= 0 && mode < 5)
        std::snprintf(m_strWindowTitle, sizeof m_strWindowTitle, "%s", kTitles[mode]);
    ReadWindowRectangle();
}

void CTalvex::ReadWindowRectangle()
{
    RECT& r = m_rcWindowBounds;
    // The registry holds unsigned values; the cast back to LONG restores a negative coordinate.
    // Without saved values the window covers nine tenths of the screen from the corner, 1728 by
    // 972 on 1920 by 1080.
    r.left = LONG(ReadRegistryDword(kMainWindowSection, "Left", 0));
    r.top = LONG(ReadRegistryDword(kMainWindowSection, "Top", 0));
    r.right = LONG(ReadRegistryDword(kMainWindowSection, "Right", DWORD(0.9 * m_nScreenWidth)));
    r.bottom = LONG(ReadRegistryDword(kMainWindowSection, "Bottom", DWORD(0.9 * m_nScreenHeight)));
    // Pulled into the desktop's work area, so a rectangle saved on a larger
    // screen still shows.
    RECT work{};
    if (!platform::GetClientScreenRect(nullptr, &work))
        return;
    // The window is shifted before it is shrunk. With a work area of 0 to 1280, a saved 400 to
    // 1500 becomes 180 to 1280, while 100 to 1500 stops at 0 and loses width. The left edge is
    // worked out first because it needs the old right edge.
    if (r.right > work.right) {
        r.left = std::max(work.left, r.left - (r.right - work.right));
        r.right = work.right;
    }
    if (r.bottom > work.bottom) {
        r.top = std::max(work.top, r.top - (r.bottom - work.bottom));
        r.bottom = work.bottom;
    }
}

HRESULT CTalvex::FrameMove()
{
    if (!m_bSceneStarted) {
        // The window shows once the first frame starts the scene, not while
        // the device and the scene are still being made.
        m_bSceneStarted = true;
        ShowWindow(m_hWnd, SW_SHOWNORMAL);
        UpdateWindow(m_hWnd);
    }
    return S_OK;
}

HRESULT CTalvex::Render()
{
    if (!m_pd3dDevice)
        return S_OK;
    m_pd3dDevice->BeginScene();
    m_pd3dDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, kClearColor, 1.0f, 0);
    m_pd3dDevice->EndScene();
    m_pd3dDevice->Present(nullptr, nullptr, nullptr, nullptr);
    return S_OK;
}

HRESULT CTalvex::Cleanup()
{
    RECT bounds{};
    // This needs a window that still exists, so it has to run before DestroyWindow. If the call
    // fails, the values saved earlier stay.
    if (GetWindowRect(m_hWnd, &bounds)) {
        WriteRegistryDword(kMainWindowSection, "Left", DWORD(bounds.left));
        WriteRegistryDword(kMainWindowSection, "Top", DWORD(bounds.top));
        WriteRegistryDword(kMainWindowSection, "Right", DWORD(bounds.right));
        WriteRegistryDword(kMainWindowSection, "Bottom", DWORD(bounds.bottom));
    }
    return S_OK;
}

INT CTalvex::Run()
{
    MSG msg{};
    for (;;) {
        // Fetching a message can run WindowProc for sent messages, so the state that chose the
        // call is kept for judging its result, and m_bActive is read afresh before drawing.
        const bool active = m_bActive;
        const BOOL got = active ? PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) : GetMessage(&msg, nullptr, 0, 0);
        // GetMessage returns 0 for WM_QUIT, so an inactive window must come in here on 0 as well,
        // or the loop would miss the quit.
        if (got || !active) {
            if (msg.message == WM_QUIT)
                break;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            continue;
        }
        // The queue is empty: a frame while the window is usable.
        if (m_bActive && m_bReady && m_pd3dDevice && FAILED(RenderFrame()))
            SendMessage(m_hWnd, WM_CLOSE, 0, 0);
    }
    return INT(msg.wParam);
}

void CTalvex::OnClose(HWND hWnd)
{
    // A frame error during the close path asks to close again.
    if (m_bClosing)
        return;
    m_bClosing = true;
    Cleanup3D();
    DestroyWindow(hWnd);
}

LRESULT CTalvex::WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of wParam itself, so they are masked off before the
        // comparison. The WM_CLOSE that Run sends after a failed frame does not pass here and
        // leaves the value unwritten.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            WriteRegistryDword("SafeMode", "SuccessfulCompletion", 1);
        break;
    case WM_CLOSE: OnClose(hWnd); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: break;
    }
    return CAppFramework::WindowProc(hWnd, uMsg, wParam, lParam);
}
