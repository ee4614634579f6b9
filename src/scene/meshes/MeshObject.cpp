// CMeshObject itself: construction, the class list, the bounding-sphere
// cache, the fade, collisions, picking and the accessors.
#include "scene/meshes/MeshObject.h"

#include "platform/gfx/RefCounted.h"
#include "platform/win/MessageBox.h"
#include "scene/meshes/Mesh.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/meshes/MeshRayHit.h"
#include "scene/meshdialogs/MeshPropertiesDialog.h"
#include "vehicles/Vehicle.h"
#include "view/Camera.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <strings.h>

// Builds placed mesh objects, keeps them in a doubly linked list in order of creation, and runs
// their fades, collisions and picking. Each constructor ends in CommonConstructionLogic, which
// links the object and then takes a mesh reference that the destructor gives back. The bounding
// sphere is cached per frame, so code that changes the world matrix must force its refresh.
// Opacity ties fading to collisions: anything below 1 has no bounding volume, and FrameMove moves
// the opacity along while a fade runs.
CMeshObject* CMeshObject::s_pHead = nullptr;
CMeshObject* CMeshObject::s_pTail = nullptr;
int CMeshObject::s_nInstances = 0;
HICON CMeshObject::s_hIcon = nullptr;
HICON CMeshObject::s_hSelectedIcon = nullptr;

using platform::gfx::SafeRelease;

namespace {

constexpr const char* kConstructionCaption = "CMeshObject::CommonConstructionLogic()";

// Whether the offset from the box's centre lies within its half sizes along
// the unit axes in the first three rows of `axes`.
bool IsInsideBox(const D3DXVECTOR3& offset, const D3DXMATRIX& axes, const D3DXVECTOR3& half)
{
    // The offset is projected onto each axis in turn; a point exactly on a face counts as inside.
    const float halves[3] = {half.x, half.y, half.z};
    for (int row = 0; row < 3; ++row) {
        const D3DXVECTOR3 axis(axes.m[row][0], axes.m[row][1], axes.m[row][2]);
        if (std::fabs(D3DXVec3Dot(&offset, &axis)) > halves[row])
            return false;
    }
    return true;
}

} // namespace

CMeshObject::CMeshObject(const D3DXVECTOR3* pPosition, CMeshProperties* pProperties) : CGameObject(0xFFFFFFFF)
{
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, pPosition->x, pPosition->y, pPosition->z);
    CommonConstructionLogic(&world, pProperties);
}

CMeshObject::CMeshObject(const D3DXMATRIX* pWorld, CMeshProperties* pProperties) : CGameObject(0xFFFFFFFF)
{
    CommonConstructionLogic(pWorld, pProperties);
}

// The copy takes the world matrix and the properties record only; fade, opacity and velocities
// start afresh.
CMeshObject::CMeshObject(CMeshObject* pOther) : CGameObject(0xFFFFFFFF)
{
    CommonConstructionLogic(pOther->GetWorldMatrix(), pOther->m_pProperties);
}

CMeshObject::~CMeshObject()
{
    // Objects whose construction stopped early are counted too, so the count balances. The icons
    // go with the last object, and the null handles make the next constructor load them again.
    if (--s_nInstances == 0) {
        DestroyIcon(s_hIcon);
        DestroyIcon(s_hSelectedIcon);
        s_hIcon = s_hSelectedIcon = nullptr;
    }
    UnlinkFromList();
    // The open properties dialog goes with its object.
    if (CMeshPropertiesDialog* pDialog = m_pPropertiesDialog) {
        // Cleared before the dialog is told, so the object already reports no dialog during that
        // call.
        m_pPropertiesDialog = nullptr;
        pDialog->OnObjectDeleted();
    }
    if (m_pMesh)
        m_pMesh->Release();
    SafeRelease(m_pSchemaVB);
    SafeRelease(m_pShadowVB);
    SafeRelease(m_pShadowIB);
}

