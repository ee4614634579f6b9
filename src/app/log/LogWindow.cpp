#include "app/log/LogWindow.h"

#include "app/log/ConsoleWidget.h"
#include "app/log/Log.h"
#include "app/services/Timer.h"
#include "app/windows/ClearOfReadouts.h"
#include "platform/win/FramePlace.h"
#include "platform/win/Window.h"
#include "scene/objects/GameObject.h"

#include <QApplication>

#include <atomic>

namespace {

constexpr int kDefaultWidth = 400;
constexpr int kDefaultHeight = 300;

// The console's client area at the top right of its parent's, in the racing
// game moved left past what the main view shows there (the standings reach
// up to it on a small screen), its frame taken to be like the parent's.
RECT AtTopRightOf(HWND hParent, int nWidth, int nHeight)
{
    RECT parent{};
    platform::GetClientScreenRect(hParent, &parent);
    const QMargins border = platform::FrameAround(platform::WidgetFromHandle(hParent));
    const QPoint frame(int(parent.right) - nWidth - border.left(), int(parent.top) - border.top());
    const QPoint clear = readouts::ClearOfMainView(frame, QSize(nWidth, nHeight).grownBy(border));
    const int left = int(parent.right) - nWidth + clear.x() - frame.x();
    const int top = int(parent.top) + clear.y() - frame.y();
    return RECT{left, top, left + nWidth, top + nHeight};
}

// Other threads ask whether to queue an update.
std::atomic<bool> g_bOpen{false};

} // namespace

CConsoleWidget* CLogWindow::s_pWidget = nullptr;
HWND CLogWindow::s_hParent = nullptr;
bool CLogWindow::s_bHasLastCommand = false;
std::string CLogWindow::s_strLastCommand;
bool CLogWindow::s_bHasRememberedRect = false;
RECT CLogWindow::s_rcRemembered{};
bool CLogWindow::s_bScrollPaused = false;
CONSOLECOMMANDHANDLER CLogWindow::s_pCommandHandler = nullptr;

void CLogWindow::Create(HWND hParent)
{
    if (s_pWidget || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (!hParent)
        hParent = CGameObject::GetMainWindow();
    if (!hParent)
        return;
    s_hParent = hParent;
    s_bScrollPaused = false;
    {
        std::lock_guard lock(CLog::GetMutex());
        CLog::SetFirstVisibleLine(-1);
    }
    RECT rect = s_rcRemembered;
    // Its own size whatever has been logged: a long line scrolls sideways
    // in the list rather than widening the console over the view.
    if (!s_bHasRememberedRect)
        rect = AtTopRightOf(hParent, kDefaultWidth, kDefaultHeight);
    s_pWidget = new CConsoleWidget(platform::WidgetFromHandle(hParent), rect);
    g_bOpen = true;
    OnLogChanged();
}

bool CLogWindow::IsOpen() { return g_bOpen; }

void CLogWindow::Destroy() { delete s_pWidget; }

HWND CLogWindow::GetHandle() { return platform::HandleFromWidget(s_pWidget); }

HWND CLogWindow::GetParent() { return s_pWidget ? s_hParent : nullptr; }

void CLogWindow::OnLogChanged()
{
    if (!s_pWidget)
        return;
    std::lock_guard lock(CLog::GetMutex());
    s_pWidget->Refresh(CLog::GetCount() > 0);
}

void CLogWindow::ClearFromConsole()
{
    ClearLog();
    if (QWidget* parent = platform::WidgetFromHandle(s_hParent)) {
        parent->activateWindow();
        parent->setFocus();
    }
    if (s_pWidget)
        s_pWidget->Refresh(false);
}

void CLogWindow::SetCommandHandler(CONSOLECOMMANDHANDLER pHandler) { s_pCommandHandler = pHandler; }

void CLogWindow::RunCommand(const std::string& command)
{
    LogPrint(("> " + command).c_str());
    if (s_pCommandHandler)
        s_pCommandHandler(command.c_str());
}

void CLogWindow::SetLastCommand(const std::string& command)
{
    s_strLastCommand = command;
    s_bHasLastCommand = true;
}

void CLogWindow::PauseForScrolling(bool bPause)
{
    if (bPause == s_bScrollPaused)
        return;
    s_bScrollPaused = bPause;
    if (bPause)
        CTimer::StopMaster();
    else
        CTimer::StartMaster();
}

void CLogWindow::OnWindowDestroyed(const RECT& rect)
{
    s_strLastCommand.clear();
    s_bHasLastCommand = false;
    s_rcRemembered = rect;
    s_bHasRememberedRect = true;
    PauseForScrolling(false);
    s_pWidget = nullptr;
    s_hParent = nullptr;
    g_bOpen = false;
}
