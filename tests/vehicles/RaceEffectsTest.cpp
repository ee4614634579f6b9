// The short-lived race effects: the gate flash's life, tyre tracks fading
// from their intensity, tyre debris thrown off the ground under the wheel and
// falling back, and the dirt spray's flight, landing and fade. Each deletes
// itself at the end of its life.
#include "VehicleFixture.h"

#include "scene/math/MathUtil.h"
#include "scene/meshes/MeshProperties.h"
#include "vehicles/DirtEffect.h"
#include "vehicles/GateEffect.h"
#include "vehicles/TireDebris.h"
#include "vehicles/TireTrack.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vehicletest {
namespace {

using RaceEffects = VehicleTest;

// Builds a frame scaled in x and y and moved to the given place. The scaling call writes the whole
// matrix, so the position has to be set after it.
D3DXMATRIX Frame(float x, float y, float z, float sx = 1, float sy = 1)
{
    D3DXMATRIX m;
    D3DXMatrixScaling(&m, sx, sy, 1);
    m._41 = x, m._42 = y, m._43 = z;
    return m;
}

TEST_F(RaceEffects, aGateFlashLivesFifteenFramesOf40MsNotSixteenAndGrowsAsItFades)
{
    const D3DXMATRIX gate = Frame(50, 50, 0);
    // Starts at size 1, growing by 25 a second, a rate that itself drops by 40 a second. It would
    // reach zero after 0.625 s, between frame 15 at 0.60 s and frame 16 at 0.64 s.
    auto* flash = new CGateEffect(&gate, 1, 25, 40);
    const int before = CGateEffect::GetCount();
    float time = 0;
    float opacity = 1;
    for (int n = 1; n <= 15; ++n) {
        time += 0.04f;
        CGameObject::FrameMoveAll(time, 0.04f, 1);
        ASSERT_EQ(before, CGateEffect::GetCount()) << "frame " << n;
        const float now = flash->GetMaterial()->Diffuse.a;
        EXPECT_LT(now, opacity) << "frame " << n;
        EXPECT_EQ(now, flash->GetMaterial()->Emissive.a);
        opacity = now;
    }
    // After 0.6 s the rate is 25 - 24 = 1, a twenty-fifth of its start, and the opacity has come
    // down to the same share, 0.04.
    EXPECT_NEAR(25 - 40 * 0.6f, flash->GetGrowthRate(), 1e-3f);
    EXPECT_NEAR(0.04f, opacity, 1e-3f);
    // Steady integration gives 1 + 15 - 7.2 = 8.8; the bound of 8 leaves room for the error of
    // stepping in frames.
    EXPECT_GT(flash->GetSize(), 8.0f);
    // The flash grows in its own plane, while the scale along z stays 1.
    EXPECT_EQ(flash->GetSize(), flash->GetScaleMatrix()->_11);
    EXPECT_EQ(1.0f, flash->GetScaleMatrix()->_33);
    CGameObject::FrameMoveAll(time + 0.04f, 0.04f, 1);
    EXPECT_EQ(before - 1, CGateEffect::GetCount()) << "gone in the sixteenth";
}

TEST_F(RaceEffects, aTrackStartsAtHalfItsIntensityAndFadesLinearlyOverItsLifetime)
{
    CTireTrack::SetLifetime(2.0f);
    struct TrackCase {
        float intensity;
        float peak;
    };
    // The peak is half the intensity, held between 0 and 1: 4 would give 2 and is cut to 1, and -1
    // is raised to 0.
    for (const TrackCase& c : {TrackCase{4, 1}, TrackCase{1, 0.5f}, TrackCase{0.5f, 0.25f}, TrackCase{-1, 0}}) {
        // Winds the clock back to 0, since the case before left it at 2 and the next track's age
        // is counted from its creation.
        CGameObject::FrameMoveAll(0, 0, 1);
        const D3DXMATRIX frame = Frame(50, 50, 0, 0.3f, 0.8f);
        auto* track = new CTireTrack(&frame, c.intensity);
        EXPECT_EQ(c.peak, track->GetPeakOpacity()) << c.intensity;
        const int alive = CTireTrack::GetCount();
        for (float t : {0.5f, 1.0f, 1.5f}) {
            CGameObject::FrameMoveAll(t, 0.5f, 1);
            // With a peak of 1 and a lifetime of 2 s, the opacity is 0.75 after half a second.
            EXPECT_NEAR(c.peak * (1 - t / 2), track->GetOpacity(), 1e-5f) << c.intensity << " at " << t;
            EXPECT_EQ(track->GetOpacity(), track->GetMaterial()->Emissive.a);
            EXPECT_EQ(track->GetOpacity(), track->GetMaterial()->Ambient.a);
        }
        CGameObject::FrameMoveAll(2.0f, 0.5f, 1);
        EXPECT_EQ(alive - 1, CTireTrack::GetCount()) << "gone at the end of its lifetime";
    }
    // A negative lifetime is stored as 0.
    CTireTrack::SetLifetime(-1);
    EXPECT_EQ(0.0f, CTireTrack::GetLifetime());
    // The lifetime is shared by all tracks and would otherwise stay at 0 for later tests.
    CTireTrack::SetLifetime(1.95f);
}

TEST_F(RaceEffects, debrisThrownLevelGoesInTheFirstFrameAndThrownUpFlysBackDownToItsStartHeight)
{
    const D3DXMATRIX ground = Frame(50, 50, 3);
    const D3DXVECTOR3 still(0, 0, 0);
    // With no speed of its own and none from the wheel, the piece never rises above its start
    // height and so ends at once.
    new CTireDebris(&ground, 0.05f, 0, &still, 0xFF000000);
    const int thrown = CTireDebris::GetCount();
    CGameObject::FrameMoveAll(kDt, kDt, 1);
    EXPECT_EQ(thrown - 1, CTireDebris::GetCount());

    // Thrown fast, up and backward: it rises and comes back.
    auto* piece = new CTireDebris(&ground, 0.05f, 6, &still, 0xFF000000);
    EXPECT_LT(piece->GetVelocity()->x, 0) << "backward along the frame";
    EXPECT_GT(piece->GetVelocity()->z, 0) << "and up";
    EXPECT_EQ(3.0f, piece->GetFloorHeight());
    float time = 0, highest = 3;
    int frames = 0;
    // The piece deletes itself on landing, so the count is checked before it is read again. The
    // limit of 600 frames ends the loop if it never lands.
    while (CTireDebris::GetCount() == thrown && frames++ < 600) {
        highest = std::max(highest, piece->GetWorldMatrix()->_43);
        time += kDt;
        CGameObject::FrameMoveAll(time, kDt, 1);
    }
    EXPECT_GT(highest, 3.01f);
    const float vz = 6 * std::sin(0.8f) + 1; // the most it can be thrown up
    // A throw takes twice the upward speed over gravity to return. At most 5.3 up against a
    // gravity of 15 is about 0.71 s, and two frames are added for rounding to whole steps.
    EXPECT_LE(float(frames) * kDt, 2 * vz / CMeshProperties::GetGravity() + 2 * kDt);
    EXPECT_EQ(thrown - 1, CTireDebris::GetCount());
}

// Gathers the pieces alive now. The pointers are only borrowed: pieces delete themselves during
// frame moves, so a list should be used before the next one.
std::vector<CTireDebris*> AllDebris()
{
    std::vector<CTireDebris*> debris;
    for (CGameObject* p = CGameObject::GetFirst(); p; p = p->GetNext())
        if (auto* piece = dynamic_cast<CTireDebris*>(p))
            debris.push_back(piece);
    return debris;
}

// A wheel that last rolled on level ground and now stands on a side slope
// throws its debris off the slope.
TEST_F(RaceEffects, debrisIsThrownOffTheGroundTheWheelStandsOnNow)
{
    // Cells of 5 m rising 1 m a cell across the second half: a slope of 1 in 5.
    OpenGround(200, 5.0f, [](int x, int y) { return x < 100 ? 0.0f : float(y - 50); });
    CVehicle* v = Place(VehicleRecord(), 50, 50);
    Step(v, 1); // on the level, throttle open
    // Only x changes: at y 50 the slope has height 0, the same as the level ground, so the vehicle
    // needs no lift.
    v->GetWorldMatrix()->_41 = 150;
    // Two seconds in one step: a driven wheel with the throttle open and on
    // the ground throws debris whatever the dice say.
    m_time += 2;
    CGameObject::FrameMoveAll(m_time, 2, 1);
    // Pieces thrown during the long step are set apart, so that just those from the single wheel
    // update below are judged.
    const std::vector<CTireDebris*> before = AllDebris();
    CWheel* uphillDriven = v->GetWheel(3);
    // Updating the wheel directly moves no other object, so the new pieces still have the frame
    // they were thrown with.
    uphillDriven->Update(0.5f);
    std::vector<CTireDebris*> thrown;
    for (CTireDebris* piece : AllDebris())
        if (std::find(before.begin(), before.end(), piece) == before.end())
            thrown.push_back(piece);
    ASSERT_FALSE(thrown.empty());
    for (CTireDebris* piece : thrown) {
        const D3DXMATRIX& frame = *piece->GetWorldMatrix();
        D3DXVECTOR3 ground;
        CTerrain::GetElevation(frame._41, frame._42, &ground);
        ground = Normalized(ground);
        // A rise of 1 in 5 gives a unit normal with z near 0.981, while level ground would give 1.
        ASSERT_LT(ground.z, 0.99f) << "the wheel stands on the slope";
        // The third row of the piece's frame is its up axis, which has to match the ground's
        // normal.
        EXPECT_NEAR(ground.x, frame._31, 1e-4f);
        EXPECT_NEAR(ground.y, frame._32, 1e-4f);
        EXPECT_NEAR(ground.z, frame._33, 1e-4f);
    }
}

TEST_F(RaceEffects, dirtRisesForAFifthOfASecondThenLandsAndFadesAwayInASecond)
{
    // The times expected below hold for this gravity only.
    ASSERT_EQ(15.0f, CMeshProperties::GetGravity());
    const D3DXMATRIX wheel = Frame(50, 50, 0);
    const D3DXVECTOR3 still(0, 0, 0);
    auto* dirt = new CDirtEffect(&wheel, &still, 0.5f);
    const int alive = CDirtEffect::GetCount();
    *dirt->GetVelocity() = D3DXVECTOR3(0, 0, 10);
    dirt->SetFadeRate(0.4f);
    constexpr float dt = 0.001f;
    float time = 0, highest = -1, peakAt = -1, landedAt = -1;
    while (CDirtEffect::GetCount() == alive && time < 3) {
        time += dt;
        CGameObject::FrameMoveAll(time, dt, 1);
        // The effect may have deleted itself in this frame, and then it must not be read.
        if (CDirtEffect::GetCount() != alive)
            break;
        const float z = dirt->GetWorldMatrix()->_43;
        if (z > highest)
            highest = z, peakAt = time;
        if (landedAt < 0 && dirt->HasLanded())
            landedAt = time;
    }
    // The rise ends after 10 / 45, about 0.22 s, which means that the dirt is pulled down at three
    // times the gravity of 15.
    EXPECT_NEAR(10.0f / 45, peakAt, 0.005f);
    ASSERT_GT(landedAt, 0);
    EXPECT_NEAR(1.0f, time - landedAt, 0.01f) << "alpha 0.4 at 0.4 per second";
    EXPECT_EQ(alive - 1, CDirtEffect::GetCount());
}

TEST_F(RaceEffects, dirtThrowsBackAgainstTheWheelAndDrawsFiftyToNinetyNinePoints)
{
    const D3DXMATRIX wheel = Frame(50, 50, 7);
    const D3DXVECTOR3 forward(1, 0, 0);
    struct PointCase {
        float amount;
        int points;
    };
    // The count is 50 plus 50 times the amount, cut to a whole number: 0.99 gives 99.5 and so 99
    // points.
    for (const PointCase& c : {PointCase{0, 50}, PointCase{0.5f, 75}, PointCase{0.99f, 99}}) {
        auto* dirt = new CDirtEffect(&wheel, &forward, c.amount);
        EXPECT_EQ(c.points, dirt->GetPointCount()) << c.amount;
        EXPECT_LT(dirt->GetVelocity()->x, 0) << "against the wheel's motion";
        EXPECT_GE(dirt->GetVelocity()->z, 10);
        // The wheel's frame lies at height 7, but the dirt takes its height from the terrain.
        EXPECT_EQ(CTerrain::GetElevation(50, 50), dirt->GetWorldMatrix()->_43) << "starts on the ground";
        EXPECT_NEAR(0.4f, dirt->GetMaterial()->Diffuse.a, 1e-6f);
        // No frame is run here that could end the effect, so the test deletes it.
        delete dirt;
    }
}

} // namespace
} // namespace vehicletest
