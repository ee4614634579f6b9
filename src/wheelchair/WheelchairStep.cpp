// The wheelchair's physics step: input, drive and brakes, slope and
// friction, top speed, the move with its collision stop, turning and the
// wheels' rotation.
#include "wheelchair/Wheelchair.h"

#include "app/log/Log.h"
#include "app/script/Scenario.h"
#include "app/audio/Sound.h"
#include "app/input/UserControls.h"
#include "environment/ParticleSystem.h"
#include "platform/input/Cursor.h"
#include "platform/math/Pi.h"
#include "platform/win/Windows.h"
#include "platform/win/WindowMessages.h"
#include "scene/math/MathUtil.h"
#include "terrain/GroundEdge.h"
#include "wheelchair/Apple.h"
#include "wheelchair/WheelchairPhysics.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDriveAxis = 0;
constexpr int kSteerAxis = 1;
constexpr int kWheelAxis = 5;
constexpr float kDeadZone = 0.05f;
constexpr float kStandstill = 0.035f;
// A grab started slower than this brakes the chair to a stop.
constexpr float kGrabBrakeSpeed = 0.5f;
// A wheel push lasts this long without another notch.
constexpr float kWheelPushSeconds = 0.3f;
constexpr float kWheelDriveRate = 50.0f;
constexpr float kMouseTurnRate = 100.0f;
constexpr float kCollisionSoundGap = 1.0f;
// The Reverse action pulls the wheels back: far more friction.
constexpr float kPulledBackFriction = 250.0f;
constexpr float kSideFrictionAtRest = 250.0f;
constexpr float kSideFriction = 240.0f;
constexpr float kWheelTurnScale = 0.007f;
constexpr float kParticleSpeedLimit = 10.0f;

// Stops at zero instead of crossing it: -0.3 by 0.5 gives 0, not 0.2. The amount must not be
// negative.
float MoveTowardsZero(float v, float by)
{
    const float step = std::min(std::fabs(v), by);
    return v > 0 ? v - step : v + step;
}

bool BothButtons()
{
    const WPARAM keys = CUserControls::GetFrameMouseKeyFlags();
    return (keys & MK_LBUTTON) && (keys & MK_RBUTTON);
}

} // namespace

// Without an input reader the axes and flags are zero and the step still runs, so a rolling chair
// goes on moving and slowing down.
void CWheelchair::FrameMove()
{
    float axes[kInputAxisCount] = {};
    const INPUTFLAGS flags = s_pInputReader ? s_pInputReader(axes) : 0;
    Step(axes, flags);
}

void CWheelchair::Step(const float* pfAxes, INPUTFLAGS dwFlags)
{
    if (s_apSounds[kMusic] && CSound::IsListed(s_apSounds[kMusic]) && !s_apSounds[kMusic]->IsPlaying())
        s_apSounds[kMusic]->Play(0.7f, 0.0f, 1);
    ShowGoldenWheels();
    // The physics stays stable only in short steps, and a slow machine must
    // drive as a quick one: a long frame runs as several steps of at most
    // kLongestStep. Everyone else sees the frame as it is. The wheel's
    // notches and the grab key came once in the frame: the first step takes
    // them.
    float axes[kInputAxisCount];
    std::copy(pfAxes, pfAxes + kInputAxisCount, axes);
    INPUTFLAGS flags = dwFlags;
    StepInSlices([&] {
        StepOnce(axes, flags);
        axes[kWheelAxis] = 0;
        flags &= ~INPUT_RESET_VEHICLE;
        return true;
    });
}

// Runs one slice in a fixed order. The speeds are read back from the velocity before ApplyDrive
// and ApplyFriction change them, and MoveAndCollide turns them into velocity again. Turn comes
// after the move, so the next slice projects the old velocity on the turned axes: part of it
// becomes lateral speed, which side friction then eats.
void CWheelchair::StepOnce(const float* pfAxes, INPUTFLAGS dwFlags)
{
    const float now = GetTime();
    EndGoldenWhenDue(now);
    // Only a stall of minutes makes longer steps: the chair drives none
    // longer, and sits out the rest.
    const float dt = std::min(GetElapsedTime(), kLongestStep);

    const CWheelchairPhysics::SETTINGS& physics = CWheelchairPhysics::Get();
    // m_fLastForwardSpeed still holds the previous step's speed here, because the speeds are read
    // further down. An axis against that motion, or a backward wheel notch, drives at the braking
    // rate.
    float rate = pfAxes[kDriveAxis] * m_fLastForwardSpeed < 0 || pfAxes[kWheelAxis] < 0 ? physics.fBraking
                                                                                        : physics.fAcceleration;
    rate *= m_fSpeedFactor;
    if (pfAxes[kDriveAxis] != 0)
        m_fInputSeen = 1.0f;
    const bool bEditAllowed = CScenario::IsEditAllowed() != 0;
    const float drive = ReadDrive(pfAxes, dt, bEditAllowed);
    ReadSpeedsFromVelocity();
    ApplyDrive(drive, rate, dt);
    ApplyFriction(dwFlags, dt);
    MoveAndCollide(dt);
    m_fLastForwardSpeed = m_fForwardSpeed;
    Turn(pfAxes, dt, bEditAllowed);
    TurnWheels(dt);
    UpdateAnimation(pfAxes, dwFlags);
    CApple::LandDue();
    UpdateAppleTrail();
    AdvanceAnimationClock(dt);
}

