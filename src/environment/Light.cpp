#include "environment/Light.h"

#include "app/SceneFile.h"

CLight* CLight::s_pFirst = nullptr;
bool CLight::s_bShowLights = false;
CLight* CLight::s_pLast = nullptr;

CLight::CLight(const D3DXMATRIX* pWorld, DWORD dwFlags, D3DCOLOR color, float fRange, float fConeAngle,
               int nType, CGameObject* pOwner)
    : CGameObject(color),
      m_dwFlags(dwFlags),
      m_Color(color),
      m_fRange(fRange),
      m_fConeAngle(fConeAngle),
      m_nType(nType),
      m_pOwner(pOwner)
{
    *GetWorldMatrix() = *pWorld;
    m_pPrevLight = s_pLast;
    (s_pLast ? s_pLast->m_pNextLight : s_pFirst) = this;
    s_pLast = this;
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
}

CLight::~CLight()
{
    (m_pPrevLight ? m_pPrevLight->m_pNextLight : s_pFirst) = m_pNextLight;
    (m_pNextLight ? m_pNextLight->m_pPrevLight : s_pLast) = m_pPrevLight;
}

void CLight::DeleteAll()
{
    while (s_pFirst)
        delete s_pFirst;
}

void CLight::LoadFromFile(CXmlDocument* pDoc, XMLNODE element) { CSceneFile::SkipElement(pDoc, element); }