void CMeshObject::CommonConstructionLogic(const D3DXMATRIX* pWorld, CMeshProperties* pProperties)
{
    D3DXMatrixIdentity(&m_matRest);
    // An object that cannot be completed is never listed nor given a mesh,
    // so the class passes never meet it; the global passes find it without
    // a mesh and do nothing with it.
    ++s_nInstances;
    if (!s_hIcon && !LoadIcons())
        return;
    if (!s_hIcon || !s_hSelectedIcon) {
        MessageBox(nullptr, "Error loading icon for CMeshObject", kConstructionCaption, MB_OK);
        return;
    }
    if (!pProperties)
        return;
    LinkIntoList();
    *GetWorldMatrix() = *pWorld;
    m_pMesh = CMesh::Acquire(pProperties);
    m_pProperties = pProperties;
    // Needs the mesh and the world matrix set above, as the centre is carried into world space.
    UpdateBoundingSphere(false);
    const DWORD dwFlags = pProperties->GetFlags();
    if (dwFlags & CMeshProperties::kParticipatesInCollisions) {
        AddToMovingList();
        // Read after joining the moving list, so bits already set are kept and the record only
        // adds to them.
        DWORD dwCollision = GetCollisionFlags();
        if (dwFlags & CMeshProperties::kReactsToCollisions)
            dwCollision |= kReceivesCollisions;
        if (dwFlags & CMeshProperties::kTakesDamage)
            dwCollision |= kDestroyedByMissiles;
        SetCollisionFlags(dwCollision);
    }
    // Virtual calls made during construction stop at this class: a subclass's own
    // RestoreDeviceObjects or AlignToTerrain does not run from here.
    if (IDirect3DDevice9* pDevice = GetDevice()) {
        RestoreDeviceObjects(pDevice);
        if (GetTerrainFollowMode() == int(CMeshProperties::kLockToTerrain))
            AlignToTerrain();
    }
}

bool CMeshObject::LoadIcons()
{
    // The handles stay null on this failure, so the next object constructed tries again.
    if (!GetMainWindow()) {
        MessageBox(nullptr, "Attempt to create CMeshObject without main window.", kConstructionCaption, MB_OK);
        return false;
    }
    s_hIcon = LoadIcon(nullptr, kIconNormal);
    s_hSelectedIcon = LoadIcon(nullptr, kIconSelected);
    return true;
}

void CMeshObject::LinkIntoList()
{
    m_pPrevMeshObject = s_pTail;
    m_pNextMeshObject = nullptr;
    (s_pTail ? s_pTail->m_pNextMeshObject : s_pHead) = this;
    s_pTail = this;
    m_bInList = true;
}

void CMeshObject::UnlinkFromList()
{
    // An object never linked has two null neighbours, just like the sole member of the list.
    // Without this test, deleting it would set both head and tail to null and lose every listed
    // object.
    if (!m_bInList)
        return;
    (m_pPrevMeshObject ? m_pPrevMeshObject->m_pNextMeshObject : s_pHead) = m_pNextMeshObject;
    (m_pNextMeshObject ? m_pNextMeshObject->m_pPrevMeshObject : s_pTail) = m_pPrevMeshObject;
    m_pPrevMeshObject = m_pNextMeshObject = nullptr;
    m_bInList = false;
}

void CMeshObject::DeleteAll()
{
    // The destructor unlinks the object and so moves s_pHead on; that is what ends the loop.
    while (s_pHead)
        delete s_pHead;
}

// Case is ignored, and of several objects with the same file the earliest created is found.
CMeshObject* CMeshObject::FindByXFileName(const char* pszName)
{
    for (CMeshObject* p = s_pHead; p; p = p->m_pNextMeshObject) {
        if (strcasecmp(p->m_pMesh->GetXFileName(), pszName) == 0)
            return p;
    }
    return nullptr;
}

void CMeshObject::ReleaseVehicleMissions()
{
    // Ground vehicles hold their race course.
    for (CVehicle* p = CVehicle::GetFirst(); p; p = p->GetNext())
        p->ReleaseRaceCourse();
}

void CMeshObject::RealignAllWithMesh(CMesh* pMesh)
{
    for (CMeshObject* p = s_pHead; p; p = p->m_pNextMeshObject) {
        if (p->m_pMesh != pMesh)
            continue;
        // A vehicle rebuilds its wheels for the new box first.
        if (p->GetType() == OBJTYPE_VEHICLE)
            static_cast<CVehicle*>(p)->RecreateWheels();
        if (p->GetType() == OBJTYPE_VEHICLE || p->GetTerrainFollowMode() == int(CMeshProperties::kLockToTerrain))
            p->AlignToTerrain();
    }
}

void CMeshObject::UpdateCollisionFlags(CMeshProperties* pProperties)
{
    const DWORD dwFlags = pProperties->GetFlags();
    for (CMeshObject* p = s_pHead; p; p = p->m_pNextMeshObject) {
        if (p->m_pProperties != pProperties)
            continue;
        if (!(dwFlags & CMeshProperties::kParticipatesInCollisions)) {
            p->RemoveFromMovingList();
            continue;
        }
        p->AddToMovingList();
        // Built up from the bare list bit instead of the current flags, so that an option switched
        // off in the record also loses its bit.
        DWORD dwCollision = kOnMovingList;
        if (dwFlags & CMeshProperties::kTakesDamage)
            dwCollision |= kDestroyedByMissiles;
        if (dwFlags & CMeshProperties::kReactsToCollisions)
            dwCollision |= kReceivesCollisions;
        p->SetCollisionFlags(dwCollision);
    }
}

