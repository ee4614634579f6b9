// The driving-physics step: a rigid body on four spring-and-damper wheels,
// rear-wheel drive through a power curve and a gearbox, tyre grip that
// removes sideways speed up to a limit and reports the rest as skid,
// steering that turns the body about the ground normal in proportion to the
// distance travelled, wheelie, nosedive and rider lean as pitch and roll
// accelerations, and a contact pass that tips the body about a wheel so that
// no wheel stays sunk into the terrain.
//
// Units: grid units and seconds; accelerations in grid units per second
// squared. R0, R1, R2 are the body's forward, lateral and up rows, G0, G1,
// G2 those of the terrain-aligned matrix under its footprint.
#include "vehicles/Vehicle.h"

#include "editors/MissionPlanner.h"
#include "scene/meshes/DrivingDynamics.h"
#include "scene/math/MathUtil.h"
#include "scene/meshes/MeshProperties.h"
#include "platform/win/Windows.h"
#include "scene/text/Text.h"
#include "terrain/GroundEdge.h"
#include "vehicles/TireTrack.h"
#include "vehicles/Wheel.h"

#include <algorithm>
#include <cmath>

namespace {

// The slope force ignores axle height differences up to this share of the
// wheelbase.
constexpr float kSlopeDeadZone = 0.05f;
// The contact pass corrects at most this often per step.
constexpr int kMaxContactCorrections = 9;
// The yaw rate, which only collisions give, dies away by this factor a second.
constexpr float kYawDecayPerSecond = 100.0f;
// Speeds below this count as standing still.
constexpr float kRestSpeed = 0.001f;
// The editor allows 0 for both axle positions; steering and the slope never
// divide by a wheelbase shorter than this share of the body length.
constexpr float kMinWheelbaseShare = 0.1f;
constexpr float kMinWheelbase = 0.01f;
constexpr DWORD kLeanPromptColor = 0xFFFF0000;
// A coasting vehicle's tyres slow it by this share of gravity, as tyres on
// rough ground do: the drag, which grows with the square of the speed, takes
// almost nothing at a walking pace, so without it a vehicle in a hollow
// swings to and fro for ever. A vehicle that rolls back from a standstill
// on the demo course's hillsides comes to rest within a few seconds; a
// coasting vehicle holds on slopes of up to this share beyond the slope
// force's dead zone.
constexpr float kRollingResistanceShare = 0.1f;

void SetRow(D3DXMATRIX* m, int r, const D3DXVECTOR3& v)
{
    m->m[r][0] = v.x;
    m->m[r][1] = v.y;
    m->m[r][2] = v.z;
}

float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return D3DXVec3Dot(&a, &b); }

D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    D3DXVECTOR3 out;
    D3DXVec3Cross(&out, &a, &b);
    return out;
}

float Length(const D3DXVECTOR3& v) { return D3DXVec3Length(&v); }

// v turned about the unit axis k by angle a, right-handed.
D3DXVECTOR3 RotateAbout(const D3DXVECTOR3& v, const D3DXVECTOR3& k, float a)
{
    const float c = std::cos(a), s = std::sin(a);
    return v * c + Cross(k, v) * s + k * (Dot(k, v) * (1 - c));
}

} // namespace

struct CVehicle::StepState {
    float dt = 0;
    float g = 0;
    float speed0 = 0;
    float load = 0;
    float rate = 0;
    float grip = 0;
    float traction[kWheelCount] = {};
    float c[kWheelCount] = {};
    bool front = false, rear = false, sideMinus = false, sidePlus = false;
    D3DXVECTOR3 force{0, 0, 0};
    float ax = 0, ay = 0;
    float vmax = 0;
    float ratio = 0;
    float ratio2 = 0;
    float drag = 0;
    float brake = 0;
    float drive = 0;
    float travel = 0;
};

float CVehicle::GetWheelbase() const
{
    const float fLength = GetBoundingBoxSize().x;
    const float L = (m_pDynamics->FrontAxlePos + m_pDynamics->RearAxlePos) * fLength / 2;
    return std::max({L, kMinWheelbaseShare * fLength, kMinWheelbase});
}

