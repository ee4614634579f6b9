#include "mission/PhotoOp.h"

int CPhotoOp::s_nNextId = 1;

CPhotoOp::CPhotoOp(const D3DXVECTOR3* pPosition, float fMagnification)
    : CGameObject(0xFFFFFFFF), m_nId(s_nNextId++), m_fMagnification(fMagnification)
{
    D3DXMatrixTranslation(GetWorldMatrix(), pPosition->x, pPosition->y, pPosition->z);
}

CPhotoOp::~CPhotoOp() = default;
