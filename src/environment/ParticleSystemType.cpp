/*
 * Keeps the particle type records in a doubly linked list that they join at the end when
 * constructed and leave when destroyed, giving back their texture and vertex buffer.
 */
#include "environment/ParticleSystemType.h"

#include "scene/render/TextureCache.h"

#include <cstdio>
#include <strings.h>

CParticleSystemType* CParticleSystemType::s_pHead = nullptr;
CParticleSystemType* CParticleSystemType::s_pTail = nullptr;

CParticleSystemType::CParticleSystemType()
{
    m_pPrev = s_pTail;
    (s_pTail ? s_pTail->m_pNext : s_pHead) = this;
    s_pTail = this;
}

CParticleSystemType::~CParticleSystemType()
{
    ReleaseDeviceObjects();
    (m_pPrev ? m_pPrev->m_pNext : s_pHead) = m_pNext;
    (m_pNext ? m_pNext->m_pPrev : s_pTail) = m_pPrev;
}

// Ignores case and returns the oldest record if several share a name.
CParticleSystemType* CParticleSystemType::FindByName(const char* pszName)
{
    if (!pszName)
        return nullptr;
    for (CParticleSystemType* p = s_pHead; p; p = p->m_pNext)
        if (strcasecmp(p->name, pszName) == 0)
            return p;
    return nullptr;
}

int CParticleSystemType::GetCount()
{
    int n = 0;
    for (CParticleSystemType* p = s_pHead; p; p = p->m_pNext)
        ++n;
    return n;
}

void CParticleSystemType::SetName(const char* pszName)
{
    std::snprintf(name, sizeof name, "%s", pszName ? pszName : "");
}

// Clearing the pointers lets this run again, as it does from the destructor, without releasing
// anything twice.
void CParticleSystemType::ReleaseDeviceObjects()
{
    if (pTexture)
        pTexture->Release();
    pTexture = nullptr;
    if (pVB)
        pVB->Release();
    pVB = nullptr;
}
