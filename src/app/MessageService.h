// Sending and posting application messages to a window. Until the main
// window brings its message bus, every message is recorded here in the order
// it was sent, so components can already talk to the application and tests
// can see what they said.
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

    static const std::vector<AppMessage>& GetRecorded() { return s_recorded; }
    static void ClearRecorded() { s_recorded.clear(); }

private:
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
