// The main camera under the user's controls: keyboard motion and turning,
// zoom, the racing game's camera keys, and the free modes that the mouse and
// wheel drive (the flywheel, free look and strafe). Camera windows never
// read input, so their axes and flags stay zero.
#include "view/Camera.h"

#include "aircraft/Flight.h"
#include "aircraft/Snapshot.h"
#include "app/input/UserControls.h"
#include "app/script/Scenario.h"
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "app/services/RegistrySettings.h"
#include "platform/win/Windows.h"
#include "scene/markers/Ellipsoid.h"
#include "scene/math/MathUtil.h"
#include "terrain/Terrain.h"
#include "vehicles/Vehicle.h"
#include "view/CameraInput.h"
#include "view/FlywheelDialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// LoadFlywheelSettings and SaveFlywheelSettings must use the same section and key names, or a
// saved value is not found again.
constexpr const char* kFlywheelSection = "Flywheel Settings";
// Mouse movement beyond this many units a frame is a jump, not a gesture.
constexpr float kMouseLimit = 8.0f;
// Keyboard flight in grid units per second, and the fraction fine motion keeps.
constexpr float kKeyboardSpeed = 20.0f;
constexpr float kFineMotion = 0.01f;
// On small grids the keyboard still flies at least this many metres per
// grid unit of speed.
constexpr float kMinMetresPerUnit = 30.0f;
// The field of view at which the keys turn one radian a second.
constexpr float kTurnReferenceFov = 0.785f;
constexpr float kZoomRate = 0.1f;
constexpr float kMinFieldOfView = 0.2f;
constexpr float kMaxFieldOfView = 1.5f;
// Bounds the cruise of free look only; the flywheel's speed is limited by its decay instead. With
// a wheel step of 42 the cruise goes 42, 84, 100.
constexpr float kMaxCruiseSpeed = 100.0f;
// A horizontal viewing direction shorter than this is looking straight down.
constexpr float kStraightDown = 0.01f;
constexpr int kGameModeRacing = 0;

// The result is not brought back to unit length, so a tilted axis gives a shorter vector.
D3DXVECTOR3 Horizontal(const D3DXVECTOR3& v) { return D3DXVECTOR3(v.x, v.y, 0); }

// Adds to the translation row alone, so the move is in world axes and the rotation stays
// untouched.
void Translate(D3DXMATRIX* m, const D3DXVECTOR3& by)
{
    m->_41 += by.x;
    m->_42 += by.y;
    m->_43 += by.z;
}

// Over the ground along the viewing direction, or along the up axis when
// looking straight down.
D3DXVECTOR3 GroundForward(const D3DXMATRIX& world)
{
    D3DXVECTOR3 ahead = Horizontal(MatrixRow(world, 2));
    const float length = D3DXVec3Length(&ahead);
    // Unit length keeps the ground speed independent of pitch: looking 60 degrees down, the flat
    // part is only 0.5 long and is stretched back to 1.
    if (length > kStraightDown)
        return ahead / length;
    return Horizontal(MatrixRow(world, 1));
}

} // namespace

const CCamera::FLYWHEELSETTINGS CCamera::kDefaultFlywheelSettings = {0.34f, 0.6f, 0.92f, 0.1f, 42.0f, 10.0f};
// Shared by all cameras. It starts as a copy of the defaults, so the modes have rates to work with
// before LoadFlywheelSettings has run.
CCamera::FLYWHEELSETTINGS CCamera::s_FlywheelSettings = CCamera::kDefaultFlywheelSettings;

void CCamera::LoadFlywheelSettings()
{
    const FLYWHEELSETTINGS& d = kDefaultFlywheelSettings;
    FLYWHEELSETTINGS& s = s_FlywheelSettings;
    s.fFreeLook = ReadRegistryFloat(kFlywheelSection, "Free Look", d.fFreeLook);
    s.fSwingAbout = ReadRegistryFloat(kFlywheelSection, "Swing About", d.fSwingAbout);
    s.fComeToRest = ReadRegistryFloat(kFlywheelSection, "Come To Rest", d.fComeToRest);
    s.fZoomIntensity = ReadRegistryFloat(kFlywheelSection, "Zoom Intensity", d.fZoomIntensity);
    s.fInitialVelocity = ReadRegistryFloat(kFlywheelSection, "Initial Velocity", d.fInitialVelocity);
    s.fStrafe = ReadRegistryFloat(kFlywheelSection, "Strafe", d.fStrafe);
}