// Called once a frame, outside the slices, so a long frame does not multiply the particles. Each
// velocity component is halved, then limited: 30 becomes 15, then 10.
void CWheelchair::ShowGoldenWheels()
{
    if (!m_bGoldenActive)
        return;
    const D3DXVECTOR3& v = *GetVelocity();
    auto limit = [](float c) { return std::clamp(c / 2, -kParticleSpeedLimit, kParticleSpeedLimit); };
    const D3DXVECTOR3 velocity(limit(v.x), limit(v.y), limit(v.z));
    for (ANIMATEDFRAME* pWheel : {m_pLeftWheelFrame, m_pRightWheelFrame}) {
        if (!pWheel)
            continue;
        const D3DXMATRIX& w = pWheel->CombinedTransformationMatrix;
        const D3DXVECTOR3 at(w._41, w._42, w._43);
        new CParticleSystem(&at, &velocity, 1.0f, "MagicianGolden.par");
    }
}

void CWheelchair::EndGoldenWhenDue(float now)
{
    if (m_bGoldenActive && now - m_fGoldenStart > kGoldenSeconds) {
        m_bGoldenActive = 0;
        m_fSpeedFactor = 1.0f;
    }
}

// Gives the drive for this step; the drive axis wins over the mouse. The mouse drive is kept
// between steps: a wheel notch arrives in one slice only, but s_nWheelPush remembers it for 0.3 s,
// so later slices go on pushing.
float CWheelchair::ReadDrive(const float* pfAxes, float dt, bool bEditAllowed)
{
    // Where the scene cannot be edited the mouse belongs to the game.
    if (!bEditAllowed) {
        const float now = GetTime();
        if (now > s_fWheelPushTime + kWheelPushSeconds)
            s_nWheelPush = 0;
        if (pfAxes[kWheelAxis] != 0) {
            m_fInputSeen = 1.0f;
            s_nWheelPush = pfAxes[kWheelAxis] > 0 ? 1 : -1;
            s_fWheelPushTime = now;
        }
        // At dt 0.01 each step adds 0.5, so two steps from rest reach full drive. With no push the
        // drive fades by the factor 1 - dt, which leaves a little over a third after a second.
        if (s_nWheelPush == 1)
            m_fMouseDrive = std::min(1.0f, m_fMouseDrive + kWheelDriveRate * dt);
        else if (pfAxes[kWheelAxis] < 0 || s_nWheelPush == -1)
            m_fMouseDrive = std::max(-1.0f, m_fMouseDrive - kWheelDriveRate * dt);
        else
            m_fMouseDrive *= 1 - dt;
        RECT client{};
        if (HWND hWnd = GetMainWindow(); hWnd && GetClientRect(hWnd, &client)) {
            POINT centre{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
            ClientToScreen(hWnd, &centre);
            SetCursorPos(int(centre.x), int(centre.y));
        }
        if (BothButtons()) {
            m_fInputSeen = 1.0f;
            m_fBrakeStartTime = now;
        }
    }
    return pfAxes[kDriveAxis] != 0 ? pfAxes[kDriveAxis] : m_fMouseDrive;
}

// Changes the forward speed by gravity along the slope and by the drive or brake. m._13 is the
// height part of the forward axis: at 0.6 the nose points up, g is negative for a positive
// gravity, and c = sqrt(1 - 0.36) = 0.8 scales push and brake.
void CWheelchair::ApplyDrive(float fDrive, float fRate, float dt)
{
    const CWheelchairPhysics::SETTINGS& physics = CWheelchairPhysics::Get();
    const float now = GetTime();
    const D3DXMATRIX& m = *GetWorldMatrix();
    const float g = -dt * physics.fGravity * m._13;
    float drive = fDrive;
    if (std::fabs(drive) < kDeadZone) {
        drive = 0;
        m_nPushDirection = 0;
    } else {
        // Only a growing input pushes: letting go of the key never brakes.
        m_nPushDirection = drive > 0 && drive >= s_fLastDrive ? 1 : drive < 0 && drive <= s_fLastDrive ? -1 : 0;
        s_fLastDrive = drive;
    }
    const float c = std::sqrt(std::max(0.0f, 1 - m._13 * m._13));
    float push = dt * drive * fRate * c;
    const float brake = physics.fBraking * dt * c;
    if (std::fabs(m_fForwardSpeed) < kGrabBrakeSpeed && m_nCurrentAnimation == kGrabStart)
        m_fBrakeStartTime = now;
    if (m_fBrakeStartTime != 0) {
        if (now <= m_fBrakeStartTime + kTimedBrakeSeconds) {
            // The timed brake replaces the drive and takes away at most what motion and gravity
            // add up to: speed 0.3, g -0.01 and brake 0.5 give a push of -0.29, so the speed ends
            // at 0 instead of reversing.
            push = g + m_fForwardSpeed > 0 ? -std::min(g + m_fForwardSpeed, brake)
                                           : std::min(-m_fForwardSpeed - g, brake);
        } else {
            LogPrint("Changing D", false);
            m_fBrakeStartTime = 0;
        }
    }
    if (std::fabs(m_fForwardSpeed) < kStandstill || float(m_nPushDirection) * m_fForwardSpeed >= 0) {
        m_fForwardSpeed += g + push;
    } else {
        // Driving against the motion brakes, down to a stop and no further.
        m_fBrakeStartTime = now;
        // The brake time renewed above outlasts the stop, so a key held against the motion first
        // holds the chair still and drives it the other way only once kTimedBrakeSeconds have
        // passed.
        if (m_nPushDirection == -1)
            m_fForwardSpeed = g + m_fForwardSpeed <= brake ? 0 : m_fForwardSpeed - brake;
        else
            m_fForwardSpeed = -m_fForwardSpeed - g <= brake ? 0 : m_fForwardSpeed + brake;
    }
    m_fLateralSpeed += -physics.fGravity * m._23 * dt;
}

void CWheelchair::ApplyFriction(INPUTFLAGS dwFlags, float dt)
{
    const CWheelchairPhysics::SETTINGS& physics = CWheelchairPhysics::Get();
    const D3DXMATRIX& m = *GetWorldMatrix();
    float f = physics.fFriction * dt;
    if (dwFlags & INPUT_REVERSE) {
        m_fInputSeen = 1.0f;
        f *= kPulledBackFriction;
    }
    m_fForwardSpeed = MoveTowardsZero(m_fForwardSpeed, f);
    // ApplyDrive has just added this same product, so an exact match means the lateral speed was 0
    // before it. The expression must stay identical in both places, or rounding would spoil the
    // test. A chair at rest gets the higher side friction, 250 instead of 240.
    const bool bWasAtRest = m_fLateralSpeed == -physics.fGravity * m._23 * dt;
    const float h = std::sqrt(std::max(0.0f, 1 - m._23 * m._23)) * physics.fFriction * dt *
                    (bWasAtRest ? kSideFrictionAtRest : kSideFriction);
    m_fLateralSpeed = MoveTowardsZero(m_fLateralSpeed, h);
    const float cap = physics.fTopSpeed * m_fSpeedFactor, s = dt * physics.fGravity * m._13;
    if (m._13 <= 0)
        m_fForwardSpeed = std::clamp(m_fForwardSpeed, -cap - s, cap);
    else
        m_fForwardSpeed = std::clamp(m_fForwardSpeed, -cap, cap + s);
    if (std::fabs(m_fForwardSpeed) < kStandstill && float(m_nPushDirection) * m_fForwardSpeed < 0)
        m_fForwardSpeed = 0;
}

// The chair's own speeds along its axes, from its velocity.
void CWheelchair::ReadSpeedsFromVelocity()
{
    // The inverse of the product in MoveAndCollide, so the scale must not be 0. Speed along the
    // chair's own up axis is not read and is lost when the velocity is rebuilt.
    const float K = GetSpeedScale();
    const D3DXMATRIX& m = *GetWorldMatrix();
    const D3DXVECTOR3 x(m._11, m._12, m._13), y(m._21, m._22, m._23);
    m_fForwardSpeed = D3DXVec3Dot(&x, GetVelocity()) / K;
    m_fLateralSpeed = D3DXVec3Dot(&y, GetVelocity()) / K;
}

// The world matrix is set to the new place only so that FindCollision tests it there, then put
// back; the move is kept only when nothing is hit. On a hit the speeds drop to zero and the chair
// stays where the step began, not at the point of contact.
void CWheelchair::MoveAndCollide(float dt)
{
    D3DXMATRIX& m = *GetWorldMatrix();
    const D3DXVECTOR3 x(m._11, m._12, m._13), y(m._21, m._22, m._23);
    *GetVelocity() = (x * m_fForwardSpeed + y * m_fLateralSpeed) * GetSpeedScale();
    const D3DXVECTOR3 position(m._41, m._42, m._43);
    D3DXVECTOR3 next = position + *GetVelocity() * dt;
    // The terrain's edge takes the speed outward: the chair's own speeds
    // are what is left.
    if (CGroundEdge::Hold(&next.x, &next.y, CGroundEdge::kFootMargin, GetVelocity()))
        ReadSpeedsFromVelocity();
    m._41 = next.x, m._42 = next.y, m._43 = next.z;
    CGameObject* pHit = FindCollision();
    m._41 = position.x, m._42 = position.y, m._43 = position.z;
    if (!pHit) {
        m._41 = next.x, m._42 = next.y, m._43 = next.z;
        m_bBlocked = 0;
        return;
    }
    m_fForwardSpeed = m_fLateralSpeed = m_fVerticalSpeed = 0;
    *GetVelocity() = D3DXVECTOR3(0, 0, 0);
    // While the chair stays blocked, later steps end here, so one bump makes one spark. The sound
    // also needs more than a second since the last new bump, and that time is stored even when no
    // sound was played.
    if (m_bBlocked)
        return;
    m_bBlocked = 1;
    const float now = GetTime();
    if (now > s_fLastCollisionTime + kCollisionSoundGap)
        PlaySound(kCollision);
    s_fLastCollisionTime = now;
    new CParticleSystem(&next, GetVelocity(), 1.0f, "Spark.par");
}

void CWheelchair::Turn(const float* pfAxes, float dt, bool bEditAllowed)
{
    float mouseTurn = 0;
    if (!bEditAllowed && !BothButtons()) {
        const WPARAM keys = CUserControls::GetFrameMouseKeyFlags();
        if (keys & MK_RBUTTON) {
            m_fInputSeen = 1.0f;
            mouseTurn = std::min(1.0f, kMouseTurnRate * dt);
        } else if (keys & MK_LBUTTON) {
            m_fInputSeen = 1.0f;
            mouseTurn = std::max(-1.0f, -kMouseTurnRate * dt);
        }
    }
    float turn = mouseTurn;
    if (pfAxes[kSteerAxis] != 0) {
        m_fInputSeen = 1.0f;
        turn = pfAxes[kSteerAxis];
    }
    D3DXMATRIX& m = *GetWorldMatrix();
    // A sideways tilt turns the chair without steering, with its sign set by the nose: m._23 = 0.1
    // adds 0.1 nose up and -0.1 nose down. Forward speed plays no part, so the chair can turn on
    // the spot.
    m_fYawRate = turn * CWheelchairPhysics::Get().fTurnRate + (m._13 >= 0 ? 1.0f : -1.0f) * m._23;
    GetAngularVelocity()->z = m_fYawRate;
    MatrixRotateLocalAxes(&m, dt * m_fYawRate, 0, 0);
    AlignToTerrain();
}

// Adds the turn to each wheel's roll through the box edges. With edges at -5 and 5, a yaw rate of
// 1 and no speed, left is 5 * pi * dt and right its negative, so the wheels turn against each
// other. Needs the m_fYawRate that Turn has just set.
void CWheelchair::TurnWheels(float dt)
{
    const float v = D3DXVec3Length(GetVelocity()) * (m_fLastForwardSpeed >= 0 ? 1.0f : -1.0f);
    const float left = v * dt - dt * m_fYawRate * kPi * m_vBoxMin.x;
    const float right = v * dt - dt * m_fYawRate * kPi * m_vBoxMax.x;
    CAnimatedMeshProperties* pProperties = GetProperties();
    const float s = pProperties && pProperties->m_fScalingFactor != 0 ? pProperties->m_fScalingFactor : 1.0f;
    // fmod keeps the sign, so -0.1 stays negative and is lifted to about 6.18; the angles remain
    // within one positive turn.
    auto wrap = [](float a) { return a < 0 ? a + kTwoPi : a; };
    m_fLeftWheelAngle = wrap(std::fmod(m_fLeftWheelAngle - kWheelTurnScale * left / s, kTwoPi));
    m_fRightWheelAngle = wrap(std::fmod(m_fRightWheelAngle - kWheelTurnScale * right / s, kTwoPi));
}
