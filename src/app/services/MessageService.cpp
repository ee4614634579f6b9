/*
 * Passes messages on to the platform and, while recording is on, notes them in one shared list.
 */
#include "app/services/MessageService.h"

#include "platform/win/MessageQueue.h"

bool CMessageService::s_bRecording = false;
std::vector<AppMessage> CMessageService::s_recorded;

LRESULT CMessageService::Send(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Noted before sending, so messages the window's procedure sends in turn follow it in the
    // record.
    if (s_bRecording)
        s_recorded.push_back({hWnd, uMsg, wParam, lParam, false});
    return platform::SendWindowMessage(hWnd, uMsg, wParam, lParam);
}

BOOL CMessageService::Post(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Refused before the record, unlike in Send.
    if (!hWnd)
        return FALSE;
    if (s_bRecording)
        s_recorded.push_back({hWnd, uMsg, wParam, lParam, true});
    return platform::PostWindowMessage(hWnd, uMsg, wParam, lParam);
}