void CCamera::SaveFlywheelSettings()
{
    if (!s_pCurrentCamera)
        return;
    const FLYWHEELSETTINGS& s = s_FlywheelSettings;
    WriteRegistryFloat(kFlywheelSection, "Free Look", s.fFreeLook);
    WriteRegistryFloat(kFlywheelSection, "Swing About", s.fSwingAbout);
    WriteRegistryFloat(kFlywheelSection, "Come To Rest", s.fComeToRest);
    WriteRegistryFloat(kFlywheelSection, "Zoom Intensity", s.fZoomIntensity);
    WriteRegistryFloat(kFlywheelSection, "Initial Velocity", s.fInitialVelocity);
    WriteRegistryFloat(kFlywheelSection, "Strafe", s.fStrafe);
}

// Polls the input, then handles mode keys, motion, pivot marker and editor notice in that order.
// The axes and flags stay in members because the mode updates read them as well.
void CCamera::HandleInput()
{
    CUserControls* controls = CUserControls::GetUserControls();
    if (CSnapshot::GetPhotoDialog() || !controls)
        return;
    const float dt = GetElapsedTime();
    m_dwInputFlags = controls->Poll(m_fAxes, dt);
    m_fAxes[kMouseX] = std::clamp(m_fAxes[kMouseX], -kMouseLimit, kMouseLimit);
    m_fAxes[kMouseY] = std::clamp(m_fAxes[kMouseY], -kMouseLimit, kMouseLimit);

    // Skipped when free look is already on, so a held key does not set the mode again every frame.
    if (IsSet(m_dwInputFlags, INPUT_LEAVE_TARGET) && m_nMode != kModeFreeLook)
        SetMode(kModeFreeLook, nullptr);
    // A key that chose a vehicle view uses up the frame's input: no key motion or marker update
    // follows.
    if (GetGameMode() == kGameModeRacing && HandleVehicleCameraKeys())
        return;

    // A copy, not a pointer, because MoveByKeys changes the world matrix in place and the test for
    // movement below needs the old values.
    const D3DXMATRIX before = *GetWorldMatrix();
    MoveByKeys(dt);
    // In a mission without editing the keys still move the camera, but strafing, the marker and
    // the editor notice are left out.
    if (GetGameMode() == kGameModeMission && !CScenario::IsEditAllowed())
        return;
    if (IsSet(m_dwInputFlags, INPUT_MIDDLE_BUTTON) && IsSet(m_dwInputFlags, INPUT_RIGHT_BUTTON_OR_SHIFT))
        SetMode(kModeStrafe, nullptr);
    UpdatePivotMarker();
    HWND editor = GetTerrainEditorWindow();
    // Compared byte for byte, so the slightest change counts; sixteen floats have no padding that
    // could differ by chance.
    const bool moved = std::memcmp(&before, GetWorldMatrix(), sizeof before) != 0;
    // SendMessage returns only when the editor has handled the message, so the editor's work is
    // part of this frame. A hidden editor is not told.
    if (moved && editor && IsWindow(editor) && (GetWindowStyle(editor) & WS_VISIBLE))
        SendMessage(editor, WM_APP_CAMERA_MOVED, 0, 0);
}

// Returns true if a key chose a mode. With several keys down the first test wins. The next-camera
// key cycles animated chase, first person, third person; from any other mode, such as the fixed
// chase, it starts at the animated chase.
bool CCamera::HandleVehicleCameraKeys()
{
    CVehicle* vehicle = CVehicle::GetPlayerVehicle(false);
    const INPUTFLAGS flags = m_dwInputFlags;
    int mode = 0;
    if (IsSet(flags, INPUT_MOTION_CAM))
        mode = kModeAnimatedChase;
    else if (IsSet(flags, INPUT_FIXED_CAM))
        mode = kModeFixedChase;
    else if (IsSet(flags, INPUT_DRIVER_CAM))
        mode = kModeDriverFirstPerson;
    else if (IsSet(flags, INPUT_INERTIA_CAM))
        mode = kModeDriverThirdPerson;
    else if (IsSet(flags, INPUT_NEXT_CAM))
        mode = m_nMode == kModeAnimatedChase      ? kModeDriverFirstPerson
               : m_nMode == kModeDriverFirstPerson ? kModeDriverThirdPerson
                                                   : kModeAnimatedChase;
    else
        return false;
    SetMode(mode, vehicle);
    return true;
}

