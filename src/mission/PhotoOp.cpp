#include "mission/PhotoOp.h"

#include "app/SceneFile.h"
#include "mission/PhotoOpOwner.h"

int CPhotoOp::s_nNextId = 1;

CPhotoOp::CPhotoOp(const D3DXVECTOR3* pPosition, float fMagnification)
    : CGameObject(0xFFFFFFFF), m_nId(s_nNextId++), m_fMagnification(fMagnification)
{
    D3DXMatrixTranslation(GetWorldMatrix(), pPosition->x, pPosition->y, pPosition->z);
}

CPhotoOp::CPhotoOp(CGameObject* pOwner, int nIndex, DWORD dwFlags, const D3DXMATRIX* pWorld,
                   const D3DXVECTOR3* pSize, const D3DXVECTOR2* pAngles, float fMagnification)
    : CGameObject(0xFFFFFFFF), m_nId(s_nNextId++), m_fMagnification(fMagnification), m_pOwner(pOwner),
      m_nOwnerIndex(nIndex), m_dwFlags(dwFlags), m_fXAngle(pAngles->x), m_fYAngle(pAngles->y),
      m_fDistanceThreshold(pSize->z), m_vFaceSize(pSize->x, pSize->y)
{
    *GetWorldMatrix() = *pWorld;
}

CPhotoOp::~CPhotoOp()
{
    // No longer red-flagged, so the owner's status no longer counts it.
    m_nRedFlags = 0;
    if (auto* pOwner = dynamic_cast<CPhotoOpOwner*>(m_pOwner))
        pOwner->OnPhotoOpDeleted(this);
}

void CPhotoOp::GetSettings(DWORD* pFlags, float* pXAngle, float* pYAngle, float* pDistanceThreshold,
                           float* pMagnification) const
{
    *pFlags = m_dwFlags;
    *pXAngle = m_fXAngle;
    *pYAngle = m_fYAngle;
    *pDistanceThreshold = m_fDistanceThreshold;
    *pMagnification = m_fMagnification;
}

void CPhotoOp::ChangeRedFlagCount(bool bUp)
{
    if (bUp)
        ++m_nRedFlags;
    else if (m_nRedFlags > 0)
        --m_nRedFlags;
    if (auto* pOwner = dynamic_cast<CPhotoOpOwner*>(m_pOwner))
        pOwner->UpdateThreatStatus();
}

bool CPhotoOp::IsAnyRedFlaggedOn(const CGameObject* pOwner)
{
    for (CGameObject* p = GetFirst(); p; p = p->GetNext()) {
        if (p->GetType() != OBJTYPE_PHOTOOP)
            continue;
        const auto* pPhotoOp = static_cast<const CPhotoOp*>(p);
        if (pPhotoOp->m_pOwner == pOwner && pPhotoOp->IsRedFlagged())
            return true;
    }
    return false;
}

void CPhotoOp::UpdatePlacement(const D3DXMATRIX* pWorld, const D3DXVECTOR2* pSize)
{
    *GetWorldMatrix() = *pWorld;
    m_vFaceSize = *pSize;
}

void CPhotoOp::LoadFromXml(CXmlDocument* pDoc, XMLNODE element) { CSceneFile::SkipElement(pDoc, element); }

void CPhotoOp::DeleteAll()
{
    // Photo-ops keep no list of their own yet: they are found in the scene's.
    CGameObject* p = GetFirst();
    while (p) {
        CGameObject* pNext = p->GetNext();
        if (p->GetType() == OBJTYPE_PHOTOOP)
            delete p;
        p = pNext;
    }
}
