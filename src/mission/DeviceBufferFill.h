// Filling a device buffer once it is made, for the scenario objects that
// build their geometry themselves: a failure shows a message box under
// the object's caption and hands the device's result back.
#pragma once

#include "platform/win/MessageBox.h"

// Shows pszText under pszCaption and returns hr.
inline HRESULT ReportDeviceFailure(const char* pszCaption, const char* pszText, HRESULT hr)
{
    MessageBox(nullptr, pszText, pszCaption, MB_OK | MB_ICONERROR);
    return hr;
}

// Locks the whole buffer, lets fill write it and unlocks it.
template <typename Buffer, typename Fill>
HRESULT FillLockedBuffer(Buffer* pBuffer, const char* pszCaption, const char* pszLockText, Fill fill)
{
    void* pData = nullptr;
    const HRESULT hr = pBuffer->Lock(0, 0, &pData, 0);
    if (FAILED(hr))
        return ReportDeviceFailure(pszCaption, pszLockText, hr);
    fill(pData);
    pBuffer->Unlock();
    return S_OK;
}
