// A photo-op's life, its list, the fulfilment test and the red flags.
#include "mission/PhotoOp.h"

#include "buildings/Building.h"
#include "mission/PhotoOpDialog.h"
#include "mission/PhotoOpOwner.h"
#include "platform/math/Pi.h"
#include "platform/win/MessageBox.h"
#include "scene/markers/Ellipsoid.h"
#include "scene/math/MathUtil.h"
#include "terrain/Terrain.h"

#include <cfloat>
#include <cmath>

// The list keeps the photo-ops in order of construction, and both ends are null when it is empty.
// Each constructor enters its object through CommonConstructorLogic and the destructor takes it
// out through Unlink, so s_nCount matches the list's length between those calls.
CPhotoOp* CPhotoOp::s_pFirst = nullptr;
CPhotoOp* CPhotoOp::s_pLast = nullptr;
int CPhotoOp::s_nCount = 0;
int CPhotoOp::s_nNextId = 0;
// While this is 0 FindAtMapPoint finds nothing, because its test is strictly less than.
float CPhotoOp::s_fSchemaPickRadius = 0;

namespace {

// A free-standing photo-op floats this far above the ground or roof.
constexpr float kHeightAboveGround = 0.5f;

} // namespace

CPhotoOp::CPhotoOp(float x, float y, DWORD dwFlags, float fStartAngle, float fEndAngle, float fMagnification,
                   float fDistanceThreshold)
    : CGameObject(0xFFFFFFFF), m_fStartAngle(fStartAngle), m_fEndAngle(fEndAngle), m_fMagnification(fMagnification),
      m_nOwnerIndex(0), m_dwFlags(dwFlags), m_fDistanceThreshold(fDistanceThreshold)
{
    CommonConstructorLogic();
    D3DXMatrixTranslation(GetWorldMatrix(), x, y, GetGroundHeight(x, y));
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
}

// Takes the height from pPosition as it is, without asking GetGroundHeight. The flags stay 0, so
// the angles 1 and 2 have no effect until kBearingWindow is set.
CPhotoOp::CPhotoOp(const D3DXVECTOR3* pPosition, float fMagnification)
    : CGameObject(0xFFFFFFFF), m_fStartAngle(1.0f), m_fEndAngle(2.0f), m_fMagnification(fMagnification),
      m_nOwnerIndex(0), m_fDistanceThreshold(kDefaultDistanceThreshold)
{
    CommonConstructorLogic();
    D3DXMatrixTranslation(GetWorldMatrix(), pPosition->x, pPosition->y, pPosition->z);
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
}

// dwFlags must hold a bit of kOwnedMask: IsOwned reads the flags and not m_pOwner, and without
// such a bit the photo-op would be tested and deleted as a free-standing one.
CPhotoOp::CPhotoOp(CGameObject* pOwner, int nIndex, DWORD dwFlags, const D3DXMATRIX* pWorld,
                   const D3DXVECTOR3* pSize, const D3DXVECTOR2* pAngles, float fMagnification)
    : CGameObject(0xFFFFFFFF), m_fMagnification(fMagnification), m_pOwner(pOwner), m_nOwnerIndex(nIndex),
      m_dwFlags(dwFlags), m_fXAngle(pAngles->x), m_fYAngle(pAngles->y), m_fDistanceThreshold(pSize->z),
      m_vFaceSize(pSize->x, pSize->y)
{
    CommonConstructorLogic();
    *GetWorldMatrix() = *pWorld;
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
}

void CPhotoOp::CommonConstructorLogic()
{
    ++s_nCount;
    // Never reused within a run, so a photo's identifier never names a
    // later photo-op.
    m_nId = s_nNextId++;
    m_pPrevPhotoOp = s_pLast;
    (s_pLast ? s_pLast->m_pNextPhotoOp : s_pFirst) = this;
    s_pLast = this;
    // Only a warning, construction goes on after it. It can appear again when the list has emptied
    // and a new first photo-op is made.
    if (s_nCount == 1 && !GetMainWindow())
        MessageBox(nullptr, "Attempt to create CPhotoOp without main window.", "CPhotoOp::CPhotoOp()", MB_OK);
}

