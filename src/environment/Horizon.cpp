#include "environment/Horizon.h"

#include "app/Log.h"
#include "platform/win/MessageBox.h"

CHorizon* CHorizon::s_pHorizon = nullptr;

CHorizon::CHorizon(int nSkyBitmap) : CGameObject(0xFFFFFFFF), m_nSkyBitmap(nSkyBitmap)
{
    if (s_pHorizon) {
        // The first one stays the horizon; this one draws nothing.
        MessageBox(nullptr, "Attempt to create multiple CHorizon objects", "CHorizon::CHorizon()",
                   MB_ICONERROR | MB_OK);
        return;
    }
    s_pHorizon = this;
}

CHorizon::~CHorizon()
{
    if (s_pHorizon == this)
        s_pHorizon = nullptr;
}

void CHorizon::RenderHorizon()
{
    IDirect3DDevice9* pDevice = CGameObject::GetDevice();
    if (!s_pHorizon || !pDevice)
        return;
    pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, kPlainSkyColor, 1.0f, 0);
}

int CHorizon::GetSkyBitmap() { return s_pHorizon ? s_pHorizon->m_nSkyBitmap : 0; }

void CHorizon::SetSkyBitmap(int nSkyBitmap)
{
    if (!s_pHorizon)
        return;
    s_pHorizon->m_nSkyBitmap = nSkyBitmap;
    // The sky textures follow the picture once the dome draws them.
    if (IDirect3DDevice9* pDevice = CGameObject::GetDevice())
        s_pHorizon->RestoreDeviceObjects(pDevice);
}
