#include "routing/ConvoyManifest.h"

#include "scene/ClassList.h"

#include <strings.h>

CConvoyManifest* CConvoyManifest::s_pFirst = nullptr;

CConvoyManifest::CConvoyManifest(const char* pszName, float fSpeed) : m_strName(pszName ? pszName : ""), m_fSpeed(fSpeed)
{
    AppendToClassList(&s_pFirst, this, &CConvoyManifest::m_pNext);
}

CConvoyManifest::~CConvoyManifest()
{
    RemoveFromClassList(&s_pFirst, this, &CConvoyManifest::m_pNext);
}

void CConvoyManifest::DeleteAll()
{
    while (s_pFirst)
        delete s_pFirst;
}

CConvoyManifest* CConvoyManifest::FindByName(const char* pszName)
{
    for (CConvoyManifest* p = s_pFirst; p && pszName; p = p->m_pNext)
        if (strcasecmp(p->m_strName.c_str(), pszName) == 0)
            return p;
    return nullptr;
}

CPathFollower* CConvoyManifest::Launch(CConvoyManifest*, CMission*) { return nullptr; }

void CConvoyManifest::PopulatePath(CConvoyManifest*, CPathFollower*) {}
