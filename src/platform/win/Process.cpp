/*
 * Ends the process, and keeps two settings in atomics so that threads can share them without a
 * lock.
 */
#include "platform/win/Process.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<DWORD> g_executionState{ES_CONTINUOUS};
std::atomic<BOOL> g_screenSaverActive{TRUE};

} // namespace

void ExitProcess(UINT exitCode)
{
    // _Exit runs no static destructors or atexit handlers, so buffered output is written out
    // first.
    std::fflush(nullptr);
    std::_Exit(int(exitCode));
}

// Stores and fetches in one step; the first call returns ES_CONTINUOUS.
DWORD SetThreadExecutionState(DWORD flags) { return g_executionState.exchange(flags); }

BOOL SystemParametersInfo(UINT action, UINT uiParam, void* pvParam, UINT)
{
    switch (action) {
    case SPI_SETSCREENSAVEACTIVE: g_screenSaverActive = uiParam ? TRUE : FALSE; return TRUE;
    case SPI_GETSCREENSAVEACTIVE:
        if (!pvParam)
            return FALSE;
        *static_cast<BOOL*>(pvParam) = g_screenSaverActive;
        return TRUE;
    default: return FALSE;
    }
}
