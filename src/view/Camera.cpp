#include "view/Camera.h"

#include <cmath>

CCamera* CCamera::s_pMainCamera = nullptr;
CCamera* CCamera::s_pCurrentCamera = nullptr;

namespace {

// Until the camera modes bring their own, a camera sees like this.
constexpr float kDefaultFieldOfView = D3DX_PI / 4;
constexpr float kDefaultAspect = 4.0f / 3.0f;
constexpr float kDefaultNear = 1.0f;
constexpr float kDefaultFar = 10000.0f;

// Camera modes in which the viewer sits inside the target: the cockpit and
// first-person views.
bool ViewerInsideTarget(int nMode)
{
    return nMode == 273 || nMode == 7 || nMode == 4 || nMode == 0 || nMode == 6;
}

} // namespace

CCamera::CCamera(int nKind, int nMode, CGameObject* pTarget, int nViewMode, const D3DXMATRIX* pWorld)
    : m_nKind(nKind),
      m_nMode(nMode),
      m_pTarget(pTarget),
      m_nViewMode(nViewMode),
      m_fFieldOfView(kDefaultFieldOfView),
      m_fAspect(kDefaultAspect),
      m_fNear(kDefaultNear),
      m_fFar(kDefaultFar)
{
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    SetMatrix(pWorld ? pWorld : &identity);
    UpdateProjectionMatrix();
    if (nKind == kKindMain) {
        s_pMainCamera = this;
        s_pCurrentCamera = this;
    } else if (!s_pCurrentCamera) {
        s_pCurrentCamera = this;
    }
}

CCamera::~CCamera()
{
    if (s_pMainCamera == this)
        s_pMainCamera = nullptr;
    if (s_pCurrentCamera == this)
        s_pCurrentCamera = s_pMainCamera;
}

int CCamera::SetViewMode(int nMode)
{
    int previous = m_nViewMode;
    m_nViewMode = nMode;
    return previous;
}

void CCamera::SetMatrix(const D3DXMATRIX* pWorld)
{
    m_matWorld = *pWorld;
    if (!D3DXMatrixInverse(&m_matView, nullptr, &m_matWorld))
        D3DXMatrixIdentity(&m_matView);
}

void CCamera::SetFieldOfView(float fRadians)
{
    m_fFieldOfView = fRadians;
    UpdateProjectionMatrix();
}

void CCamera::UpdateProjectionMatrix()
{
    D3DXMatrixPerspectiveFovLH(&m_matProjection, m_fFieldOfView, m_fAspect, m_fNear, m_fFar);
}

bool CCamera::ShouldDrawObject(CGameObject* pObject, bool bUseMainCamera)
{
    const CCamera* pCamera = bUseMainCamera ? s_pMainCamera : s_pCurrentCamera;
    if (!pCamera || pCamera->m_pTarget != pObject)
        return true;
    return !ViewerInsideTarget(pCamera->m_nMode);
}

bool CCamera::IsSphereInView(CGameObject* pObject, const D3DXVECTOR3* pCenter, float fRadius)
{
    if (!s_pCurrentCamera || !ShouldDrawObject(pObject, false))
        return false;
    return s_pCurrentCamera->SphereInFrustum(*pCenter, fRadius);
}

bool CCamera::SphereInFrustum(const D3DXVECTOR3& center, float fRadius) const
{
    D3DXVECTOR3 v;
    D3DXVec3TransformCoord(&v, &center, &m_matView);
    if (v.z + fRadius < m_fNear || v.z - fRadius > m_fFar)
        return false;
    // The four side planes pass through the eye; their normals are unit
    // vectors in view space, so a plane distance compares with the radius.
    const float halfY = m_fFieldOfView / 2;
    const float halfX = std::atan(std::tan(halfY) * m_fAspect);
    const float sy = std::sin(halfY), cy = std::cos(halfY);
    const float sx = std::sin(halfX), cx = std::cos(halfX);
    return v.x * cx - v.z * sx <= fRadius && -v.x * cx - v.z * sx <= fRadius &&
           v.y * cy - v.z * sy <= fRadius && -v.y * cy - v.z * sy <= fRadius;
}
