// Sending and posting application messages to a window: components talk to
// the main window through these, by the program's message numbers. Sent
// messages run the window's procedure at once; posted ones wait in the
// queue for the message loop. Tests can switch on a record of everything
// said, in order.
#pragma once

#include "platform/win/WinTypes.h"

#include <vector>

struct AppMessage {
    HWND hWnd;
    UINT uMsg;
    WPARAM wParam;
    LPARAM lParam;
    bool bPosted;
};

class CMessageService {
public:
    static LRESULT Send(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    static BOOL Post(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    // Off by default: a running program would keep every message it sends.
    static void SetRecording(bool bRecord) { s_bRecording = bRecord; }
    static const std::vector<AppMessage>& GetRecorded() { return s_recorded; }
    static void ClearRecorded() { s_recorded.clear(); }

private:
    static bool s_bRecording;
    static std::vector<AppMessage> s_recorded;
};

// The names components call.
inline LRESULT SendMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return CMessageService::Send(hWnd, uMsg, wParam, lParam);
}

inline BOOL PostMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return CMessageService::Post(hWnd, uMsg, wParam, lParam);
}
