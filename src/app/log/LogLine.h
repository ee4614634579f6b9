// One line of the log, linked to its older and newer neighbours.
#pragma once

#include "platform/win/WinTypes.h"

#include <string>

class CLogLine {
public:
    static constexpr DWORD kShowOnScreen = 0x1;

    CLogLine(const char* pszText, bool bShowOnScreen, DWORD dwTick)
        : m_dwFlags(bShowOnScreen ? kShowOnScreen : 0), m_dwTick(dwTick), m_strText(pszText ? pszText : "")
    {
    }

    CLogLine* m_pOlder = nullptr;
    CLogLine* m_pNewer = nullptr;
    DWORD m_dwFlags;
    // GetTickCount when the line was made.
    DWORD m_dwTick;
    std::string m_strText;
};
