// CVehicle itself: construction, the class list and identifiers, the frame
// update, the terrain alignment, the chase camera and the accessors.
#include "vehicles/Vehicle.h"

#include "app/audio/MidiPlayer.h"
#include "app/audio/Sound.h"
#include "editors/MissionPlanner.h"
#include "environment/Light.h"
#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "platform/math/Pi.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Windows.h"
#include "scene/meshes/DrivingDynamics.h"
#include "scene/meshes/MeshProperties.h"
#include "terrain/Terrain.h"
#include "vehicles/NetworkRole.h"
#include "vehicles/Player.h"
#include "vehicles/Wheel.h"

#include <algorithm>
#include <cmath>

// Both ends of a doubly linked list in order of creation; both are null when it is empty.
CVehicle* CVehicle::s_pHead = nullptr;
CVehicle* CVehicle::s_pTail = nullptr;
int CVehicle::s_nCount = 0;
HICON CVehicle::s_hIcon = nullptr;
HICON CVehicle::s_hSelectedIcon = nullptr;
IDirect3DTexture9* CVehicle::s_pShadowTexture = nullptr;
// One heading in radians for the whole class, not one per vehicle: StartChaseCamera sets it and
// GetChaseCameraMatrix turns it a little each frame.
float CVehicle::s_fChaseHeading = 0;

namespace {

constexpr const char* kConstructionCaption = "CVehicle::CommonConstructionLogic()";
// The chase camera follows the vehicle's velocity above this speed.
constexpr float kChaseFollowSpeed = 0.1f;
// The headlight sits at this point of the model, scaled with the mesh.
const D3DXVECTOR3 kHeadlightPoint(5, 0, 1);
constexpr float kHeadlightRange = 75.0f;
constexpr float kHeadlightCone = 1.256637f;

// new x = old y, new y = old z, new z = old x: a light shines along its z.
D3DXMATRIX CycledForward(const D3DXMATRIX& m)
{
    // Cycling three rows keeps the handedness of the frame, where swapping two would mirror it.
    // The position row comes over unchanged with the copy.
    D3DXMATRIX out = m;
    for (int c = 0; c < 3; ++c) {
        out.m[0][c] = m.m[1][c];
        out.m[1][c] = m.m[2][c];
        out.m[2][c] = m.m[0][c];
    }
    return out;
}

} // namespace

CVehicle::CVehicle(const D3DXVECTOR3* pPosition, CMeshProperties* pProperties) : CMeshObject(pPosition, pProperties)
{
    CommonConstructionLogic(nullptr);
}

CVehicle::CVehicle(const D3DXMATRIX* pWorld, CMeshProperties* pProperties, const D3DXVECTOR2* pGridOffset)
    : CMeshObject(pWorld, pProperties)
{
    CommonConstructionLogic(pGridOffset);
}

CVehicle::CVehicle(CMeshObject* pReplaced) : CMeshObject(pReplaced->GetWorldMatrix(), pReplaced->GetProperties())
{
    CommonConstructionLogic(nullptr);
}

// Shared end of the three constructors. The count goes up before the first early return because
// the destructor lowers it for unfinished vehicles too. Such a vehicle keeps a null m_pDynamics
// and null wheels, sounds and headlight, which is why other methods test for them.
void CVehicle::CommonConstructionLogic(const D3DXVECTOR2* pGridOffset)
{
    // Like the mesh object, a vehicle that cannot be completed is never
    // listed: the class passes never meet it.
    if (++s_nCount == 1 || !s_hIcon) {
        if (!GetMainWindow()) {
            MessageBox(nullptr, "Attempt to create CVehicle without main window.", kConstructionCaption, MB_OK);
            return;
        }
        s_hIcon = LoadIcon(nullptr, kIconNormal);
        s_hSelectedIcon = LoadIcon(nullptr, kIconSelected);
    }
    if (!s_hIcon || !s_hSelectedIcon) {
        MessageBox(nullptr, "Error loading icon for CVehicle", kConstructionCaption, MB_OK);
        return;
    }
    if (!GetProperties())
        return;
    AssignLowestFreeId();
    m_fLastExhaustTime = GetTime();
    if (pGridOffset) {
        m_vGridOffset = *pGridOffset;
        D3DXMATRIX* m = GetWorldMatrix();
        // The offset is measured along the vehicle's own axes, x forward and y sideways. Facing
        // world +y, with rows (0, 1) and (-1, 0), an offset of (-5, 2) moves the vehicle by (-2,
        // -5).
        m->_41 += pGridOffset->x * m->_11 + pGridOffset->y * m->_21;
        m->_42 += pGridOffset->x * m->_12 + pGridOffset->y * m->_22;
    }
    LinkIntoList();
    // Must be set before the sound names are read and before AlignToTerrain, which uses it for the
    // body height.
    m_pDynamics = GetProperties()->GetDrivingDynamics();
    m_fCreationTime = GetTime();
    ResetGateProgress();
    const char* apszSounds[5] = {m_pDynamics->MotorSound, m_pDynamics->MufflerSound, m_pDynamics->SkidSound,
                                 m_pDynamics->CollisionSound, m_pDynamics->CourseGateSound};
    for (int i = 0; i < 5; ++i)
        m_pSound[i] = new CSound(apszSounds[i]);
    // The wheels must exist before AlignToTerrain below, which updates each of them at the
    // vehicle's final height.
    CreateWheels();
    if (IDirect3DDevice9* pDevice = GetDevice()) {
        RestoreDeviceObjects(pDevice);
        AlignToTerrain();
    }
    CreateHeadlight();
}

