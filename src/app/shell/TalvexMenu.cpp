// The command menu and the accelerators: loading them, greying and ticking
// a pop-up as it opens, opening the menu at a right click, and translating
// keys in the main window.
#include "app/shell/Talvex.h"

#include "aircraft/Flight.h"
#include "app/log/LogWindow.h"
#include "app/services/EditOptions.h"
#include "app/shell/CommandIds.h"
#include "platform/input/VirtualKeys.h"
#include "resources/CommandMenu.h"

void CTalvex::LoadCommandResources()
{
    RegisterCommandMenuResources();
    m_hCommandMenu = LoadMenu(nullptr, cmd::kMenuResource);
    m_hAccelerators = LoadAccelerators(nullptr, cmd::kAcceleratorResource);
    // Qt hands key messages to the window inside the loop's pump; the
    // accelerators see them there first.
    platform::SetKeyMessageFilter([this](MSG* pMsg) { return TranslateAccelerators(pMsg); });
}

void CTalvex::OnInitMenuPopup(HMENU hMenu, UINT, BOOL bSystemMenu)
{
    if (bSystemMenu)
        return;
    const int count = GetMenuItemCount(hMenu);
    for (int i = 0; i < count; ++i) {
        const UINT id = GetMenuItemID(hMenu, i);
        // Pop-ups and separators have no command of their own.
        if (id == 0 || id == UINT(-1))
            continue;
        const int state = GetCommandState(int(id));
        EnableMenuItem(hMenu, id, MF_BYCOMMAND | ((state & kCommandEnabled) ? MF_ENABLED : MF_GRAYED));
        CheckMenuItem(hMenu, id, MF_BYCOMMAND | ((state & kCommandTicked) ? MF_CHECKED : MF_UNCHECKED));
    }
}

void CTalvex::OpenCommandMenu(POINT ptClient)
{
    if (m_bFullScreen || CFlight::GetFlightManagerPage() || CFlight::GetAnalyzeMissionDialog())
        return;
    HMENU popup = GetSubMenu(m_hCommandMenu, 0);
    if (!popup)
        return;
    POINT screen = ptClient;
    ClientToScreen(m_hWnd, &screen);
    TrackPopupMenu(popup, TPM_VERTICAL, screen.x, screen.y, 0, m_hWnd, nullptr);
}

bool CTalvex::TranslateAccelerators(MSG* pMsg)
{
    // Keys typed into the controls dialog must not run commands.
    if (m_bAcceleratorsOff || !m_hWnd || pMsg->hwnd != m_hWnd)
        return false;
    // The console is opened to read the log while the user works on, and
    // the view keeps the keys: Escape closes it while it is open, also once
    // a click on the view took the keys back, rather than ending the
    // program with the console still open.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && CLogWindow::IsOpen()) {
        CLogWindow::Destroy();
        return true;
    }
    return TranslateAccelerator(m_hWnd, m_hAccelerators, pMsg) != 0;
}
