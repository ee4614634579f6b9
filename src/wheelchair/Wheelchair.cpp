// The wheelchair: making the single one, its scene element, placement,
// camera frames, bounding volume, sounds and device objects.
#include "wheelchair/Wheelchair.h"

#include "app/audio/Sound.h"
#include "app/input/UserControls.h"
#include "app/services/Timer.h"
#include "platform/win/MessageBox.h"
#include "scene/animated/AnimatedMeshProperties.h"
#include "scene/math/MathUtil.h"
#include "scene/meshes/MeshObject.h"
#include "scene/meshes/MeshProperties.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"
#include "wheelchair/Apple.h"
#include "wheelchair/MissingGameData.h"
#include "wheelchair/WheelchairPhysics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// In the order of the Sound enum, which indexes both this table and s_apSounds; a new sound needs
// its place in both.
constexpr const char* kSoundFiles[CWheelchair::kSoundCount] = {
    "ZANT\\ApplePickedRed.wav", "ZANT\\ApplePickedRotten.wav", "ZANT\\ApplePickedGolden.wav", "ZANT\\Grunt.wav",
    "ZANT\\Collision.wav",      "ZANT\\Turbo.wav",             "ZANT\\BackgroundMusic.wav"};
// The driver's third-person view: behind the chair, a little above it.
constexpr float kChaseRows[16] = {-0.0215787f, -0.999767f, 0, 0, 0.0646487f, -0.00139537f, 0.997907f, 0,
                                  -0.997675f,  0.0215336f, 0.064664f, 0, 0, 0, 10.9501f, 1};
constexpr float kChaseDistance = 60.0f;

// The default input reader. Without a controls object it still fills every axis, with zero, and
// returns no flags, so the caller does not read unset values.
INPUTFLAGS ReadUserControls(float* pfAxes)
{
    CUserControls* pControls = CUserControls::GetUserControls();
    if (!pControls) {
        for (int i = 0; i < kInputAxisCount; ++i)
            pfAxes[i] = 0;
        return 0;
    }
    return pControls->Poll(pfAxes, CGameObject::GetElapsedTime());
}

} // namespace

CWheelchair* CWheelchair::s_pWheelchair = nullptr;
CWheelchair::InputReader CWheelchair::s_pInputReader = ReadUserControls;
CSound* CWheelchair::s_apSounds[kSoundCount] = {};
float CWheelchair::s_fLastDrive = 0;
int CWheelchair::s_nWheelPush = 0;
float CWheelchair::s_fWheelPushTime = 0;
float CWheelchair::s_fLastCollisionTime = 0;
D3DXVECTOR3 CWheelchair::s_vLastChaseDirection(1, 0, 0);
bool CWheelchair::s_bChaseDirectionSet = false;
int CWheelchair::s_nDirectionSign = 1;
float CWheelchair::s_fLastHeadingDifference = 0;
float CWheelchair::s_fLastReversalTime = 0;

// Only x and y of the position count; the height comes from the terrain. While a chair exists,
// that one is returned unmoved and both arguments are ignored, so of two scene elements the first
// decides.
CWheelchair* CWheelchair::Create(const D3DXVECTOR3* pPosition, float fAngle)
{
    if (s_pWheelchair)
        return s_pWheelchair;
    CAnimatedMeshProperties* pProperties = CAnimatedMeshProperties::GetFirst();
    while (pProperties && pProperties->GetClass() != kRecordClass)
        pProperties = pProperties->GetNext();
    if (!pProperties) {
        MessageBox(GetMainWindow(), "Could not find a WHEELCHAIR-class object", "CWheelchair::Create()", MB_OK);
        return nullptr;
    }
    const D3DXVECTOR3 at(pPosition->x, pPosition->y, CTerrain::GetElevation(pPosition->x, pPosition->y));
    auto* pChair = new CWheelchair(&at, pProperties, fAngle);
    pChair->LoadSounds();
    return pChair;
}

void CWheelchair::LoadSounds()
{
    // The last sound answers for the whole set, since the loop below fills it last. The pointer
    // outlives the chair, so it is looked up in the sound list before it is reused.
    if (s_apSounds[kSoundCount - 1] && CSound::IsListed(s_apSounds[kSoundCount - 1]))
        return;
    for (int i = 0; i < kSoundCount; ++i)
        s_apSounds[i] = new CSound(kSoundFiles[i]);
}

void CWheelchair::PlaySound(int n)
{
    if (s_apSounds[n] && CSound::IsListed(s_apSounds[n]))
        s_apSounds[n]->Play(1.0f, 0.0f, 0);
}