CVehicle::~CVehicle()
{
    --s_nCount;
    UnlinkFromList();
    // The icons are shared by the class, so only the last vehicle destroys them; clearing the
    // handles makes the next construction load them again.
    if (s_nCount == 0) {
        DestroyIcon(s_hIcon);
        DestroyIcon(s_hSelectedIcon);
        s_hIcon = s_hSelectedIcon = nullptr;
    }
    ReleaseRaceCourse();
    // The player's destructor finds this vehicle unlinked and leaves it be.
    if (m_pOwner && CPlayer::IsInList(m_pOwner))
        delete m_pOwner;
    m_pOwner = nullptr;
    DeleteSounds();
    if (s_nCount == 0 && s_pShadowTexture) {
        s_pShadowTexture->Release();
        s_pShadowTexture = nullptr;
    }
    if (m_pShadowQuadVB)
        m_pShadowQuadVB->Release();
    m_pShadowQuadVB = nullptr;
    DeleteWheels();
    DeleteHeadlight();
}

// Starts at 0 and scans the list from its head again after each clash, since a vehicle already
// passed may hold the raised number. With 0, 1 and 3 in use the result is 2. The scan ends because
// the number only grows and the list is finite.
void CVehicle::AssignLowestFreeId()
{
    m_nId = 0;
    for (CVehicle* p = s_pHead; p;) {
        if (p != this && p->m_nId == m_nId) {
            ++m_nId;
            p = s_pHead;
        } else {
            p = p->m_pNextVehicle;
        }
    }
}

void CVehicle::LinkIntoList()
{
    m_pPrevVehicle = s_pTail;
    m_pNextVehicle = nullptr;
    (s_pTail ? s_pTail->m_pNextVehicle : s_pHead) = this;
    s_pTail = this;
    m_bInList = true;
}

void CVehicle::UnlinkFromList()
{
    // A vehicle that was never linked has null neighbours, and without this test the lines below
    // would set the head and tail to null and lose the whole list.
    if (!m_bInList)
        return;
    (m_pPrevVehicle ? m_pPrevVehicle->m_pNextVehicle : s_pHead) = m_pNextVehicle;
    (m_pNextVehicle ? m_pNextVehicle->m_pPrevVehicle : s_pTail) = m_pPrevVehicle;
    m_pPrevVehicle = m_pNextVehicle = nullptr;
    m_bInList = false;
}

void CVehicle::DeleteAll()
{
    // The head is read afresh each time round, as the destructor unlinks the vehicle and so moves
    // the head on.
    while (s_pHead)
        delete s_pHead;
    // The idle demonstration's background music stops with its vehicle.
    CMidiPlayer::DeleteAll();
}

// Only compares addresses until a listed vehicle matches, so a pointer to a vehicle already
// deleted is not followed.
void CVehicle::DeleteVehicle(CVehicle* pVehicle)
{
    for (CVehicle* p = s_pHead; p; p = p->m_pNextVehicle) {
        if (p == pVehicle) {
            delete p;
            return;
        }
    }
}

