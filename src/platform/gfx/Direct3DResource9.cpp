/*
 * Enters each object in its device's list on construction and takes it out on destruction, both
 * skipped when there is no device.
 */
#include "platform/gfx/Direct3DResource9.h"

#include "platform/gfx/Direct3DDevice9.h"

IDirect3DResource9::IDirect3DResource9(IDirect3DDevice9* device, D3DPOOL pool)
    : m_device(device), m_pool(pool)
{
    if (m_device)
        m_device->TrackResource(this);
}

IDirect3DResource9::~IDirect3DResource9()
{
    if (m_device)
        m_device->ForgetResource(this);
}

HRESULT IDirect3DResource9::GetDevice(IDirect3DDevice9** device)
{
    if (!device)
        return D3DERR_INVALIDCALL;
    *device = m_device;
    // A detached object gives null and an error; otherwise the caller must release the device.
    if (!m_device)
        return D3DERR_INVALIDCALL;
    m_device->AddRef();
    return D3D_OK;
}
