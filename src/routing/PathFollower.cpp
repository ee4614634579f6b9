#include "routing/PathFollower.h"

#include "scene/ClassList.h"

#include <algorithm>
#include <cstring>

CPathFollower* CPathFollower::s_pFirst = nullptr;

CPathFollower::CPathFollower(const PATHSEGMENT* pSegments, int nCount, float fSpeed, const char* pszName)
    : CGameObject(0xFFFFFFFF), m_Segments(pSegments, pSegments + std::max(nCount, 0)), m_fSpeed(fSpeed),
      m_strName(pszName ? pszName : "")
{
    PATHSEGMENT::SetCumulativeDistances(&m_Segments);
    AppendToClassList(&s_pFirst, this, &CPathFollower::m_pNextFollower);
}

CPathFollower::~CPathFollower()
{
    RemoveFromClassList(&s_pFirst, this, &CPathFollower::m_pNextFollower);
}

void CPathFollower::DeleteAll()
{
    while (s_pFirst)
        delete s_pFirst;
}

float CPathFollower::GetDistanceTravelled() const
{
    float fLength = 0;
    for (const PATHSEGMENT& segment : m_Segments)
        fLength += segment.fLength;
    return std::clamp(m_fTimeSinceLaunch * m_fSpeed, 0.0f, fLength);
}

int CPathFollower::GetName(char* buf, int size)
{
    const int needed = int(m_strName.size()) + 1;
    if (needed > size)
        return needed;
    std::memcpy(buf, m_strName.c_str(), size_t(needed));
    return 0;
}