// Standalone, the first listed vehicle without a race course counts as the player's, so assigning
// it a course makes the search pass on to the next. In a network game the owner's local flag
// decides, whatever the course.
CVehicle* CVehicle::GetPlayerVehicle(bool bIncludeClient)
{
    const int nRole = GetNetworkRole();
    if (nRole == kNetworkStandalone) {
        for (CVehicle* p = s_pHead; p; p = p->m_pNextVehicle)
            if (!p->m_pRaceCourse && p->GetType() == OBJTYPE_VEHICLE)
                return p;
        return nullptr;
    }
    if (nRole == kNetworkClient && !bIncludeClient)
        return nullptr;
    if (nRole != kNetworkClient && nRole != kNetworkServer)
        return nullptr;
    for (CVehicle* p = s_pHead; p; p = p->m_pNextVehicle)
        if (p->m_pOwner && (p->m_pOwner->GetFlags() & CPlayer::kFlagLocal))
            return p;
    return nullptr;
}

int CVehicle::GetNumber() const { return m_pOwner ? m_pOwner->GetId() : m_nId; }

void CVehicle::CreateWheels()
{
    // The rear wheels are driven.
    for (int i = 0; i < kWheelCount; ++i)
        m_pWheel[i] = new CWheel(this, i, i >= 2);
}

void CVehicle::DeleteWheels()
{
    for (CWheel*& pWheel : m_pWheel) {
        delete pWheel;
        pWheel = nullptr;
    }
}

void CVehicle::DeleteSounds()
{
    for (CSound*& pSound : m_pSound) {
        delete pSound;
        pSound = nullptr;
    }
}

void CVehicle::RecreateWheels()
{
    DeleteWheels();
    CreateWheels();
    if (m_pShadowQuadVB)
        m_pShadowQuadVB->Release();
    m_pShadowQuadVB = nullptr;
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
}

void CVehicle::CreateHeadlight()
{
    // The old light goes first, so calling this again after the headlight flag was cleared in the
    // record leaves the vehicle without one.
    DeleteHeadlight();
    if (!(GetProperties()->GetFlags() & CMeshProperties::kExhaustHeadlights) || GetType() != OBJTYPE_VEHICLE)
        return;
    const D3DXMATRIX frame = CycledForward(*GetWorldMatrix());
    m_pHeadlight = new CLight(&frame, CLight::kKindSpot, 0xFFFFFFFF, kHeadlightRange, kHeadlightCone,
                              CLight::kFlagOn, CLight::kFalloffSquared);
    PlaceHeadlight();
}

void CVehicle::DeleteHeadlight()
{
    // The light may have been deleted elsewhere in the meantime; then only the pointer is cleared.
    if (m_pHeadlight && IsAlive(m_pHeadlight))
        delete m_pHeadlight;
    m_pHeadlight = nullptr;
}

void CVehicle::PlaceHeadlight()
{
    if (!m_pHeadlight)
        return;
    D3DXMATRIX* L = m_pHeadlight->GetWorldMatrix();
    *L = CycledForward(*GetWorldMatrix());
    // With a scaling factor of 2 the lamp point (5, 0, 1) becomes (10, 0, 2) in the model before
    // the world matrix carries it into the scene. The position is written after the matrix copy
    // above, which would overwrite it.
    const D3DXVECTOR3 vModel = kHeadlightPoint * GetProperties()->GetScalingFactor();
    D3DXVECTOR3 vWorld;
    D3DXVec3TransformCoord(&vWorld, &vModel, GetWorldMatrix());
    L->_41 = vWorld.x, L->_42 = vWorld.y, L->_43 = vWorld.z;
}

void CVehicle::FrameMove()
{
    // Standalone, a vehicle without a course is driven by the application
    // (the player vehicle) or stands still.
    if (m_pRaceCourse)
        DriveBot();
    else if (GetNetworkRole() == kNetworkServer)
        DriveFromReceivedControls();
    else if (GetNetworkRole() == kNetworkClient)
        MirrorReceivedState();
    // Runs after the branches above so that the light takes the place they have just given the
    // vehicle.
    PlaceHeadlight();
}

void CVehicle::SetMudAmount(float fAmount) { m_fMudAmount = std::clamp(fAmount, kMinMud, kMaxMud); }

float CVehicle::GetSteerAngle() const
{
    if (m_pRaceCourse && !m_bFrontOnGround)
        return 0.0f;
    return m_fSteerAngle;
}