void CCamera::MoveByKeys(float dt)
{
    float speed = kKeyboardSpeed * (IsSet(m_dwInputFlags, INPUT_SLOW_MOVE) ? kFineMotion : 1.0f);
    // On a grid of 10 metres per unit the speed becomes 20 * 30 / 10 = 60 units, or 600 metres, a
    // second. The test for a positive size guards the division.
    const float metres = CTerrain::GridToMeters(1.0f);
    if (metres > 0 && metres < kMinMetresPerUnit)
        speed *= kMinMetresPerUnit / metres;
    const float step = speed * dt;
    // Turning slows as the view narrows, so a zoomed picture stays controllable: at a field of
    // view of 0.2 the keys turn about 0.25 radians a second.
    const float turn = m_fFieldOfView / kTurnReferenceFov * dt;
    const INPUTFLAGS flags = m_dwInputFlags;
    D3DXMATRIX* world = GetWorldMatrix();

    // The tests are independent, so held keys combine, each acting on the matrix the one before
    // left behind.
    if (IsSet(flags, INPUT_PAN_UP))
        MatrixRotateLocalAxes(world, 0, -turn, 0);
    if (IsSet(flags, INPUT_DOLLY_LEFT))
        Translate(world, Horizontal(MatrixRow(*world, 0)) * -step);
    if (IsSet(flags, INPUT_PAN_LEFT))
        MatrixRotateWorldAxes(world, 0, 0, -turn);
    if (IsSet(flags, INPUT_DOLLY_RIGHT))
        Translate(world, Horizontal(MatrixRow(*world, 0)) * step);
    if (IsSet(flags, INPUT_PAN_RIGHT))
        MatrixRotateWorldAxes(world, 0, 0, turn);
    // Straight up in the world, not along the camera's own up axis, so climbing does not drift
    // when the camera is pitched.
    if (IsSet(flags, INPUT_DOLLY_UP))
        world->_43 += step;
    HandleZoomInput();
    if (IsSet(flags, INPUT_DOLLY_FORWARD))
        Translate(world, GroundForward(*world) * step);
    if (IsSet(flags, INPUT_PAN_DOWN))
        MatrixRotateLocalAxes(world, 0, turn, 0);
    if (IsSet(flags, INPUT_DOLLY_DOWN))
        world->_43 -= step;
    if (IsSet(flags, INPUT_DOLLY_BACK))
        Translate(world, GroundForward(*world) * -step);
}

void CCamera::UpdatePivotMarker()
{
    // The marker can be deleted with the scene while this pointer still holds its address, so a
    // test for null would not be enough.
    if (!CEllipsoid::IsLive(m_pPivotMarker))
        return;
    // The marker shows the orbit pivot once the middle button has been used
    // in the fixed chase, and stays until the mode changes.
    if (m_nMode != kModeFixedChase)
        m_pPivotMarker->SetEnabled(0);
    else if (IsSet(m_dwInputFlags, INPUT_MIDDLE_BUTTON))
        m_pPivotMarker->SetEnabled(1);
    // Overrides the switching above. The target is tested first so that no target and no flight do
    // not count as a match.
    if (m_pTarget && m_pTarget == CFlight::GetFirstFlight())
        m_pPivotMarker->SetEnabled(0);
    D3DXMATRIX frame;
    GetPivotFrame(&frame);
    // Only the position is copied; the marker keeps its own rotation and scale.
    D3DXMATRIX* marker = m_pPivotMarker->GetWorldMatrix();
    marker->_41 = frame._41;
    marker->_42 = frame._42;
    marker->_43 = frame._43;
}

void CCamera::HandleZoomInput()
{
    const float dt = GetElapsedTime();
    float fov = m_fFieldOfView;
    if (IsSet(m_dwInputFlags, INPUT_ZOOM_IN))
        fov = std::max(fov - kZoomRate * dt, kMinFieldOfView);
    if (IsSet(m_dwInputFlags, INPUT_ZOOM_OUT))
        fov = std::min(fov + kZoomRate * dt, kMaxFieldOfView);
    // At a limit the clamped value equals the current one, so a key held there causes no further
    // changes.
    if (fov != m_fFieldOfView)
        ChangeFieldOfView(fov);
}