// Leaves the sounds, the input reader and the chair pointer alone; only the driving and camera
// memory goes back to its starting values.
void CWheelchair::ResetClassState()
{
    s_fLastDrive = 0;
    s_nWheelPush = 0;
    s_fWheelPushTime = 0;
    s_fLastCollisionTime = 0;
    ForgetChaseCamera();
}

void CWheelchair::ForgetChaseCamera()
{
    s_vLastChaseDirection = D3DXVECTOR3(1, 0, 0);
    s_bChaseDirectionSet = false;
    s_nDirectionSign = 1;
    s_fLastHeadingDifference = 0;
    s_fLastReversalTime = 0;
}

// Measures the box before RestoreDeviceObjects runs, because CreateShadow cuts the shadow's
// corners from it. The master timer stays stopped from the first statement to the last, so an
// early return added between them would leave it stopped.
CWheelchair::CWheelchair(const D3DXVECTOR3* pPosition, CAnimatedMeshProperties* pProperties, float fHeading)
    : CAnimatedMeshObject(pPosition, pProperties), m_fCreationTime(GetTime()), m_fLastTrailTime(GetTime()),
      m_fPickTime(GetTime()), m_fGoldenStart(GetTime())
{
    // Loading is not simulation time.
    CTimer::StopMaster();
    s_pWheelchair = this;
    MatrixRotateLocalAxes(GetWorldMatrix(), fHeading, 0, 0);
    D3DXMatrixIdentity(&m_matFirstPerson);
    D3DXMatrixIdentity(&m_matHand);
    GetBoundingBox(&m_vBoxMin, &m_vBoxMax);
    AddToMovingList();
    SetCollisionFlags(kOnMovingList);
    CreateHeldApples();
    // The controller may not exist yet; RestoreDeviceObjects then does the binding, and
    // m_bAnimationsBound keeps it from happening twice.
    if (m_pAnimationController)
        BindAnimations();
    CWheelchairPhysics::Load();
    if (CUserControls* pControls = CUserControls::GetUserControls())
        pControls->SetJoystickActive(true);
    // A new round's camera starts as the first round's did: kept from the
    // last round, it would swing round the new chair to face the way that
    // chair last drove, into the trees round the start.
    ForgetChaseCamera();
    if (CCamera* pCamera = CCamera::GetMainCamera()) {
        pCamera->SetMode(CCamera::kModeDriverThirdPerson, this);
        *pCamera->GetChaseMatrix() = D3DXMATRIX(kChaseRows);
        pCamera->SetChaseDistance(kChaseDistance);
    }
    if (GetDevice())
        RestoreDeviceObjects(GetDevice());
    CTimer::StartMaster();
}

CWheelchair::~CWheelchair()
{
    DeleteDeviceObjects();
    for (CMeshObject*& pApple : m_apHeldApple) {
        CGameObject::DeleteIfAlive(pApple);
        pApple = nullptr;
    }
    // The constructor overwrites the pointer, so a chair destroyed after a newer one was made must
    // not clear the newer one's entry.
    if (s_pWheelchair == this)
        s_pWheelchair = nullptr;
    CWheelchairPhysics::SaveIfChanged();
}

// Makes one invisible apple of each kind, which PoseBody carries along with the hand. A missing
// record stops the loop and leaves the later entries null, which is why PoseBody and
// UpdateAnimation test each entry.
void CWheelchair::CreateHeldApples()
{
    const D3DXVECTOR3 origin(0, 0, 0);
    for (int kind = 0; kind < CApple::kKindCount; ++kind) {
        CMeshProperties* pProperties = CMeshProperties::GetByMeshName(CApple::GetRecordName(kind));
        if (!pProperties) {
            const std::string text = "Error loading apple model.\nThe program will now terminate.\n\n" +
                                     CMeshProperties::DescribeMissingRecord(CApple::GetRecordName(kind));
            EndForMissingGameData(text.c_str(), "CWheelchair");
            return;
        }
        m_apHeldApple[kind] = new CMeshObject(&origin, pProperties);
        m_apHeldApple[kind]->SetOpacity(0);
        m_apHeldApple[kind]->SetDoNotSave(true);
    }
}

// Looks up each animation's properties, set index and period. An index of -1 marks a set that was
// not found, and SetTrackSet then leaves the track as it is.
void CWheelchair::BindAnimations()
{
    // In this order, so that a missing one is reported as the program's
    // data has always been checked.
    constexpr int kOrder[kAnimationCount] = {kMoveForward, kMoveBackward, kRollForward, kRollBackward, kTurnLeft,
                                             kTurnRight,   kGrabStart,    kGrabLose,    kGrabWin};
    constexpr const char* kNames[kAnimationCount] = {"MoveForward", "MoveBackward", "RollForward",
                                                     "RollBackward", "TurnRight",    "TurnLeft",
                                                     "GrabStart",   "GrabLose",     "GrabWin"};
    // Once: a missing one is reported only once.
    m_bAnimationsBound = true;
    for (int n : kOrder) {
        m_apAnimation[n] = FindAnimation(kNames[n]);
        m_anSetIndex[n] = m_apAnimation[n] ? FindAnimationSet(kNames[n], &m_adPeriod[n]) : -1;
        if (m_anSetIndex[n] < 0) {
            char text[256];
            std::snprintf(text, sizeof text, "Can't find %s animation for %s\nThe program will now terminate.",
                          kNames[n], GetProperties() ? GetProperties()->GetName() : "");
            EndForMissingGameData(text, "CWheelchair");
            return;
        }
    }
}

