/*
 * Creates missiles and strafing rounds, ties each to its light and trail, and decides what counts
 * as a hit. The static makers find the mesh record and pass it to the constructor, which sets the
 * position before anything that reads it. The collision methods only mark the contact: OnCollision
 * sets a flag in the collision record, ApplyCollision turns it into m_bHit, and the flight step
 * acts on that later.
 */
#include "aircraft/Missile.h"

#include "aircraft/MissilePhysicsDialog.h"
#include "app/log/Log.h"
#include "environment/Light.h"
#include "platform/math/Pi.h"
#include "scene/math/MathUtil.h"
#include "scene/meshes/Mesh.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/objects/BoundingVolume.h"
#include "scene/objects/CollisionInfo.h"
#include "view/Camera.h"

#include <cfloat>
#include <cmath>
#include <strings.h>

int CMissile::s_nCount = 0;

namespace {

constexpr const char* kMissileRecord = "MaverickMissile";
constexpr D3DCOLOR kLightColour = 0xFF0000FF;
constexpr float kMissileLightRange = 12.5f;
constexpr DWORD kMissileLightFlags = 0x103;
// The test missile leaves this far below the camera's eye.
constexpr float kTestMissileDrop = 7.0f;
constexpr float kTestMissileTrailRadius = 0.05f;

CMeshProperties* FindMissileRecord()
{
    CMeshProperties* pRecord = CMeshProperties::GetByMeshName(kMissileRecord);
    if (!pRecord)
        LogPrint("ERROR: CMeshProperties::GetByMeshName ( \"MaverickMissile\" )");
    return pRecord;
}

} // namespace

CMissile* CMissile::Launch(const D3DXMATRIX* pMatrix, float fTrailRadius, float vx, float vy, float vz,
                           const MissilePhysics* pPhysics, int, CGameObject* pTarget)
{
    // Without the record the result is null, so callers must be ready for no missile.
    CMeshProperties* pRecord = FindMissileRecord();
    return pRecord ? new CMissile(pMatrix, pRecord, fTrailRadius, vx, vy, vz, pPhysics, 0, pTarget) : nullptr;
}

CMissile* CMissile::FireStrafingRound(const D3DXMATRIX* pMatrix, float fTrailRadius, float vx, float vy, float vz,
                                      const MissilePhysics* pPhysics, int, CGameObject* pTarget)
{
    CMeshProperties* pRecord = FindMissileRecord();
    return pRecord ? new CMissile(pMatrix, pRecord, fTrailRadius, vx, vy, vz, pPhysics, 1, pTarget) : nullptr;
}

CMissile* CMissile::LaunchFromCamera()
{
    CCamera* pCamera = CCamera::GetMainCamera();
    if (!pCamera)
        return nullptr;
    // A copy, so that the drop and the turned axes below do not move the camera itself.
    D3DXMATRIX m = *pCamera->GetWorldMatrix();
    m._43 -= kTestMissileDrop;
    // The camera looks along its third axis; the missile flies along its first.
    CycleMatrixRowsBackward(&m);
    const MissilePhysics physics = MissilePhysics::GetDefault();
    // After the cycle the first row is the camera's viewing direction, which also serves as the
    // starting velocity. The local physics may be passed by address because the constructor copies
    // it.
    return Launch(&m, kTestMissileTrailRadius, m._11, m._12, m._13, &physics, 0, CGameObject::GetSelected());
}

CMissile::CMissile(const D3DXMATRIX* pMatrix, CMeshProperties* pProperties, float fTrailRadius, float vx, float vy,
                   float vz, const MissilePhysics* pPhysics, int bRound, CGameObject* pTarget)
    : CMeshObject(pMatrix, pProperties), m_Physics(*pPhysics), m_pTarget(pTarget), m_fTrailRadius(fTrailRadius),
      m_bRound(bRound)
{
    ++s_nCount;
    *GetWorldMatrix() = *pMatrix;
    const float t = GetTime();
    // All three clocks start at the launch time, so the first step does not try to cover the time
    // before it.
    m_fSteppedUntil = m_fLastRingTime = m_fLastTrailRewriteTime = t;
    // A random phase keeps missiles launched at the same moment from spinning in step.
    m_fSpinPhase = t + RandomRange(0, kTwoPi);
    *GetVelocity() = D3DXVECTOR3(vx, vy, vz);
    m_vThrust = D3DXVECTOR3(pMatrix->_11, pMatrix->_12, pMatrix->_13) * m_Physics.Acceleration;
    m_vLastRingPosition = Position();
    StartTrail(t);
    // With no device yet, the missile is still made, just without this call.
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
    m_pLight = new CLight(GetWorldMatrix(), 0, kLightColour, kMissileLightRange, kTwoPi / 4,
                          m_bRound ? 0 : kMissileLightFlags, 0);
}

CMissile::~CMissile()
{
    --s_nCount;
    DeleteIfAlive(m_pLight);
    ReleaseTrailBuffers();
}

D3DXVECTOR3 CMissile::Position() const
{
    const D3DXMATRIX& m = *const_cast<CMissile*>(this)->GetWorldMatrix();
    return {m._41, m._42, m._43};
}

void CMissile::SetPosition(const D3DXVECTOR3& p)
{
    D3DXMATRIX& m = *GetWorldMatrix();
    m._41 = p.x, m._42 = p.y, m._43 = p.z;
}

float CMissile::Pick(const D3DXMATRIX*, const D3DXVECTOR3*) { return FLT_MAX; }

bool CMissile::GetBoundingVolume(BOUNDINGVOLUME* pVolume)
{
    // An exploded missile stays until its trail has faded, but has no volume to collide with.
    if (m_bExploded)
        return false;
    if (!CMeshObject::GetBoundingVolume(pVolume))
        return false;
    // The struck hideout's wreck stands where the hideout stood; meeting it
    // a unit later lets the missile reach into it before it bursts.
    auto* pTarget = IsAlive(m_pTarget) ? dynamic_cast<CMeshObject*>(m_pTarget) : nullptr;
    // The target may be deleted during the flight, so it is checked with IsAlive before the cast
    // follows the pointer.
    if (pTarget && pTarget->GetType() == OBJTYPE_MESHOBJECT && pTarget->GetMesh()
        && strcasecmp(pTarget->GetMesh()->GetXFileName(), kHideoutXFile) == 0) {
        const D3DXMATRIX& m = *GetWorldMatrix();
        // The same step back in two frames: the centre moves against the missile's first axis in
        // the world, the box along its own x. A box from -2 to 3 becomes -3 to 2.
        pVolume->vCenter -= D3DXVECTOR3(m._11, m._12, m._13);
        pVolume->vBoxMin.x -= 1;
        pVolume->vBoxMax.x -= 1;
    }
    return true;
}

void CMissile::OnCollision(CGameObject* pOther, COLLISIONINFO* pOwn)
{
    // A missile that has already exploded does not set off another one.
    auto* pMissile = pOther->GetType() == OBJTYPE_MISSILE ? dynamic_cast<CMissile*>(pOther) : nullptr;
    if (pMissile && pMissile->IsExploded())
        return;
    pOwn->dwFlags |= COLLISIONINFO::kReact;
}

int CMissile::ApplyCollision(COLLISIONINFO* pOwn)
{
    // The impact itself runs in the next step.
    if (pOwn->dwFlags & COLLISIONINFO::kReact)
        m_bHit = 1;
    return 0;
}

void CMissile::OpenPhysicsDialog() { CMissilePhysicsDialog::Open(); }