// Projects the velocity on the forward axis. For V = (3, 4, 0), forward (0.6, 0.8, 0) and
// ForwardSpeed 20 this is 5 / 20 = 0.25. Moving backward gives 0, and a descent faster than
// ForwardSpeed gives more than 1, as there is no upper limit.
float CVehicle::GetForwardSpeedRatio()
{
    if (!m_pDynamics || m_pDynamics->ForwardSpeed <= 0)
        return 0.0f;
    const D3DXMATRIX& m = *GetWorldMatrix();
    const D3DXVECTOR3& V = *GetVelocity();
    const float f = V.x * m._11 + V.y * m._12 + V.z * m._13;
    return std::max(f, 0.0f) / m_pDynamics->ForwardSpeed;
}

// The gate sound plays on each call, even when the gate is null or the same as before.
void CVehicle::SetNextGate(CWaypoint* pGate)
{
    m_pNextGate = pGate;
    if (m_pSound[4])
        m_pSound[4]->Play(1.0f, 0.0f, 0);
}

void CVehicle::MoveTo(float x, float y)
{
    CMeshObject::MoveTo(x, y);
    AlignToTerrain();
    RefreshPropertiesDialog();
}

void CVehicle::AlignToTerrain()
{
    CMeshObject::AlignToTerrain();
    if (!m_pDynamics)
        return;
    // The body rides on its wheels, not on its box's floor.
    GetWorldMatrix()->_43 += m_pDynamics->FrontWheelDiameter * m_pDynamics->BodyHeight * GetBoundingBoxSize().z;
    // The lift above changes only the matrix, so the bounding sphere and the wheels have to be
    // brought up to the new height. Wheel slots are null until CreateWheels has run.
    UpdateBoundingSphere(true);
    for (CWheel* pWheel : m_pWheel)
        if (pWheel)
            pWheel->Update(0);
}

// Starts the camera on the body's own heading, so it does not swing in from where another vehicle
// left it. Facing world +y gives half of pi.
bool CVehicle::StartChaseCamera()
{
    const D3DXMATRIX& m = *GetWorldMatrix();
    s_fChaseHeading = std::atan2(m._12, m._11);
    return true;
}

// Writes a level frame at the vehicle's position, turned to the smoothed heading, and returns the
// speed. Each call advances the shared heading by the elapsed time, so calling it twice in a frame
// turns the camera twice.
float CVehicle::GetChaseCameraMatrix(D3DXMATRIX* pOut)
{
    const D3DXMATRIX& m = *GetWorldMatrix();
    const D3DXVECTOR3& V = *GetVelocity();
    const float fSpeed = D3DXVec3Length(&V);
    // Level speed along the body's forward axis. In the air the fixed 1 passes the test below, so
    // the camera follows the flight path even when the body has turned away from it.
    const float a = m_bAirborne ? 1.0f : m._11 * V.x + m._12 * V.y;
    const bool bMoving = fSpeed > kChaseFollowSpeed;
    // For the first 10 seconds of its life a vehicle is viewed along its body, unless it reverses.
    const bool bAlongVelocity = (bMoving && GetTime() - m_fCreationTime > 10 && a > kChaseFollowSpeed) || m_bReverse;
    D3DXVECTOR3 dir = bAlongVelocity ? V : D3DXVECTOR3(m._11, m._12, m._13);
    dir.z = 0;
    // Reversing, the camera trails the way the vehicle moves. Standing
    // still there is no such way (and a resting vehicle's shaking points
    // anywhere), so the camera keeps the way it looks.
    if ((m_bReverse && !bMoving) || D3DXVec3LengthSq(&dir) < 1e-8f)
        dir = D3DXVECTOR3(std::cos(s_fChaseHeading), std::sin(s_fChaseHeading), 0);
    D3DXVec3Normalize(&dir, &dir);
    float d = std::atan2(dir.y, dir.x) - s_fChaseHeading;
    // Takes the short way round: from heading 3.0 to -3.0 the difference of -6.0 becomes about
    // 0.283.
    if (d > kPi)
        d -= 2 * kPi;
    else if (d < -kPi)
        d += 2 * kPi;
    // The camera swings round faster the further it lags behind.
    const float fMaxTurn = std::fabs(d) / kPi * GetElapsedTime() * 7.853982f;
    // The limit works out at 2.5 * elapsed time * lag, so a frame of 0.02 seconds closes 5 percent
    // of the gap. From 0.4 seconds on the limit covers the whole lag and the heading jumps
    // straight to its goal.
    if (std::fabs(d) > fMaxTurn) {
        s_fChaseHeading += d > 0 ? fMaxTurn : -fMaxTurn;
        dir = D3DXVECTOR3(std::cos(s_fChaseHeading), std::sin(s_fChaseHeading), 0);
    } else {
        s_fChaseHeading = std::atan2(dir.y, dir.x);
    }
    D3DXMatrixIdentity(pOut);
    pOut->_11 = dir.x, pOut->_12 = dir.y, pOut->_13 = dir.z;
    // The side axis is the forward one turned a quarter to the left; the up axis stays (0, 0, 1)
    // from the identity, so the camera never rolls with the body.
    pOut->_21 = -dir.y, pOut->_22 = dir.x, pOut->_23 = 0;
    pOut->_41 = m._41, pOut->_42 = m._42, pOut->_43 = m._43;
    return fSpeed;
}

