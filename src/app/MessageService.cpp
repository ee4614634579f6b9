/*
 * Appends sent and posted messages to one list, marked by which call made them.
 */
#include "app/MessageService.h"

std::vector<AppMessage> CMessageService::s_recorded;

LRESULT CMessageService::Send(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    s_recorded.push_back({hWnd, uMsg, wParam, lParam, false});
    return 0;
}

BOOL CMessageService::Post(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Send records a null window; Post refuses it.
    if (!hWnd)
        return FALSE;
    s_recorded.push_back({hWnd, uMsg, wParam, lParam, true});
    return TRUE;
}