// The record holds five factors; a sixth forward gear is legal and shifts
// at the full speed.
float CVehicle::GetUpshiftFactor(int nGear) const
{
    if (nGear < 0 || nGear >= DRIVINGDYNAMICS::kGearSlots)
        return 1.0f;
    return m_pDynamics->UpshiftSpeedFactor[nGear];
}

// Where the engine runs on its power curve, 0..1: the speed ratio over the
// gear's shift point. A gear set to shift up at standstill (a factor of 0,
// the Gearbox trackbar at its left end, or below) runs at the top of its
// curve from rest; 0 / 0 there would be a NaN for the curve to look up.
float CVehicle::EngineFraction(float fRatio) const
{
    if (m_nGear < 0)
        return std::clamp(fRatio, 0.0f, 1.0f);
    const float fShift = GetUpshiftFactor(m_nGear);
    return fShift > 0 ? std::clamp(fRatio / fShift, 0.0f, 1.0f) : 1.0f;
}

float CVehicle::GetDownshiftFactor(int nGear) const
{
    if (nGear < 0 || nGear >= DRIVINGDYNAMICS::kGearSlots)
        return 1.0f;
    return m_pDynamics->DownshiftSpeedFactor[nGear];
}

// A slow frame is driven as several short steps, at the simulation times
// inside the frame: one long step over-corrects the springs and the contact
// pass and rolls the body over, even at rest.
void CVehicle::UpdateDrivingPhysics(float t, float s, float l, bool bReverse)
{
    StepInSlices([&] {
        DrivingStep(t, s, l, bReverse);
        return true;
    });
}

void CVehicle::DrivingStep(float t, float s, float l, bool bReverse)
{
    StepState st;
    st.dt = GetElapsedTime();
    if (!m_pDynamics || st.dt <= 0 || !m_pWheel[0])
        return;
    m_fThrottle = t;
    m_bReverse = bReverse;
    st.g = CMeshProperties::GetGravity();
    st.speed0 = Length(*GetVelocity());
    SumWheels(&st);
    ComputeForces(&st, t);
    ApplyGripAndSkid(&st);

    D3DXVECTOR3& V = *GetVelocity();
    V += st.force * st.dt;
    ApplyRollingResistance(&st, t, bReverse);
    const float fSpeed = Length(V);
    if (fSpeed > m_pDynamics->ForwardSpeed)
        V *= m_pDynamics->ForwardSpeed / fSpeed;
    st.ratio2 = st.vmax > 0 ? std::min(Length(V) / st.vmax, 1.0f) : 1.0f;
    D3DXMATRIX* M = GetWorldMatrix();
    M->_41 += V.x * st.dt, M->_42 += V.y * st.dt, M->_43 += V.z * st.dt;
    st.travel = Dot(MatrixRow(*M, 0), V) * st.dt;
    // The whole body stays over drawn ground. The edge holds the body's
    // bounding circle, which turns freely, so the wheels still steer it
    // by the travel they were driven.
    CGroundEdge::Hold(&M->_41, &M->_42, GetRadius(), &V);

    ChooseGear(&st);
    Steer(&st, s);
    Rotate(&st, t, s, l);
    ResolveGroundContact(st.travel);

    m_bAirborne = true;
    for (CWheel* pWheel : m_pWheel)
        if (pWheel->HasContact())
            m_bAirborne = false;
    // The wheels follow the ground with tracks off too: each lays a mark only
    // while tracks last.
    if (GetType() == OBJTYPE_VEHICLE)
        for (CWheel* pWheel : m_pWheel)
            pWheel->LayTireTrack();

    ComputeTerrainAlignment();
    UpdateBoundingSphere(true);
    if (st.speed0 >= kRestSpeed && Length(V) < kRestSpeed)
        CMissionPlanner::Refresh();
    RefreshPropertiesDialog();
    if (GetType() == OBJTYPE_VEHICLE) {
        UpdateEngineSound(st.ratio2);
        if (GetGameMode() == 0)
            UpdateCourseGates();
        ShowLeanPrompts();
    }
}

