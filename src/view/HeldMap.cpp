#include "view/HeldMap.h"

#include "platform/math/Pi.h"
#include "scene/meshes/Mesh.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/math/MathUtil.h"
#include "view/Camera.h"
#include "view/RangeFinder.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <strings.h>

namespace {

// Held like a sheet: tilted back, the map more than the others.
constexpr float kMapTilt = -0.55f;
constexpr float kOtherTilt = -0.25f;
constexpr float kDefaultFieldOfView = 0.785f;
const D3DXVECTOR3 kHeldMapOrigin(0, 0, 0);

float CurrentFieldOfView()
{
    CCamera* pCamera = CCamera::GetCurrentCamera();
    return pCamera ? pCamera->GetFieldOfView() : kDefaultFieldOfView;
}

int KindOfFile(const char* pszFile)
{
    if (strcasecmp(pszFile, "grgMap.x") == 0)
        return CHeldMap::kKindMap;
    if (strcasecmp(pszFile, "NineLine.x") == 0)
        return CHeldMap::kKindNineLine;
    return CHeldMap::kKindOther;
}

} // namespace

CHeldMap* CHeldMap::s_pHeldMap = nullptr;

CHeldMap* CHeldMap::Create(const char* pszMeshFile)
{
    if (s_pHeldMap)
        return s_pHeldMap;
    CMeshProperties* pProperties = CMeshProperties::GetByXFileName(pszMeshFile);
    if (!pProperties)
        return nullptr;
    s_pHeldMap = new CHeldMap(pProperties);
    if (s_pHeldMap->m_nKind == kKindNineLine)
        SelectPage(0);
    return s_pHeldMap;
}

void CHeldMap::Destroy()
{
    delete s_pHeldMap;
    s_pHeldMap = nullptr;
}

CHeldMap::CHeldMap(CMeshProperties* pProperties) : CMeshObject(&kHeldMapOrigin, pProperties)
{
    SetDoNotSave(true);
    CMesh* pMesh = GetMesh();
    m_nKind = KindOfFile(GetMeshFile());
    D3DXVECTOR3 center;
    const float r = pMesh ? pMesh->GetBoundingSphere(&center) : 0.0f;
    m_fScale = ScaledRadius() / (r > 0 ? r : 1.0f);
    const D3DXVECTOR3 size = (pMesh ? pMesh->GetBoundingBoxSize() : D3DXVECTOR3(0, 0, 0)) * m_fScale;
    m_vecOffset = D3DXVECTOR3(0, 0, (size.y / 2) / std::tan(CurrentFieldOfView() / 2));
    ApplyLimits();
}

CHeldMap::~CHeldMap()
{
    if (s_pHeldMap == this)
        s_pHeldMap = nullptr;
}

const char* CHeldMap::GetMeshFile() const
{
    CMesh* pMesh = GetMesh();
    return pMesh ? pMesh->GetXFileName() : "";
}

void CHeldMap::SelectPage(int nPage)
{
    if (!s_pHeldMap || s_pHeldMap->m_nKind != kKindNineLine || !s_pHeldMap->GetMesh())
        return;
    char szFrame[32];
    std::snprintf(szFrame, sizeof szFrame, "NL%.3d", nPage);
    s_pHeldMap->GetMesh()->SelectSubsetByFrameName(szFrame);
}

// The centre stays within a third of the board's radius of the picture's
// bottom edge, at a depth between half and twice the radius, plus 0.5.
void CHeldMap::ApplyLimits()
{
    const float z = m_vecOffset.z;
    const float d = ScaledRadius();
    const float bottom = -std::tan(CurrentFieldOfView() / 2) * z;
    m_vecOffset.y = std::clamp(m_vecOffset.y, bottom - d / 3, bottom + d / 3);
    m_vecOffset.z = std::clamp(z, d / 2 + 0.5f, 2 * d + 0.5f);
}

float CHeldMap::Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir)
{
    return CRangeFinder::GetRangeFinder() ? FLT_MAX : CMeshObject::Pick(pRayFrame, pRayDir);
}

void CHeldMap::RotateAndRaise(float fAngle, float fDz)
{
    if (m_nKind == kKindMap)
        m_fAngle -= fAngle;
    // Along the line from the eye, so only the depth changes by fDz.
    const float z = m_vecOffset.z;
    if (z != 0)
        m_vecOffset *= (fDz + z) / z;
    ApplyLimits();
}

void CHeldMap::MoveTo(float x, float y)
{
    m_vecOffset.x = x;
    m_vecOffset.y = y;
    ApplyLimits();
}

D3DXVECTOR3* CHeldMap::GetPosition(D3DXVECTOR3* pOut)
{
    *pOut = m_vecOffset;
    return pOut;
}

void CHeldMap::Place()
{
    CCamera* pCamera = CCamera::GetCurrentCamera();
    if (!pCamera)
        return;
    const D3DXMATRIX& eye = *pCamera->GetWorldMatrix();
    D3DXMATRIX* pWorld = GetWorldMatrix();
    *pWorld = eye;
    D3DXVECTOR3 at;
    D3DXVec3TransformCoord(&at, &m_vecOffset, &eye);
    pWorld->_41 = at.x;
    pWorld->_42 = at.y;
    pWorld->_43 = at.z;
    MatrixRotateLocalAxes(pWorld, 0, 0, kPi);
    MatrixRotateLocalAxes(pWorld, 0, m_nKind == kKindMap ? kMapTilt : kOtherTilt, 0);
    MatrixRotateLocalAxes(pWorld, m_fAngle, 0, 0);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            pWorld->m[row][col] *= m_fScale;
    UpdateBoundingSphere(true);
}

void CHeldMap::Render(IDirect3DDevice9*)
{
    if (CRangeFinder::GetRangeFinder())
        return;
    // Every board is drawn over the scene, as the map is: held low before
    // an observer's eye, a board's lower part lies below the ground ahead,
    // which would cut off the brief's last lines and its page number.
    QueueTransparent(kMapQueueDistance);
}

// A board is drawn over everything of the scene, and leaves the nearest
// depth there is where it lies: what the transparent pass draws after it
// (fire, smoke and particles near the eye sort after the board) stays
// hidden behind it. Its own depth would not do: held low before an eye
// near the ground, the board lies beyond the ground ahead, and fire
// between the two would show over the board.
void CHeldMap::RenderTransparent(IDirect3DDevice9* pDevice)
{
    Place();
    DWORD zFunc = D3DCMP_LESSEQUAL;
    pDevice->GetRenderState(D3DRS_ZFUNC, &zFunc);
    D3DVIEWPORT9 viewport{};
    const bool bNearest = SUCCEEDED(pDevice->GetViewport(&viewport));
    if (bNearest) {
        D3DVIEWPORT9 nearest = viewport;
        nearest.MinZ = nearest.MaxZ = 0.0f;
        pDevice->SetViewport(&nearest);
    }
    pDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    CMeshObject::Render(pDevice);
    pDevice->SetRenderState(D3DRS_ZFUNC, zFunc);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    if (bNearest)
        pDevice->SetViewport(&viewport);
}
