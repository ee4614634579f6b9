// The key messages that reach the main window's accelerators, counted and
// kept from them: what would have run is no part of the tests that use it.
#pragma once

#include "platform/win/Accelerators.h"

#include <vector>

namespace dialogopening {

class MainWindowKeys {
public:
    explicit MainWindowKeys(HWND hMain)
    {
        platform::SetKeyMessageFilter([this, hMain](MSG* pMsg) {
            if (pMsg->hwnd != hMain || pMsg->message == WM_KEYUP)
                return false;
            m_reached.push_back(pMsg->wParam);
            return true;
        });
    }
    ~MainWindowKeys() { platform::SetKeyMessageFilter(nullptr); }
    MainWindowKeys(const MainWindowKeys&) = delete;
    MainWindowKeys& operator=(const MainWindowKeys&) = delete;
    const std::vector<WPARAM>& Reached() const { return m_reached; }
    void Clear() { m_reached.clear(); }

private:
    std::vector<WPARAM> m_reached;
};

} // namespace dialogopening