void CVehicle::DrawMapIcon(QPainter* pPainter, const int mapSize[2], const float worldRect[4])
{
    // The scale comes from the width and serves both axes. On a map 400 wide showing x from 0 to
    // 2000 it is 0.2, so a vehicle 500 and 1000 from the rectangle's first corner lands at pixel
    // (100, 200).
    const float s = float(mapSize[0]) / (worldRect[2] - worldRect[0]);
    const D3DXMATRIX& m = *GetWorldMatrix();
    const POINT pt{LONG((m._41 - worldRect[0]) * s), LONG((m._42 - worldRect[1]) * s)};
    SetMapIconPosition(pt);
    DrawIcon(pPainter, int(pt.x) - kIconHalfSize, int(pt.y) - kIconHalfSize,
             GetSelected() == this ? s_hSelectedIcon : s_hIcon);
}

bool CVehicle::AssignRaceCourse(CMission* pCourse)
{
    // Works as a switch: a vehicle that already has a course gives it up and gets false, even if
    // another course was passed in. A second call is needed to assign that one.
    if (m_pRaceCourse) {
        ReleaseRaceCourse();
        return false;
    }
    if (!pCourse || !pCourse->GetFirstWaypoint())
        return false;
    m_pRaceCourse = pCourse;
    // Pairs with ReleaseUser in ReleaseRaceCourse, which the destructor also calls, so each use
    // taken is given back once.
    pCourse->AddUser();
    m_pCurrentWaypoint = pCourse->GetFirstWaypoint();
    PlaceAtCourseStart();
    ResetGateProgress();
    m_botRecovery.Reset();
    CMissionPlanner::Refresh();
    return true;
}

void CVehicle::ReleaseRaceCourse()
{
    if (!m_pRaceCourse)
        return;
    m_pRaceCourse->ReleaseUser();
    // Cleared before ResetGateProgress, which therefore runs on a vehicle without a course.
    m_pRaceCourse = nullptr;
    ResetGateProgress();
}

// Takes the first waypoint of the current mission and shifts it by the grid offset along its own
// axes, as at construction, so vehicles with different offsets do not start on one spot. Without a
// mission or waypoint the vehicle stays where it is.
void CVehicle::PlaceAtCourseStart()
{
    CMission* pMission = CMission::GetCurrentMission();
    CWaypoint* pStart = pMission ? pMission->GetFirstWaypoint() : nullptr;
    if (!pStart)
        return;
    D3DXMATRIX frame = *pStart->GetWorldMatrix();
    frame._41 += m_vGridOffset.x * frame._11 + m_vGridOffset.y * frame._21;
    frame._42 += m_vGridOffset.x * frame._12 + m_vGridOffset.y * frame._22;
    PlaceAtRest(frame);
}

void CVehicle::PlaceAtRest(const D3DXMATRIX& frame)
{
    D3DXMATRIX* m = GetWorldMatrix();
    *m = frame;
    // The frame's own height is dropped for the terrain's at its x and y. AlignToTerrain has to
    // come last, as it works from this position and then raises the body onto its wheels.
    m->_43 = CTerrain::GetElevation(m->_41, m->_42);
    m_fSteerAngle = m_fWheelie = m_fThrottle = m_fSkid = 0;
    m_nGear = 0;
    *GetVelocity() = D3DXVECTOR3(0, 0, 0);
    *GetAngularVelocity() = D3DXVECTOR3(0, 0, 0);
    AlignToTerrain();
}