CPhotoOp::~CPhotoOp()
{
    // This comes before anything is freed, because closing the dialog runs its Forget, which calls
    // DeleteFootprint on this photo-op.
    if (CPhotoOpDialog::GetPhotoOp() == this)
        CPhotoOpDialog::Close();
    ReleaseOwnDeviceObjects();
    delete m_pFootprint;
    m_pFootprint = nullptr;
    --s_nCount;
    // The static buffers and textures serve all photo-ops, so the last one to go releases them.
    if (s_nCount == 0)
        ReleaseSharedDeviceObjects();
    // Off the list before the owner hears of it, so an IsAnyRedFlaggedOn called from
    // OnPhotoOpDeleted does not come across this photo-op.
    Unlink();
    // No longer red-flagged, so the owner's status no longer counts it.
    m_nRedFlags = 0;
    if (auto* pOwner = OwnerToTell())
        pOwner->OnPhotoOpDeleted(this);
}

void CPhotoOp::Unlink()
{
    (m_pPrevPhotoOp ? m_pPrevPhotoOp->m_pNextPhotoOp : s_pFirst) = m_pNextPhotoOp;
    (m_pNextPhotoOp ? m_pNextPhotoOp->m_pPrevPhotoOp : s_pLast) = m_pPrevPhotoOp;
    m_pPrevPhotoOp = m_pNextPhotoOp = nullptr;
}

void CPhotoOp::DeleteAll()
{
    CPhotoOp* p = s_pFirst;
    while (p) {
        // Read before the delete, which frees p together with its link.
        CPhotoOp* pNext = p->m_pNextPhotoOp;
        if (!p->IsOwned())
            delete p;
        p = pNext;
    }
}

// With a roof at 12 the result is 12.5. An object of another type under the point is ignored and
// the terrain's elevation counts.
float CPhotoOp::GetGroundHeight(float x, float y) const
{
    // A building under the point lifts the photo-op onto its roof.
    const D3DXVECTOR2 point(x, y);
    CGameObject* pUnder = CGameObject::FindContaining(&point);
    if (pUnder && pUnder->GetType() == OBJTYPE_BUILDING)
        return static_cast<CBuilding*>(pUnder)->GetRoofHeight() + kHeightAboveGround;
    return CTerrain::GetElevation(x, y) + kHeightAboveGround;
}

float CPhotoOp::GetDistanceThreshold() const
{
    return (m_dwFlags & kUnlimitedDistance) ? FLT_MAX : m_fDistanceThreshold;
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
    // Lowering a count of 0 leaves it at 0, yet the owner is still asked to update its status.
    if (bUp)
        ++m_nRedFlags;
    else if (m_nRedFlags > 0)
        --m_nRedFlags;
    if (auto* pOwner = OwnerToTell())
        pOwner->UpdateThreatStatus();
}

CPhotoOpOwner* CPhotoOp::OwnerToTell() const
{
    // When all objects are deleted at once the owner may already be gone.
    return IsAlive(m_pOwner) ? dynamic_cast<CPhotoOpOwner*>(m_pOwner) : nullptr;
}

bool CPhotoOp::IsAnyRedFlaggedOn(const CGameObject* pOwner)
{
    for (CPhotoOp* p = s_pFirst; p; p = p->m_pNextPhotoOp)
        if (p->m_pOwner == pOwner && p->IsRedFlagged())
            return true;
    return false;
}

void CPhotoOp::UpdatePlacement(const D3DXMATRIX* pWorld, const D3DXVECTOR2* pSize)
{
    *GetWorldMatrix() = *pWorld;
    m_vFaceSize = *pSize;
    // The frustum's vertices depend on the face size, so the old buffer is dropped before the
    // device objects are restored. Angles, threshold and flags stay as they are.
    if (m_pFrustumVB) {
        m_pFrustumVB->Release();
        m_pFrustumVB = nullptr;
    }
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
}

bool CPhotoOp::IsSatisfiedFrom(const D3DXVECTOR3* pPosition) const
{
    return IsOwned() ? IsSatisfiedOnFace(*pPosition) : IsSatisfiedFreeStanding(*pPosition);
}

// The distance is measured in space, so height counts towards it, while the bearing uses x and y
// alone. Exactly at the threshold still passes.
bool CPhotoOp::IsSatisfiedFreeStanding(const D3DXVECTOR3& p) const
{
    const D3DXMATRIX& m = *const_cast<CPhotoOp*>(this)->GetWorldMatrix();
    const D3DXVECTOR3 c(m._41, m._42, m._43);
    if (!(m_dwFlags & kUnlimitedDistance)) {
        const D3DXVECTOR3 d = p - c;
        if (D3DXVec3Length(&d) > m_fDistanceThreshold)
            return false;
    }
    if (!(m_dwFlags & kBearingWindow))
        return true;
    // From straight above both differences are 0 and the bearing comes out as 0.
    float b = std::atan2(p.y - c.y, p.x - c.x);
    // The window runs counter-clockwise from the start to the end angle.
    const float e = WindowEndAngle(m_fStartAngle, m_fEndAngle);
    // atan2 gives at most pi either way, while a window may run on past pi. With a start of 3.0
    // and e at 3.5, a bearing of -3.0 becomes about 3.28 and lies inside.
    if (b < m_fStartAngle)
        b += kTwoPi;
    return m_fStartAngle <= b && b <= e;
}