void CVehicle::SumWheels(StepState* st)
{
    for (int i = 0; i < kWheelCount; ++i) {
        const CWheel* w = m_pWheel[i];
        st->c[i] = w->GetCompression();
        st->traction[i] = w->GetTraction();
        st->load += w->GetLoad();
        st->rate += w->GetCompressionRate() / 4;
        st->grip += st->traction[i] / 4;
    }
    st->front = st->c[0] + st->c[1] > 0;
    st->rear = st->c[2] + st->c[3] > 0;
    st->sideMinus = st->c[0] + st->c[2] > 0;
    st->sidePlus = st->c[1] + st->c[3] > 0;
    m_bFrontOnGround = st->front;
    // The dampers stiffen the springs while they compress and soften them
    // while they extend.
    if (st->load > 0) {
        const float k = std::clamp(std::fabs(st->rate) * m_pDynamics->ShockStrength, 0.0f, 1.0f);
        st->load *= st->rate >= 0 ? 1 + k : 1 - k;
    }
}

void CVehicle::ComputeForces(StepState* st, float t)
{
    const DRIVINGDYNAMICS& dd = *m_pDynamics;
    const D3DXMATRIX& M = *GetWorldMatrix();
    const D3DXVECTOR3 R0 = MatrixRow(M, 0);
    const D3DXVECTOR3& V = *GetVelocity();
    const float dt = st->dt;
    const float* c = st->c;

    st->force = D3DXVECTOR3(0, 0, -st->g) + D3DXVECTOR3(0, 0, st->load * M._33);
    if (st->front && st->rear) {
        const float fFront = (m_pWheel[0]->GetContactHeight() + m_pWheel[1]->GetContactHeight()) / 2;
        const float fRear = (m_pWheel[2]->GetContactHeight() + m_pWheel[3]->GetContactHeight()) / 2;
        const float p = (fFront - fRear) / GetWheelbase();
        const float q = p > 0 ? std::max(p - kSlopeDeadZone, 0.0f) : std::min(p + kSlopeDeadZone, 0.0f);
        st->force += -q * st->g * R0;
    }

    // Roll and pitch from the springs, damped only toward the side that has
    // ground under it.
    D3DXVECTOR3& W = *GetAngularVelocity();
    st->ax = ((c[1] + c[3]) - c[0] - c[2]) / 4 * 5 * dd.SpringStrength;
    const float kx = std::clamp(std::fabs(W.x) * dd.ShockStrength, 0.0f, 0.9f);
    if ((W.x > 0 && st->sideMinus) || (W.x < 0 && st->sidePlus))
        st->ax += -W.x * std::pow(kx, 0.65f) / dt;
    st->ay = ((c[1] + c[0]) - c[3] - c[2]) / 4 * 3 * dd.SpringStrength;
    const float ky = std::clamp(std::fabs(W.y) * dd.ShockStrength, 0.0f, 0.8f);
    if ((W.y > 0 && st->rear) || (W.y < 0 && st->front))
        st->ay += -W.y * std::pow(ky, 0.65f) / dt;

    st->vmax = m_bReverse ? dd.ReverseSpeed : dd.ForwardSpeed;
    st->ratio = st->vmax > 0 ? std::min(st->speed0 / st->vmax, 1.0f) : 1.0f;
    // Drag equals the full drive at the top speed; it never reverses the
    // vehicle within one step.
    st->drag = std::min(st->ratio * st->ratio * dd.Acceleration, st->speed0 / dt);
    if (st->speed0 != 0)
        st->force += -V * (st->drag / st->speed0);

    if (t < 0 && st->load > 0) {
        // The brake acts on the forward speed the step would end with, after
        // the drag and the slope: it takes at most all of it, so it never
        // reverses the vehicle within one step, and a vehicle held on a
        // slope it can hold stands still instead of creeping down it at the
        // slope's pull of one step.
        const float f = Dot(V, R0) + Dot(st->force, R0) * dt;
        if (f != 0) {
            const float b = std::min(std::fabs(t * dd.BrakingDeceleration), std::fabs(f) / dt);
            st->brake = f >= 0 ? -b : b;
            st->force += st->brake * R0;
        }
    }

    const float fRearGrip = std::min((st->traction[2] + st->traction[3]) / 2, 1.0f);
    if (t > 0 && fRearGrip > 0) {
        const float e = EngineFraction(st->ratio);
        const float fPower = HermiteCurveValue(e, DRIVINGDYNAMICS::kCurvePoints,
                                               reinterpret_cast<const D3DXVECTOR2*>(dd.PowerCurve));
        st->drive = t * t * dd.Acceleration * fRearGrip * fPower * (m_nGear < 0 ? -1.0f : 1.0f);
        st->force += st->drive * MatrixRow(*GetRestMatrix(), 0);
    }
}

