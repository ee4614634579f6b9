/*
 * Keeps one process-wide, first-in first-out queue that any thread may post to, and hands its
 * messages to window or dialog procedures. Peeking and getting let Qt run first, then take the
 * oldest message that fits the filter; dispatching calls the procedure directly, as sending does
 * without the queue. Waiting has two forms: the main thread sleeps inside Qt's event loop when an
 * application exists, other callers sleep on the condition variable. A post therefore wakes both.
 */
#include "platform/win/MessageQueue.h"

#include "platform/win/DialogProc.h"
#include "platform/win/MainThread.h"
#include "platform/win/Windows.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace platform {
namespace {

struct Queue {
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<MSG> messages;
};

Queue& TheQueue()
{
    static Queue queue;
    return queue;
}

bool HasQueuedMessage()
{
    std::lock_guard lock(TheQueue().mutex);
    return !TheQueue().messages.empty();
}

bool Matches(const MSG& msg, HWND hWnd, UINT filterMin, UINT filterMax)
{
    // A window filter also passes over messages without a window, WM_QUIT among them.
    if (hWnd && msg.hwnd != hWnd)
        return false;
    if (filterMin == 0 && filterMax == 0)
        return true;
    // Both ends are included; a minimum of 5 with a maximum of 0 matches nothing.
    return msg.message >= filterMin && msg.message <= filterMax;
}

// Messages that do not match keep their place and order. A null pMsg only tests for a match, or
// discards it when removing.
bool Take(MSG* pMsg, HWND hWnd, UINT filterMin, UINT filterMax, bool remove)
{
    std::lock_guard lock(TheQueue().mutex);
    auto& messages = TheQueue().messages;
    for (auto it = messages.begin(); it != messages.end(); ++it) {
        if (!Matches(*it, hWnd, filterMin, filterMax))
            continue;
        if (pMsg)
            *pMsg = *it;
        if (remove)
            messages.erase(it);
        // Returning at once matters: the erase has invalidated the iterator.
        return true;
    }
    return false;
}

void Push(const MSG& msg)
{
    {
        std::lock_guard lock(TheQueue().mutex);
        TheQueue().messages.push_back(msg);
    }
    // Wakes every waiter, as one may filter out what another wants.
    TheQueue().posted.notify_all();
    // A loop waiting inside Qt wakes up for it.
    if (QCoreApplication* app = QCoreApplication::instance())
        if (auto* dispatcher = QAbstractEventDispatcher::instance(app->thread()))
            dispatcher->wakeUp();
}

void PumpQt(bool wait)
{
    // Does nothing off the main thread or without an application, so callers need another way to
    // wait there.
    if (!QCoreApplication::instance() || !IsMainThread())
        return;
    // Comes first because processEvents may sleep when waiting.
    RunPostedWork();
    QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
}

} // namespace

LRESULT SendWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // A window's procedure wins over a dialog's. With neither the result is 0, which a procedure
    // may also return.
    WNDPROC proc = FindWindowProc(hWnd);
    if (!proc)
        proc = FindDialogProc(hWnd);
    return proc ? proc(hWnd, uMsg, wParam, lParam) : 0;
}

BOOL PostWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // A dialog with a procedure takes posted messages too, such as the
    // command its pop-up menu chose.
    if (hWnd && !IsWindow(hWnd) && !FindDialogProc(hWnd))
        return FALSE;
    Push(MSG{hWnd, uMsg, wParam, lParam, 0, POINT{0, 0}});
    return TRUE;
}

// May return early without a message, since any Qt event ends the main thread's wait; callers look
// at the queue again.
void WaitMessageFor(DWORD milliseconds)
{
    if (HasQueuedMessage())
        return;
    if (!QCoreApplication::instance() || !IsMainThread()) {
        std::unique_lock lock(TheQueue().mutex);
        // The predicate is checked before sleeping, so a message posted since the first look is
        // not slept through.
        TheQueue().posted.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                   [] { return !TheQueue().messages.empty(); });
        return;
    }
    // The timer is an event like any other: the wait ends at the latest
    // when it fires, and stopping it on the way out leaves nothing behind.
    // A message posted since the look above has woken the dispatcher, which
    // then does not sleep.
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(int(milliseconds));
    PumpQt(true);
}

void ClearMessageQueue()
{
    std::lock_guard lock(TheQueue().mutex);
    TheQueue().messages.clear();
}

} // namespace platform

BOOL PeekMessage(MSG* pMsg, HWND hWnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    // Lets Qt events become window messages before the queue is searched.
    platform::PumpQt(false);
    return platform::Take(pMsg, hWnd, filterMin, filterMax, removeFlags & PM_REMOVE) ? TRUE : FALSE;
}

// pMsg must not be null, as the result is read from it. WM_QUIT is removed like any other message,
// so a further call waits again.
BOOL GetMessage(MSG* pMsg, HWND hWnd, UINT filterMin, UINT filterMax)
{
    platform::PumpQt(false);
    while (!platform::Take(pMsg, hWnd, filterMin, filterMax, true)) {
        if (QCoreApplication::instance() && platform::IsMainThread()) {
            platform::PumpQt(true);
            continue;
        }
        std::unique_lock lock(platform::TheQueue().mutex);
        // The wait gives up the mutex while asleep, and the lock ends with this pass, before Take
        // locks again.
        platform::TheQueue().posted.wait(lock, [] { return !platform::TheQueue().messages.empty(); });
    }
    return pMsg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL WaitMessage()
{
    if (!platform::HasQueuedMessage())
        platform::PumpQt(true);
    return TRUE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessage(const MSG* pMsg)
{
    // Messages without a window stop here; only the loop that fetched them can act on them.
    if (!pMsg || !pMsg->hwnd)
        return 0;
    return platform::SendWindowMessage(pMsg->hwnd, pMsg->message, pMsg->wParam, pMsg->lParam);
}

void PostQuitMessage(int exitCode)
{
    // Joins the back of the queue, so messages posted earlier come out first in an unfiltered
    // loop. The exit code travels in wParam.
    platform::Push(MSG{nullptr, WM_QUIT, WPARAM(exitCode), 0, 0, POINT{0, 0}});
}

LRESULT DefWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM)
{
    switch (uMsg) {
    case WM_SYSCOMMAND:
        // The low four bits of a system command are not part of its code, hence the mask. WM_CLOSE
        // goes through the window's own procedure, which can keep the window open by not passing
        // it on to here.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            platform::SendWindowMessage(hWnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_CLOSE: DestroyWindow(hWnd); return 0;
    default: return 0;
    }
}
