#include "wheelchair/Wheelchair.h"

#include "app/SceneFile.h"
#include "scene/MathUtil.h"
#include "terrain/Terrain.h"

#include <cfloat>

CWheelchair* CWheelchair::s_pWheelchair = nullptr;

CWheelchair::CWheelchair() : CGameObject(0xFFFFFFFF) {}

CWheelchair::~CWheelchair()
{
    if (s_pWheelchair == this)
        s_pWheelchair = nullptr;
}

CWheelchair* CWheelchair::Create(const D3DXVECTOR3* pPosition, float fAngle)
{
    delete s_pWheelchair;
    s_pWheelchair = new CWheelchair;
    D3DXMATRIX* m = s_pWheelchair->GetWorldMatrix();
    MatrixRotateWorldAxes(m, 0, 0, fAngle);
    m->_41 = pPosition->x;
    m->_42 = pPosition->y;
    m->_43 = CTerrain::GetElevation(pPosition->x, pPosition->y);
    return s_pWheelchair;
}

void CWheelchair::LoadFromFile(CXmlDocument* pDoc, XMLNODE element) { CSceneFile::SkipElement(pDoc, element); }

float CWheelchair::Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir)
{
    const D3DXMATRIX* m = GetWorldMatrix();
    const D3DXVECTOR3 offset(m->_41 - pRayFrame->_41, m->_42 - pRayFrame->_42, m->_43 - pRayFrame->_43);
    const float d = D3DXVec3Dot(&offset, pRayDir);
    return d >= 0 ? d : FLT_MAX;
}
