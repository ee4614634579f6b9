#include "routing/Street.h"

#include "app/SceneFile.h"

#include <cmath>

CStreet::CStreet(const D3DXVECTOR2* pStart, const D3DXVECTOR2* pEnd, float fWidth)
    : CGameObject(0xFFFFFFFF), m_vStart(*pStart), m_vEnd(*pEnd), m_fWidth(fWidth)
{
}

bool CStreet::IsLitBy(const D3DXVECTOR3* pLightPosition, float fRange) const
{
    D3DXVECTOR2 axis = m_vEnd - m_vStart;
    const float fLength = D3DXVec2Length(&axis);
    if (fLength <= 0)
        return false;
    axis /= fLength;
    const D3DXVECTOR2 offset(pLightPosition->x - m_vStart.x, pLightPosition->y - m_vStart.y);
    const float fAlong = D3DXVec2Dot(&offset, &axis);
    const float fAcross = std::fabs(offset.x * axis.y - offset.y * axis.x);
    return fAlong >= -fRange && fAlong <= fLength + fRange && fAcross < fRange + m_fWidth / 2;
}

void CStreet::LoadFromFile(CXmlDocument* pDoc, XMLNODE element) { CSceneFile::SkipElement(pDoc, element); }

void CStreet::DeleteAll()
{
    // Streets keep no list of their own yet: they are found in the scene's.
    CGameObject* p = GetFirst();
    while (p) {
        CGameObject* pNext = p->GetNext();
        if (p->GetType() == OBJTYPE_STREET)
            delete p;
        p = pNext;
    }
}