// Only while coasting on the ground: under throttle or brake the drive and
// the brake alone decide the speed. It acts on the speed along the ground
// after every other force, so that it stops the vehicle where the slope
// pulls less than it, never creeping, and never turns it back.
void CVehicle::ApplyRollingResistance(const StepState* st, float t, bool bReverse)
{
    if (t != 0 || bReverse || !(st->front || st->rear))
        return;
    D3DXVECTOR3& V = *GetVelocity();
    const D3DXVECTOR3 G0 = MatrixRow(*GetRestMatrix(), 0);
    const float fRolling = Dot(V, G0);
    const float fMost = kRollingResistanceShare * st->g * st->dt;
    V -= std::clamp(fRolling, -fMost, fMost) * G0;
}

void CVehicle::ApplyGripAndSkid(StepState* st)
{
    m_fSkid = 0;
    if (st->grip > 0) {
        D3DXVECTOR3& V = *GetVelocity();
        const D3DXVECTOR3 G1 = MatrixRow(*GetRestMatrix(), 1);
        const float lat = Dot(G1, V);
        const float m = st->grip * m_pDynamics->SkidFactor * st->dt;
        const float fCorrection = lat >= 0 ? std::min(lat, m) : -std::min(-lat, m);
        if (std::fabs(lat) > 0.01f)
            m_fSkid = 1 - fCorrection / lat;
        V -= fCorrection * G1;
    }
    if (GetType() == OBJTYPE_VEHICLE)
        UpdateSkidSound();
}

void CVehicle::ChooseGear(StepState* st)
{
    const int nGears = std::max(m_pDynamics->ForwardGears, 1);
    const D3DXVECTOR3& V = *GetVelocity();
    // Both tables compare the speed ratio from before the integration.
    if (m_bReverse) {
        m_nGear = -1;
    } else if (Dot(V, MatrixRow(*GetWorldMatrix(), 0)) < 0) {
        m_nGear = 0;
    } else if (st->ratio2 > st->ratio) {
        m_nGear = 0;
        while (m_nGear < nGears - 1 && st->ratio > GetUpshiftFactor(m_nGear))
            ++m_nGear;
    } else {
        m_nGear = nGears - 1;
        while (m_nGear > 0 && st->ratio < GetDownshiftFactor(m_nGear - 1))
            --m_nGear;
    }
}

void CVehicle::Steer(StepState* st, float s)
{
    m_fSteerAngle = s * m_pDynamics->SteeringAngle;
    float yaw = 0;
    if (st->front)
        yaw = m_fSteerAngle / 2 * st->travel / GetWheelbase();
    else if (st->rear)
        yaw = m_fSteerAngle / 4 * st->travel / GetWheelbase();
    if (yaw == 0)
        return;
    // Turn about the ground normal, keeping the tilt relative to the ground.
    D3DXMATRIX* M = GetWorldMatrix();
    const D3DXMATRIX& G = *GetRestMatrix();
    const D3DXVECTOR3 G0 = MatrixRow(G, 0), G1 = MatrixRow(G, 1), G2 = MatrixRow(G, 2);
    const float cy = std::cos(yaw), sy = std::sin(yaw);
    const D3DXVECTOR3 T0 = cy * G0 + sy * G1, T1 = cy * G1 - sy * G0;
    for (int r = 0; r < 3; ++r) {
        const D3DXVECTOR3 R = MatrixRow(*M, r);
        SetRow(M, r, Dot(R, G0) * T0 + Dot(R, G1) * T1 + Dot(R, G2) * G2);
    }
}

void CVehicle::Rotate(StepState* st, float t, float s, float l)
{
    const D3DXMATRIX& M = *GetWorldMatrix();
    const D3DXVECTOR3 R1 = MatrixRow(M, 1);
    const D3DXVECTOR3& V = *GetVelocity();
    if (st->load > 0)
        st->ax += 6 * R1.z - m_pDynamics->LeanFactor * Dot(Normalized(V) * st->ratio, R1);
    st->ay -= l;
    if (st->load <= 0)
        st->ax -= s; // in the air the steer input rolls the body
    m_fWheelie = std::max(st->drive - 2 * st->drag, 0.0f) * m_pDynamics->WheelieFactor;
    st->ay += m_fWheelie;
    // Braking while moving forward gives a negative brake: the nose dips.
    if (t < 0)
        st->ay += st->brake * m_pDynamics->NosediveFactor;
    D3DXVECTOR3& W = *GetAngularVelocity();
    W.x += st->ax * st->dt;
    W.y += st->ay * st->dt;
    W.z /= std::pow(kYawDecayPerSecond, st->dt);
    MatrixRotateLocalAxes(GetWorldMatrix(), st->dt * W.z, st->dt * W.x, st->dt * W.y);
}

