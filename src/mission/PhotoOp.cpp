#include "mission/PhotoOp.h"

#include "app/SceneFile.h"

int CPhotoOp::s_nNextId = 1;

CPhotoOp::CPhotoOp(const D3DXVECTOR3* pPosition, float fMagnification)
    : CGameObject(0xFFFFFFFF), m_nId(s_nNextId++), m_fMagnification(fMagnification)
{
    D3DXMatrixTranslation(GetWorldMatrix(), pPosition->x, pPosition->y, pPosition->z);
}

CPhotoOp::~CPhotoOp() = default;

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
