#include "view/HeldMap.h"

#include <strings.h>

CHeldMap* CHeldMap::s_pHeldMap = nullptr;

CHeldMap::CHeldMap(const char* pszMeshFile) : CGameObject(0xFFFFFFFF), m_strMeshFile(pszMeshFile)
{
    if (strcasecmp(pszMeshFile, "grgMap.x") == 0)
        m_nKind = kKindMap;
    else if (strcasecmp(pszMeshFile, "NineLine.x") == 0)
        m_nKind = kKindNineLine;
    else
        m_nKind = kKindOther;
}

CHeldMap::~CHeldMap()
{
    if (s_pHeldMap == this)
        s_pHeldMap = nullptr;
}

CHeldMap* CHeldMap::Create(const char* pszMeshFile)
{
    Destroy();
    s_pHeldMap = new CHeldMap(pszMeshFile);
    return s_pHeldMap;
}

void CHeldMap::Destroy()
{
    delete s_pHeldMap;
    s_pHeldMap = nullptr;
}