void CVehicle::ResolveGroundContact(float fTravel)
{
    float d = fTravel;
    for (int nCorrections = 0;; ++nCorrections) {
        float fPenetration = 0;
        int nDeepest = 0;
        for (int i = 0; i < kWheelCount; ++i) {
            const float p = m_pWheel[i]->Update(d);
            if (p > fPenetration) {
                fPenetration = p;
                nDeepest = i;
            }
        }
        if (fPenetration <= 0 || nCorrections == kMaxContactCorrections)
            return;
        d = 0;
        LiftCorner(nDeepest, fPenetration);
    }
}

// Tips the whole body about the diagonally opposite wheel's hub so that
// wheel i's hub rises by the penetration, and gives the body the matching
// roll and pitch rates.
void CVehicle::LiftCorner(int i, float fPenetration)
{
    D3DXMATRIX* M = GetWorldMatrix();
    const D3DXVECTOR3* pHub = m_pWheel[i]->GetHubPosition();
    D3DXVECTOR3 Q, H;
    D3DXVec3TransformCoord(&Q, m_pWheel[3 - i]->GetHubPosition(), M);
    D3DXVec3TransformCoord(&H, pHub, M);
    const D3DXVECTOR3 A = Normalized(H - Q);
    const D3DXVECTOR3 target = Normalized(H + D3DXVECTOR3(0, 0, fPenetration) - Q);
    const float angle = std::acos(std::clamp(Dot(A, target), -1.0f, 1.0f));
    // Perpendicular to A and horizontal; turning by +angle about it carries
    // A toward the raised target. A vertical A leaves it undefined: any
    // horizontal axis serves.
    D3DXVECTOR3 k = Cross(A, D3DXVECTOR3(0, 0, 1));
    if (Length(k) < 1e-6f)
        k = D3DXVECTOR3(M->_21, M->_22, 0);
    if (Length(k) < 1e-6f)
        k = D3DXVECTOR3(1, 0, 0);
    k = Normalized(k);
    if (Dot(Cross(k, A), D3DXVECTOR3(0, 0, 1)) < 0)
        k = -k;
    for (int r = 0; r < 3; ++r)
        SetRow(M, r, RotateAbout(MatrixRow(*M, r), k, angle));
    const D3DXVECTOR3 P = Q + RotateAbout(MatrixRow(*M, 3) - Q, k, angle);
    SetRow(M, 3, P);
    const float n = std::fabs(pHub->x) + std::fabs(pHub->y);
    if (n > 0) {
        D3DXVECTOR3& W = *GetAngularVelocity();
        W.x += angle / GetElapsedTime() * pHub->y / n;
        W.y += angle / GetElapsedTime() * pHub->x / n;
    }
}

void CVehicle::ShowLeanPrompts()
{
    if (!m_bAirborne || GetPlayerVehicle(true) != this)
        return;
    RECT rc{0, 0, 0, 0};
    if (HWND hWnd = GetMainWindow())
        GetClientRect(hWnd, &rc);
    const float x = float(rc.right - rc.left) * 0.5f, y = float(rc.bottom - rc.top) * 0.1f;
    const D3DXMATRIX& M = *GetWorldMatrix();
    auto print = [x](float fY, const char* pszText) {
        CText::Print(x - CText::GetTextWidth(pszText) / 2, fY, kLeanPromptColor, pszText);
    };
    if (M._13 < -0.5f)
        print(y, "Lean Back!");
    else if (M._13 > 0.5f)
        print(y, "Lean Forward!");
    if (M._23 < -0.5f)
        print(y + 20, "Lean Left!");
    else if (M._23 > 0.5f)
        print(y + 20, "Lean Right!");
}
