// The device-object lifecycle of every scene object, and the shared device
// objects that live and die with it.
#include "scene/GameObject.h"

ID3DXEffect* CGameObject::s_pLightsEffect = nullptr;
ID3DXEffect* CGameObject::s_pNightVisionEffect = nullptr;
ID3DXEffect* CGameObject::s_pParticleEffect = nullptr;
ID3DXEffect* CGameObject::s_pMeshEffect = nullptr;
IDirect3DVertexDeclaration9* CGameObject::s_pVertexDeclaration = nullptr;

void CGameObject::InitAllDeviceObjects(IDirect3DDevice9* pDevice)
{
    s_pDevice = pDevice;
    for (CGameObject* p = s_pHead; p; p = p->m_pNext)
        p->InitDeviceObjects(pDevice);
}

void CGameObject::RestoreAllDeviceObjects(IDirect3DDevice9* pDevice)
{
    s_pDevice = pDevice;
    for (CGameObject* p = s_pHead; p; p = p->m_pNext)
        p->RestoreDeviceObjects(pDevice);
}

void CGameObject::InvalidateAllDeviceObjects()
{
    for (CGameObject* p = s_pHead; p; p = p->m_pNext)
        p->InvalidateDeviceObjects();
}

void CGameObject::DeleteAllDeviceObjects()
{
    // An object may go with its device objects.
    CGameObject* p = s_pHead;
    while (p) {
        CGameObject* pNext = p->m_pNext;
        p->DeleteDeviceObjects();
        p = pNext;
    }
    // The device goes next; objects made after this must not reach it.
    s_pDevice = nullptr;
}
