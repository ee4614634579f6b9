// The per-frame passes over every scene object: update, render with the
// transparent queue, deletion, saving and archiving.
#include "scene/objects/GameObject.h"

#include "environment/ShadowVolume.h"
#include "scene/objects/RenderAllOverBackground.h"

#include <algorithm>
#include <utility>
#include <vector>

IDirect3DDevice9* CGameObject::s_pDevice = nullptr;
CGameObject::TransparentEntry* CGameObject::s_pTransparentQueue = nullptr;
int CGameObject::s_nTransparentCount = 0;
int CGameObject::s_nTransparentCapacity = 0;

void CGameObject::FrameMoveAll(float fTime, float fElapsedTime, float fTimeRate)
{
    SetSimulationTime(fTime, fElapsedTime, fTimeRate);
    // The cursor lives in the class so that a destructor can move it past the
    // object it names: an object may delete itself or any other one here.
    CGameObject* pObject = s_pHead;
    while (pObject) {
        s_pFrameMoveNext = pObject->m_pNext;
        pObject->FrameMove();
        pObject = s_pFrameMoveNext;
    }
    s_pFrameMoveNext = nullptr;
}

namespace {

// Set by RenderAllOverBackground for the pass it runs.
void (*s_pfnBackground)() = nullptr;

} // namespace

void RenderAllOverBackground(IDirect3DDevice9* pDevice, void (*pfnBackground)())
{
    s_pfnBackground = pfnBackground;
    CGameObject::RenderAll(pDevice);
    s_pfnBackground = nullptr;
}

void CGameObject::RenderAll(IDirect3DDevice9* pDevice)
{
    s_pDevice = pDevice;
    // Room for every object that exists now; objects made during the pass
    // find the queue full.
    s_nTransparentCapacity = s_nObjectCount;
    s_nTransparentCount = 0;
    s_pTransparentQueue = new TransparentEntry[std::max(s_nTransparentCapacity, 1)];

    RenderOpaquePass(pDevice);
    if (s_bShowShadows)
        CShadowVolume::RenderAll(pDevice);
    RenderTransparentQueue(pDevice);

    delete[] s_pTransparentQueue;
    s_pTransparentQueue = nullptr;
    s_nTransparentCount = s_nTransparentCapacity = 0;
}

void CGameObject::RenderOpaquePass(IDirect3DDevice9* pDevice)
{
    std::vector<std::pair<float, CGameObject*>> nearestFirst;
    std::vector<CGameObject*> inListOrder;
    nearestFirst.reserve(std::size_t(s_nObjectCount));
    for (CGameObject* p = s_pHead; p; p = p->m_pNext) {
        float fDistance = 0;
        if (p->GetOpaqueDrawDistance(&fDistance))
            nearestFirst.emplace_back(fDistance, p);
        else
            inListOrder.push_back(p);
    }
    CGameObject* pLastListed = s_pTail;
    std::stable_sort(nearestFirst.begin(), nearestFirst.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : nearestFirst)
        entry.second->Render(pDevice);
    // Everything drawn so far is opaque: nothing of it blends with what
    // lies behind, so the background may come now, only where nothing
    // covers it. The objects after it may blend with it.
    if (s_pfnBackground)
        s_pfnBackground();
    for (CGameObject* p : inListOrder)
        p->Render(pDevice);
    // Objects made while drawing (a vehicle's exhaust) join the list at its
    // tail and draw in this pass too.
    for (CGameObject* p = pLastListed ? pLastListed->m_pNext : s_pHead; p; p = p->m_pNext)
        p->Render(pDevice);
}

void CGameObject::RenderTransparentQueue(IDirect3DDevice9* pDevice)
{
    TransparentEntry* pBegin = s_pTransparentQueue;
    TransparentEntry* pEnd = s_pTransparentQueue + s_nTransparentCount;
    // Far to near, so that nearer surfaces blend over farther ones.
    std::sort(pBegin, pEnd, [](const TransparentEntry& a, const TransparentEntry& b) {
        return a.fDistance > b.fDistance;
    });
    for (TransparentEntry* p = pBegin; p != pEnd; ++p)
        p->pObject->RenderTransparent(pDevice);
}

void CGameObject::QueueTransparent(float fDistance)
{
    if (!s_pTransparentQueue || s_nTransparentCount >= s_nTransparentCapacity)
        return;
    s_pTransparentQueue[s_nTransparentCount++] = {this, fDistance};
}

void CGameObject::DeleteAll()
{
    // Each destructor unlinks its object, and may take children with it.
    while (s_pHead)
        delete s_pHead;
}

void CGameObject::SaveAll(CXmlDocument* pDoc, XMLNODE parent)
{
    for (CGameObject* p = s_pHead; p; p = p->m_pNext)
        p->SaveToFile(pDoc, parent);
}

void CGameObject::ArchiveAll(int force)
{
    for (CGameObject* p = s_pHead; p; p = p->m_pNext)
        p->Archive(force);
}