// Turns the offset from the face's centre into the face's own axes by dot products with the matrix
// rows: x across the width, y along the height, z out from the face. This gives true lengths only
// while those rows are perpendicular and of unit length.
bool CPhotoOp::IsSatisfiedOnFace(const D3DXVECTOR3& p) const
{
    const D3DXMATRIX& m = *const_cast<CPhotoOp*>(this)->GetWorldMatrix();
    const D3DXVECTOR3 v(p.x - m._41, p.y - m._42, p.z - m._43);
    const float x = v.x * m._11 + v.y * m._12 + v.z * m._13;
    const float y = v.x * m._21 + v.y * m._22 + v.z * m._23;
    const float z = v.x * m._31 + v.y * m._32 + v.z * m._33;
    if (z < 0)
        return false;
    // The threshold limits the depth z and not the straight distance, so the far end of the
    // frustum is a plane parallel to the face.
    if (z > m_fDistanceThreshold && !(m_dwFlags & kUnlimitedDistance))
        return false;
    // Half the width grows with depth: a face 4 wide with an angle of 45 degrees reaches 2 + 10 =
    // 12 to each side at z = 10. A negative angle narrows it, and once lx falls below 0 no x
    // passes.
    const float lx = m_vFaceSize.x / 2 + std::tan(m_fXAngle) * z;
    const float ly = m_vFaceSize.y / 2 + std::tan(m_fYAngle) * z;
    return -lx <= x && x <= lx && -ly <= y && y <= ly;
}

int CPhotoOp::FindSatisfiedFrom(CPhotoOp*** pppOut, const D3DXVECTOR3* pPosition)
{
    *pppOut = nullptr;
    if (s_nCount == 0)
        return 0;
    // No more than s_nCount can match, so the scratch array holds any result. The matches are then
    // copied into an array of their exact number.
    CPhotoOp** ppScratch = new CPhotoOp*[s_nCount];
    int n = 0;
    for (CPhotoOp* p = s_pFirst; p; p = p->m_pNextPhotoOp)
        if (p->IsSatisfiedFrom(pPosition))
            ppScratch[n++] = p;
    if (n > 0) {
        *pppOut = new CPhotoOp*[n];
        for (int i = 0; i < n; ++i)
            (*pppOut)[i] = ppScratch[i];
    }
    delete[] ppScratch;
    return n;
}

CPhotoOp* CPhotoOp::FindById(int nId)
{
    for (CPhotoOp* p = s_pFirst; p; p = p->m_pNextPhotoOp)
        if (p->m_nId == nId)
            return p;
    // An identifier kept from a deleted photo-op ends here, as no later one takes its number.
    return nullptr;
}

CPhotoOp* CPhotoOp::FindAtMapPoint(const D3DXVECTOR2* pPoint)
{
    for (CPhotoOp* p = s_pFirst; p; p = p->m_pNextPhotoOp) {
        if (p->IsOwned())
            continue;
        const D3DXVECTOR2 d(p->GetWorldMatrix()->_41 - pPoint->x, p->GetWorldMatrix()->_42 - pPoint->y);
        // The first match in list order wins, even if a later photo-op is nearer to the point.
        if (D3DXVec2Length(&d) < s_fSchemaPickRadius)
            return p;
    }
    return nullptr;
}

// Does nothing for an owned photo-op, which has a frustum instead. The marker's position is copied
// from the world matrix here, so it follows a move only at the next call.
void CPhotoOp::UpdateFootprint()
{
    if (IsOwned())
        return;
    const bool bWindow = (m_dwFlags & kBearingWindow) != 0;
    if (bWindow || !m_pFootprint) {
        delete m_pFootprint;
        m_pFootprint = new CEllipsoid(m_fDistanceThreshold, bWindow ? m_fStartAngle : 0.0f,
                                      bWindow ? m_fEndAngle : kTwoPi);
    } else {
        m_pFootprint->SetRadius(m_fDistanceThreshold);
    }
    const D3DXVECTOR3 position(GetWorldMatrix()->_41, GetWorldMatrix()->_42, GetWorldMatrix()->_43);
    m_pFootprint->SetPosition(&position);
}