const char* CMeshObject::GetLoadError() const { return m_pMesh ? m_pMesh->GetLoadError() : ""; }

bool CMeshObject::GetFramePosition(const char* pszFrame, D3DXVECTOR3* pPosition)
{
    return m_pMesh && m_pMesh->GetFramePosition(pszFrame, pPosition);
}

D3DXVECTOR3 CMeshObject::GetBoundingBoxSize() const
{
    return m_pMesh ? m_pMesh->GetBoundingBoxSize() : D3DXVECTOR3(0, 0, 0);
}

int CMeshObject::GetTerrainFollowMode() const
{
    return m_pProperties ? m_pProperties->GetTerrainFollowMode() : 0;
}

DWORD CMeshObject::GetRecordFlags() const { return m_pProperties ? m_pProperties->GetFlags() : 0; }

void CMeshObject::UpdateBoundingSphere(bool bForce)
{
    // One refresh per frame is enough for an object at rest. After a move within the same frame an
    // unforced call returns here and leaves the old centre.
    if (!m_pMesh || (!bForce && m_nSphereFrame >= GetFrameCount()))
        return;
    m_fRadius = m_pMesh->GetBoundingSphere(&m_vLocalCenter);
    D3DXVec3TransformCoord(&m_vWorldCenter, &m_vLocalCenter, GetWorldMatrix());
    m_nSphereFrame = GetFrameCount();
}

// Only records the fade; the opacity itself first changes in the next FrameMove.
void CMeshObject::StartFade(float fFrom, float fTo, float fSeconds)
{
    m_bFading = true;
    m_fFadeFrom = fFrom;
    m_fFadeTo = fTo;
    m_fFadeStartTime = GetTime();
    m_fFadeEndTime = GetTime() + fSeconds;
}

void CMeshObject::FrameMove()
{
    if (!m_bFading)
        return;
    // A fade of zero length counts as finished at once, which also avoids dividing by zero.
    const float fSpan = m_fFadeEndTime - m_fFadeStartTime;
    float t = fSpan > 0 ? (GetTime() - m_fFadeStartTime) / fSpan : 1.0f;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    // Linear blend: a fade from 1 to 0 over 1 second stands at 0.75 after a quarter of a second.
    m_fOpacity = t * m_fFadeTo + (1 - t) * m_fFadeFrom;
    if (t >= 1)
        m_bFading = false;
}

int CMeshObject::GetEditFlags()
{
    CCamera* pCamera = CCamera::GetCurrentCamera();
    return pCamera && pCamera->GetViewMode() != 0 ? 0 : 3;
}

D3DXVECTOR3* CMeshObject::GetPosition(D3DXVECTOR3* pOut)
{
    const D3DXMATRIX* m = GetWorldMatrix();
    *pOut = D3DXVECTOR3(m->_41, m->_42, m->_43);
    return pOut;
}

// Returns 0 once the name is copied, otherwise the size needed with its terminator, leaving the
// buffer untouched. A four-letter name needs 5.
int CMeshObject::GetName(char* buf, int size)
{
    const char* pszName = m_pProperties ? m_pProperties->GetMeshName() : "";
    const int nNeeded = int(std::strlen(pszName)) + 1;
    if (size < nNeeded)
        return nNeeded;
    std::memcpy(buf, pszName, size_t(nNeeded));
    return 0;
}

bool CMeshObject::GetBoundingVolume(BOUNDINGVOLUME* pVolume)
{
    // A fading or faded object no longer collides.
    if (m_fOpacity < 1.0f || !m_pMesh)
        return false;
    UpdateBoundingSphere(false);
    pVolume->vCenter = m_vWorldCenter;
    pVolume->fRadius = m_fRadius;
    m_pMesh->GetBoundingBox(&pVolume->vBoxMin, &pVolume->vBoxMax);
    return true;
}

void CMeshObject::OnCollision(CGameObject* pOther, COLLISIONINFO* pOwn)
{
    // This only marks the hit; ApplyCollision reads the flag afterwards and starts the fade.
    if ((GetRecordFlags() & CMeshProperties::kTakesDamage) && pOther->GetType() == OBJTYPE_MISSILE)
        pOwn->dwFlags |= COLLISIONINFO::kReact;
}

