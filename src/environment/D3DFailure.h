// Logs a failed Direct3D call, with a message box, and hands its result back.
#pragma once

#include "app/log/Log.h"

inline HRESULT LogD3DFailure(HRESULT hr, const char* pszContext)
{
    LogD3DError(hr, pszContext, true);
    return hr;
}
