// The device-object lifecycle of every scene object, and the shared device
// objects that live and die with it: the four shared effects and the
// position-normal-texture vertex declaration.
#include "scene/objects/GameObject.h"

#include "app/log/Log.h"
#include "platform/gfx/effects/D3DXEffectFunctions.h"

ID3DXEffect* CGameObject::s_pLightsEffect = nullptr;
ID3DXEffect* CGameObject::s_pNightVisionEffect = nullptr;
ID3DXEffect* CGameObject::s_pParticleEffect = nullptr;
ID3DXEffect* CGameObject::s_pMeshEffect = nullptr;
IDirect3DVertexDeclaration9* CGameObject::s_pVertexDeclaration = nullptr;

namespace {

// Resource numbers of the shared effects, in the order they are made.
constexpr int kLightsResource = 981;
constexpr int kNightVisionResource = 960;
constexpr int kParticleResource = 961;
constexpr int kMeshResource = 962;

template <class T>
void ReleaseAndClear(T*& pObject)
{
    if (pObject)
        pObject->Release();
    pObject = nullptr;
}

bool HasShaderModel11(IDirect3DDevice9* pDevice)
{
    D3DCAPS9 caps{};
    pDevice->GetDeviceCaps(&caps);
    return caps.VertexShaderVersion >= D3DVS_VERSION(1, 1) && caps.PixelShaderVersion >= D3DPS_VERSION(1, 1);
}

void CreateEffect(IDirect3DDevice9* pDevice, ID3DXEffect*& pEffect, int nResource, const char* pszFailure)
{
    if (pEffect)
        return;
    ID3DXEffect* pMade = nullptr;
    const HRESULT hr = D3DXCreateEffectFromResourceA(pDevice, nullptr, MAKEINTRESOURCEA(nResource), nullptr,
                                                     nullptr, D3DXSHADER_DEBUG, nullptr, &pMade, nullptr);
    if (FAILED(hr)) {
        ReleaseAndClear(pMade);
        LogPrint(pszFailure, false);
        return;
    }
    pEffect = pMade;
}

} // namespace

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
    if (!pDevice)
        return;
    CreateSharedEffects(pDevice);
    CreateVertexDeclaration(pDevice);
}

void CGameObject::CreateSharedEffects(IDirect3DDevice9* pDevice)
{
    // The effects' programs need both shader stages; without them every
    // user draws its fixed-function way.
    if (!HasShaderModel11(pDevice)) {
        LogPrint("FAILURE: Night vision and particle FX. Vertex and/or pixel shaders not supported.", false);
        return;
    }
    CreateEffect(pDevice, s_pLightsEffect, kLightsResource, "FAILURE: Lights FX file from resource.");
    CreateEffect(pDevice, s_pNightVisionEffect, kNightVisionResource,
                 "FAILURE: Night Vision FX file from resource.");
    CreateEffect(pDevice, s_pParticleEffect, kParticleResource, "FAILURE: Particle FX file from resource.");
    CreateEffect(pDevice, s_pMeshEffect, kMeshResource, "FAILURE: Mesh FX file from resource.");
}

void CGameObject::CreateVertexDeclaration(IDirect3DDevice9* pDevice)
{
    if (s_pVertexDeclaration)
        return;
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
        {0, 24, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END(),
    };
    IDirect3DVertexDeclaration9* pMade = nullptr;
    if (FAILED(pDevice->CreateVertexDeclaration(elements, &pMade))) {
        ReleaseAndClear(pMade);
        LogPrint("FAILURE: CGameObject::RestoreAllDeviceObjects...create vertex declaration().", false);
        return;
    }
    s_pVertexDeclaration = pMade;
}

void CGameObject::ReleaseSharedDeviceObjects()
{
    ReleaseAndClear(s_pLightsEffect);
    ReleaseAndClear(s_pNightVisionEffect);
    ReleaseAndClear(s_pParticleEffect);
    ReleaseAndClear(s_pMeshEffect);
    ReleaseAndClear(s_pVertexDeclaration);
}

void CGameObject::InvalidateAllDeviceObjects()
{
    for (CGameObject* p = s_pHead; p; p = p->m_pNext)
        p->InvalidateDeviceObjects();
    ReleaseSharedDeviceObjects();
}

void CGameObject::DeleteAllDeviceObjects()
{
    // An object may go with its device objects, or take another with it (a
    // camera its pivot marker): the walk borrows the update pass's cursor,
    // which every destructor moves on, and gives it back.
    CGameObject* const pUpdateNext = s_pFrameMoveNext;
    CGameObject* p = s_pHead;
    while (p) {
        s_pFrameMoveNext = p->m_pNext;
        p->DeleteDeviceObjects();
        p = s_pFrameMoveNext;
    }
    s_pFrameMoveNext = pUpdateNext;
    ReleaseSharedDeviceObjects();
    // The device goes next; objects made after this must not reach it.
    s_pDevice = nullptr;
}