void CWheelchair::LoadFromFile(CXmlDocument* pDoc, XMLNODE element)
{
    const D3DXVECTOR2 coords = pDoc->GetCheckedVector2Attribute(element, "Coords", kAnyCoordinate);
    const float angle = pDoc->GetCheckedFloatAttribute(element, "Angle", 0.0f, kAnyCoordinate);
    const D3DXVECTOR3 at(coords.x, coords.y, 0);
    Create(&at, angle);
}

// Only the ground position and heading are saved; the height is taken from the terrain again on
// loading. The heading is the direction of the chair's x axis on the ground: with an x axis of (0,
// 1, 0) it is atan2(1, 0), about 1.571.
void CWheelchair::SaveToFile(CXmlDocument* pDoc, XMLNODE parent)
{
    XMLNODE element = pDoc->AddElement(parent, "Wheelchair", nullptr);
    const D3DXMATRIX& m = *GetWorldMatrix();
    const D3DXVECTOR2 coords(m._41, m._42);
    pDoc->SetVector2Attribute(element, "Coords", &coords);
    pDoc->SetFloatAttribute(element, "Angle", std::atan2(m._12, m._11));
    pDoc->ReleaseNode(element);
}

// Sets the height along with x and y, so that the chair stands on the ground at its new place
// before AlignToTerrain fits it to the terrain.
void CWheelchair::MoveTo(float x, float y)
{
    D3DXMATRIX& m = *GetWorldMatrix();
    m._41 = x;
    m._42 = y;
    m._43 = CTerrain::GetElevation(x, y);
    AlignToTerrain();
}

// The raise is ignored, because the chair's height follows the terrain; the turn is made about the
// world's axes and followed by a new fit to the ground.
void CWheelchair::RotateAndRaise(float fAngle, float)
{
    MatrixRotateWorldAxes(GetWorldMatrix(), 0, 0, fAngle);
    AlignToTerrain();
}

// The frame is the one PoseBody last computed, which is why Render poses the body even when it
// then draws nothing.
bool CWheelchair::GetCameraMatrix(D3DXMATRIX* pOut)
{
    *pOut = m_matFirstPerson;
    return true;
}

bool CWheelchair::StartChaseCamera()
{
    const D3DXMATRIX& m = *GetWorldMatrix();
    m_fCameraHeading = std::atan2(m._12, m._11);
    return true;
}

// Multiplies the record's scale by the forward animation's speed factor, each counting as 1 when
// missing: a scale of 10 and a factor of 1.5 give 15.
float CWheelchair::GetSpeedScale() const
{
    CAnimatedMeshProperties* pProperties = GetProperties();
    const float speedFactor = m_apAnimation[kMoveForward] ? m_apAnimation[kMoveForward]->m_fSpeedFactor : 1.0f;
    return (pProperties ? pProperties->m_fScalingFactor : 1.0f) * speedFactor;
}

void CWheelchair::GetHandPosition(D3DXVECTOR3* pOut) const
{
    *pOut = D3DXVECTOR3(m_matHand._41, m_matHand._42, m_matHand._43);
}

bool CWheelchair::GetBoundingVolume(BOUNDINGVOLUME* pVolume)
{
    pVolume->fRadius = GetBoundingSphere(&pVolume->vCenter);
    GetBoundingBox(&pVolume->vBoxMin, &pVolume->vBoxMax);
    pVolume->vBoxMin.z = 0;
    // The box covers the side the chair moves to, stretched by one step's
    // travel: a long frame moves the chair in several.
    const D3DXMATRIX& m = *GetWorldMatrix();
    const D3DXVECTOR3 x(m._11, m._12, m._13);
    const float s = D3DXVec3Dot(GetVelocity(), &x), dt = std::min(GetElapsedTime(), kLongestStep);
    if (s > 0) {
        pVolume->vBoxMin.x = 0;
        pVolume->vBoxMax.x += dt * s;
    } else if (s < 0) {
        pVolume->vBoxMax.x = 0;
        pVolume->vBoxMin.x += dt * s;
    }
    return true;
}