// Without a target the pivot is the stored matrix; with one it follows the target's current frame.
D3DXMATRIX* CCamera::GetPivotFrame(D3DXMATRIX* pOut)
{
    if (!m_pTarget) {
        *pOut = m_matPivot;
        return pOut;
    }
    *pOut = *m_pTarget->GetWorldMatrix();
    // The offset is in world axes and does not turn with the target, as in UpdateFixedChase.
    Translate(pOut, m_vecTargetOffset);
    return pOut;
}

// Each frame with wheel movement adds or takes one fixed kick, whatever the size of the movement,
// and the speed then decays. With a rest setting of 0.92 and a frame of 0.02 seconds, 42 falls to
// 37.8.
void CCamera::UpdateFlywheel()
{
    const float dt = GetElapsedTime();
    if (m_fAxes[kWheel] > 0)
        m_fSpeed += s_FlywheelSettings.fInitialVelocity;
    else if (m_fAxes[kWheel] < 0)
        m_fSpeed -= s_FlywheelSettings.fInitialVelocity;
    D3DXMATRIX* world = GetWorldMatrix();
    Translate(world, MatrixRow(*world, 2) * (m_fSpeed * dt));
    // A long frame would make the factor negative and fly the camera
    // backwards; it stops instead.
    m_fSpeed *= std::max(s_FlywheelSettings.fComeToRest - dt, 0.0f);
    UpdateViewMatrix();
}

void CCamera::UpdateFreeLook()
{
    const float dt = GetElapsedTime();
    const INPUTFLAGS held = INPUT_MIDDLE_BUTTON | INPUT_LEAVE_TARGET;
    // Either input keeps the mode alive, and a target keeps it without any.
    if (!(m_dwInputFlags & held) && !m_pTarget)
        SetMode(kModeDefault, nullptr);
    D3DXMATRIX* world = GetWorldMatrix();
    if (!m_pTarget) {
        // A cruise: the wheel sets a steady speed that does not die away.
        if (m_fAxes[kWheel] > 0)
            m_fSpeed = std::min(m_fSpeed + s_FlywheelSettings.fInitialVelocity, kMaxCruiseSpeed);
        else if (m_fAxes[kWheel] < 0)
            m_fSpeed = std::max(m_fSpeed - s_FlywheelSettings.fInitialVelocity, 0.0f);
        Translate(world, MatrixRow(*world, 2) * (m_fSpeed * dt));
    } else {
        // The camera sits at the target's position plus the offset but takes no rotation from it,
        // so the mouse alone decides where it looks.
        D3DXVECTOR3 at;
        m_pTarget->GetPosition(&at);
        at += m_vecTargetOffset;
        world->_41 = at.x;
        world->_42 = at.y;
        world->_43 = at.z;
    }
    // Caps the time step for the mouse, so one slow frame cannot swing the view far round.
    const float q = std::min(dt, kMaxMouseStep);
    const float rate = s_FlywheelSettings.fFreeLook;
    // Yaw is about the world's vertical and pitch about the camera's own axis, which keeps the
    // horizon from tilting as the two add up. Pitch runs at half the rate.
    MatrixRotateWorldAxes(world, 0, 0, rate * m_fAxes[kMouseX] * q);
    MatrixRotateLocalAxes(world, 0, -m_fAxes[kMouseY] * rate * q * 0.5f, 0);
    UpdateViewMatrix();
}

void CCamera::UpdateStrafe()
{
    // Both inputs must stay down; releasing either ends the strafe.
    if (!IsSet(m_dwInputFlags, INPUT_MIDDLE_BUTTON) || !IsSet(m_dwInputFlags, INPUT_RIGHT_BUTTON_OR_SHIFT))
        SetMode(kModeDefault, nullptr);
    const float q = std::min(GetElapsedTime(), kMaxMouseStep) * s_FlywheelSettings.fStrafe;
    D3DXMATRIX* world = GetWorldMatrix();
    // Moves in the plane of the picture, along the camera's right and up axes, so the viewing
    // direction does not change.
    const D3DXVECTOR3 slide = MatrixRow(*world, 0) * (m_fAxes[kMouseX] * q) + MatrixRow(*world, 1) * (m_fAxes[kMouseY] * q);
    Translate(world, slide);
    UpdateViewMatrix();
}

void CCamera::ShowFlywheelSettingsDialog(HWND hParent) { CFlywheelDialog::Show(hParent); }