int CMeshObject::ApplyCollision(COLLISIONINFO* pOwn)
{
    *GetWorldMatrix() = pOwn->matWorld;
    *GetVelocity() = pOwn->vVelocity;
    *GetAngularVelocity() = pOwn->vAngularVelocity;
    // Forced because the matrix has just changed, perhaps after this frame's sphere was already
    // computed.
    UpdateBoundingSphere(true);
    if (pOwn->dwFlags & COLLISIONINFO::kReact) {
        StartFade(1.0f, 0.0f, kDestroyFadeSeconds);
        // Below 1 at once: it stops colliding and draws transparent.
        m_fOpacity = 0.99f;
        ReplaceByHideout();
    }
    return 0;
}

void CMeshObject::ReplaceByHideout()
{
    // A struck hideout is its own wreck: its fade is settled like any
    // hideout's, so it stays, nearly opaque, where it was struck.
    CMeshObject* pHideout = FindByXFileName(kHideoutXFile);
    if (!pHideout)
        return;
    *pHideout->GetWorldMatrix() = *GetWorldMatrix();
    // The opacity is left alone and FrameMove now skips the object, so a hideout just struck keeps
    // its 0.99 and stays out of collisions.
    pHideout->m_bFading = false;
    pHideout->m_fFadeFrom = pHideout->m_fFadeTo = 1.0f;
    pHideout->m_fFadeStartTime = pHideout->m_fFadeEndTime = GetTime();
    pHideout->UpdateBoundingSphere(true);
}

// Tests the mesh's oriented box first and its triangles only if the box is met. FLT_MAX means no
// hit.
float CMeshObject::Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir)
{
    CCamera* pCamera = CCamera::GetCurrentCamera();
    // In the low resolution view only convoy vehicles can be picked.
    if (!m_pMesh || (pCamera && pCamera->GetViewMode() == CCamera::kViewModeLowResolution &&
                     GetType() != OBJTYPE_CONVOYVEHICLE))
        return FLT_MAX;
    D3DXMATRIX m = *GetWorldMatrix();
    D3DXVECTOR3 vBoxCenter;
    m_pMesh->GetPickSphere(&vBoxCenter);
    D3DXVECTOR3 vCenter;
    D3DXVec3TransformCoord(&vCenter, &vBoxCenter, GetWorldMatrix());
    float afLength[3];
    for (int row = 0; row < 3; ++row) {
        D3DXVECTOR3 axis(m.m[row][0], m.m[row][1], m.m[row][2]);
        // The axis lengths are the object's scale. They are taken out of the matrix, leaving unit
        // axes, and go into the half sizes below; an axis of zero length is not divided.
        afLength[row] = D3DXVec3Length(&axis);
        if (afLength[row] > 0)
            axis /= afLength[row];
        m.m[row][0] = axis.x;
        m.m[row][1] = axis.y;
        m.m[row][2] = axis.z;
    }
    // The frame is moved to the box's centre, so the box reaches equally far either way along each
    // axis.
    m._41 = vCenter.x;
    m._42 = vCenter.y;
    m._43 = vCenter.z;
    const D3DXVECTOR3 size = m_pMesh->GetBoundingBoxSize();
    // A box 4 wide on an axis scaled by 2 gets a half size of 4 * 2 / 2 = 4.
    const float hx = size.x * afLength[0] / 2, hy = size.y * afLength[1] / 2, hz = size.z * afLength[2] / 2;
    const float fBoxDistance =
        IntersectRayBox(-hx, hx, -hy, hy, -hz, hz, pRayFrame, pRayDir, &m, GetReferencePointField(), nullptr);
    // A ray that starts inside the box enters no face of it, yet may meet
    // the mesh on its way out: an eye within a tree's crown is hidden by it.
    const D3DXVECTOR3 origin(pRayFrame->_41, pRayFrame->_42, pRayFrame->_43);
    if (fBoxDistance == FLT_MAX && !IsInsideBox(origin - vCenter, m, D3DXVECTOR3(hx, hy, hz)))
        return FLT_MAX;
    // Most of a tree's box is air: a ray through its empty corners must
    // reach the object behind, as a click on what shows there means.
    ID3DXMesh* pMesh = m_pMesh->GetLodMesh(0);
    // With no triangles to test, the box's distance has to serve.
    if (!pMesh)
        return fBoxDistance;
    D3DXMATRIX meshToWorld;
    // D3DX multiplies row vectors from the left, so the mesh's own transform applies first and the
    // object's placement second.
    D3DXMatrixMultiply(&meshToWorld, &m_pMesh->GetTransform(), GetWorldMatrix());
    return MeshRayDistance(pMesh, meshToWorld, origin, *pRayDir);
}
