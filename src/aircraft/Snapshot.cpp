#include "aircraft/Snapshot.h"

int CSnapshot::s_nCount = 0;
bool CSnapshot::s_bShowSnapshots = true;

CSnapshot::CSnapshot(float fFieldOfView, int nSerialNumber, int nPhotoOpId)
    : CGameObject(0xFFFFFFFF), m_fFieldOfView(fFieldOfView), m_nSerialNumber(nSerialNumber),
      m_nPhotoOpId(nPhotoOpId)
{
    ++s_nCount;
}

CSnapshot::~CSnapshot()
{
    --s_nCount;
}

bool CSnapshot::SetShowSnapshots(bool bShow)
{
    const bool bPrevious = s_bShowSnapshots;
    s_bShowSnapshots = bShow;
    return bPrevious;
}
