// The thread's message queue and the delivery of messages to windows.
//
// Offers: sending a message (the window's procedure, or a dialog's given
// in DialogProc.h, runs at once, on the main thread) and posting one (queued, from any thread, delivered by the
// loop); peeking and waiting for messages, which also lets Qt deliver its
// own events, turned into window messages by the windows themselves; the
// quit message; the default window procedure for the messages the program
// leaves to the platform (the close command closes, closing destroys).
// Does not offer: messages to other threads, accelerator tables, message
// filters, dialog-message routing (dialogs run as Qt dialogs).
#pragma once

#include "platform/win/WindowMessages.h"

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

BOOL PeekMessage(MSG* pMsg, HWND hWnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Waits for a message; FALSE for WM_QUIT.
BOOL GetMessage(MSG* pMsg, HWND hWnd, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG* pMsg);
LRESULT DispatchMessage(const MSG* pMsg);
BOOL WaitMessage();
void PostQuitMessage(int exitCode);
LRESULT DefWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

namespace platform {

// The program's components send with the names SendMessage and PostMessage
// of the application's message service, which lands here.
LRESULT SendWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
// FALSE when there is no such window.
BOOL PostWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
// As WaitMessage, but waits no longer than the given time.
void WaitMessageFor(DWORD milliseconds);
// Drops every queued message (tests).
void ClearMessageQueue();

} // namespace platform
