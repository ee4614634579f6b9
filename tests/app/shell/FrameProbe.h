// An application frame that counts what the frame asks of it, on the null
// device; shared by the frame's tests.
#pragma once

#include "app/log/Log.h"
#include "app/log/LogLine.h"
#include "app/shell/AppFramework.h"

#include <string>
#include <vector>

namespace frametest {

// Each callback override only counts its call and reports success, except the restore, whose
// result a test can choose. Tests read the counters directly.
class CFrameProbe : public CAppFramework {
public:
    // The default bounds measure 640 by 480 (690 - 50 and 540 - 60), the size the tests look for
    // in the log.
    explicit CFrameProbe(RECT bounds = RECT{50, 60, 690, 540}) { m_rcWindowBounds = bounds; }

    HRESULT InitDeviceObjects() override { ++inits; return S_OK; }
    HRESULT RestoreDeviceObjects() override { ++restores; return restoreResult; }
    HRESULT InvalidateDeviceObjects() override { ++invalidates; return S_OK; }
    HRESULT DeleteDeviceObjects() override { ++deletes; return S_OK; }
    HRESULT FrameMove() override { ++frameMoves; return S_OK; }
    HRESULT Render() override { ++renders; return S_OK; }
    HRESULT Cleanup() override { ++cleanups; return S_OK; }

    // The device creation of Create, without a window.
    HRESULT CreateDeviceOnly()
    {
        m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
        FillPresentParameters();
        HRESULT hr = InitializeDevice();
        // The timer and the ready flag are set only on success, so a test must check the result
        // before it renders frames.
        if (SUCCEEDED(hr)) {
            m_pTimer = new CTimer();
            m_bReady = true;
        }
        return hr;
    }

    int inits = 0, restores = 0, invalidates = 0, deletes = 0;
    int frameMoves = 0, renders = 0, cleanups = 0;
    HRESULT restoreResult = S_OK;
};

inline std::vector<std::string> LogLines()
{
    // Held for the whole walk from oldest to newest; the texts are copied, so the result stays
    // valid after the lock is gone.
    std::lock_guard lock(CLog::GetMutex());
    std::vector<std::string> lines;
    for (CLogLine* line = CLog::GetOldest(); line; line = line->m_pNewer)
        lines.push_back(line->m_strText);
    return lines;
}

// Counts lines equal to the whole text; a line that merely contains it does not count.
inline int CountLines(const std::string& text)
{
    int count = 0;
    for (const std::string& line : LogLines())
        count += line == text;
    return count;
}

} // namespace frametest
