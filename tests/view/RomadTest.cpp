// The observer on foot: where it stands when made, walking with its stride,
// head bob and footsteps, raising and aiming the range finder, the
// illuminator, what goes with it, and the hit flash.
#include "ObserverFixture.h"

#include "environment/Light.h"
#include "support/TerrainEdgeWays.h"

#include <cmath>
#include <numbers>

namespace {

using namespace observertest;

// Row 0 of a body matrix is its forward direction, so this is the angle from +x towards +y,
// between -pi and pi: a row that starts with cos 0.3 and sin 0.3 gives 0.3.
float Heading(const D3DXMATRIX& m) { return std::atan2(m._12, m._11); }

class RomadTest : public ObserverTest {
protected:
    // The observer made as the command makes it, from the main camera.
    CRomad* MakeObserver(float heading = 0.3f, float pitch = 0, float z = 10)
    {
        const D3DXMATRIX pose = ObjectPose(heading, pitch, z);
        CRomad* romad = CRomad::Create(&pose);
        Step();
        return romad;
    }
    static D3DXVECTOR3 Position(const D3DXMATRIX& m) { return D3DXVECTOR3(m._41, m._42, m._43); }
    // Footsteps heard while holding the keys for that long.
    int FootstepsFor(std::initializer_list<UINT> keys, float seconds)
    {
        Hold(keys);
        int steps = 0;
        // The frame count is rounded, so a quotient a hair under a whole number does not lose a
        // frame. The sound is asked for after each step, which counts the footsteps of one walk
        // separately.
        for (int i = 0; i < int(std::lround(seconds / kObserverFrame)); ++i) {
            Step();
            steps += Played(CRomad::GetFootstepSound());
        }
        Release();
        return steps;
    }
};

TEST_F(RomadTest, theObserverStandsUprightOnTheGroundWithTheCamerasHeading)
{
    OpenTerrain([](int, int) { return 3.0f; });
    // The camera's pose is 40 up and pitched steeply down, so an upright body at height 3 shows
    // that the observer keeps the heading but neither the pitch nor the height.
    CRomad* romad = MakeObserver(0.3f, -1.2f, 40);
    EXPECT_EQ(romad, CRomad::Create(romad->GetWorldMatrix())) << "only one observer";
    const D3DXMATRIX& body = *romad->GetBodyMatrix();
    EXPECT_NEAR(1.0f, body._33, 1e-5f) << "upright";
    EXPECT_NEAR(0.3f, Heading(body), 1e-4f);
    EXPECT_NEAR(3.0f, body._43, 1e-4f) << "on the ground below the camera";
    EXPECT_NEAR(3.0f + CRomad::kEyeHeight - 0.05f, romad->GetWorldMatrix()->_43, 1e-4f);
    EXPECT_EQ(CCamera::kModeDriverFirstPerson, m_camera->GetMode());
    EXPECT_EQ(romad, m_camera->GetTarget());
    EXPECT_NEAR(romad->GetWorldMatrix()->_41, m_camera->GetWorldMatrix()->_41, 1e-4f) << "the camera at the eye";
    EXPECT_NEAR(romad->GetWorldMatrix()->_43, m_camera->GetWorldMatrix()->_43, 1e-4f)
        << "the observer's eye is lower than other cameras may go";
}

TEST_F(RomadTest, walkingForwardsOrBackwardsAdvancesTheStrideAndSoundsAFootstepEach1Point5Units)
{
    CRomad* romad = MakeObserver(0);
    const D3DXVECTOR3 start = Position(*romad->GetBodyMatrix());
    // At 2 units a second, 1.6 s cover 3.2 units and pass the footsteps at 1.5 and 3.0. Walking
    // back adds to the same stride, from 3.2 to 6.4, and passes 4.5 and 6.0, so it also sounds
    // two, while the position returns to the start.
    EXPECT_EQ(2, FootstepsFor({kAccelerator}, 1.6f));
    const D3DXVECTOR3 walked = Position(*romad->GetBodyMatrix()) - start;
    EXPECT_NEAR(3.2f, walked.x, 0.01f) << "2 units a second along its heading";
    EXPECT_NEAR(0.0f, walked.y, 1e-4f);
    EXPECT_NEAR(3.2f, romad->GetStrideDistance(), 0.01f);
    EXPECT_EQ(2, FootstepsFor({kBrake}, 1.6f)) << "backwards too";
    EXPECT_NEAR(start.x, romad->GetBodyMatrix()->_41, 0.01f);
    EXPECT_NEAR(6.4f, romad->GetStrideDistance(), 0.01f);
}

TEST_F(RomadTest, theHeadSwaysOverTwoFootstepsAndBobsOncePerFootstep)
{
    CRomad* romad = MakeObserver(0);
    Hold({kAccelerator});
    for (int i = 0; i < 40; ++i) {
        Step();
        const float stride = romad->GetStrideDistance();
        // b repeats every 3 units of stride and its absolute value every 1.5. At 0.75 it is 1 and
        // the eye is 0.1 to one side and 0.1 up, at 1.5 both are back at 0, and at 2.25 it is -1:
        // the other side, but up again.
        const float b = std::sin(stride / 1.5f * std::numbers::pi_v<float>);
        const D3DXMATRIX& body = *romad->GetBodyMatrix();
        const D3DXMATRIX& eye = *romad->GetWorldMatrix();
        EXPECT_NEAR(0.1f * std::fabs(b) + CRomad::kEyeHeight - 0.05f, eye._43 - body._43, 1e-4f);
        EXPECT_NEAR(0.1f * b, eye._42 - body._42, 1e-4f) << "sideways along the body's second row";
    }
}

// The camera follows the eye down to the lowest crouch and up again as far
// as the Up key goes.
TEST_F(RomadTest, arrowKeysCrouchToTheGroundStandUpWithoutLimitAndStepAside)
{
    OpenTerrain([](int, int) { return 3.0f; });
    CRomad* romad = MakeObserver(0);
    struct Case {
        // The cases run on from one another. Down lowers the eye by 1.5 a second until it stops;
        // Up raises it by 0.5 a second, so 0.5 s add 0.25 to the 0.05 and 2 s add 1.0 more. The
        // actual eye is 0.05 lower than GetEyeHeight(), hence the 0.05 at the lowest crouch.
        UINT key;
        float seconds;
        float eyeHeight;
    } cases[] = {
        {VK_DOWN, 0.1f, CRomad::kEyeHeight - 0.15f},
        {VK_DOWN, 1.0f, CRomad::kLowestEyeAboveGround + 0.05f},
        {VK_UP, 0.5f, CRomad::kLowestEyeAboveGround + 0.3f},
        {VK_UP, 2.0f, CRomad::kLowestEyeAboveGround + 1.3f},
    };
    for (const Case& c : cases) {
        Hold({c.key});
        StepFor(c.seconds);
        Release();
        Step();
        EXPECT_NEAR(c.eyeHeight, romad->GetEyeHeight(), 0.02f) << c.key << " for " << c.seconds << " s";
        EXPECT_NEAR(3.0f + romad->GetEyeHeight() - 0.05f, m_camera->GetWorldMatrix()->_43, 0.02f)
            << "the camera at the eye";
    }
    const float y = romad->GetBodyMatrix()->_42;
    Hold({VK_RIGHT});
    StepFor(1.0f);
    EXPECT_NEAR(y + 0.5f, romad->GetBodyMatrix()->_42, 0.01f);
}

// Fully crouched on a hillside, facing up, down or across it and looking
// level, down or up, the eye stands as low over the ground as on the flat,
// and the near plane stays clear of the ground, so nothing before the eye
// is cut away from the lower part of the view.
TEST_F(RomadTest, aFullCrouchLowersTheEyeAlikeOnEverySlopeAndTheGroundBeforeItStaysDrawn)
{
    constexpr UINT kLeanForward = 'F', kLeanBack = 'B';
    CUserControls::GetUserControls()->GetSettings()->m_wKeyCode[4] = WORD(kLeanForward);
    CUserControls::GetUserControls()->GetSettings()->m_wKeyCode[5] = WORD(kLeanBack);
    const float pi = std::numbers::pi_v<float>;
    const struct {
        const char* name;
        float heading;
    } facings[] = {{"up", 0}, {"down", pi}, {"across", pi / 2}};
    const struct {
        const char* name;
        UINT key;
    } pitches[] = {{"level", 0}, {"down", kLeanForward}, {"up", kLeanBack}};
    for (float degrees : {0.0f, 11.0f, 27.0f, 36.0f, 45.0f}) {
        const float rise = std::tan(degrees * pi / 180);
        // The ground rises with the column, along +x, so heading 0 faces uphill and pi downhill.
        OpenTerrain([rise](int column, int) { return 10 + rise * float(column); });
        for (const auto& facing : facings)
            for (const auto& pitch : pitches) {
                SCOPED_TRACE(testing::Message() << degrees << " degrees, facing " << facing.name << ", looking "
                                                << pitch.name);
                // CRomad::Create() returns an observer that already exists, so the old one must go
                // before a new facing can take effect.
                CRomad::Destroy();
                MakeObserver(facing.heading);
                Hold({VK_DOWN});
                StepFor(0.5f);
                if (pitch.key) {
                    Hold({pitch.key});
                    StepFor(2.1f);
                }
                Release();
                Step();
                m_camera->UpdateProjectionMatrix(); // as each frame's drawing does
                // In the camera's matrix row 2 is the direction of view, unlike the body's, where
                // row 0 is forward. A z below -0.5 in it means looking more than 30 degrees down.
                const D3DXMATRIX& eye = *m_camera->GetWorldMatrix();
                if (pitch.key) {
                    EXPECT_EQ(pitch.key == kLeanForward, eye._33 < -0.5f) << "the head pitched the wrong way";
                }
                EXPECT_NEAR(CRomad::kLowestEyeAboveGround, eye._43 - CTerrain::GetElevation(eye._41, eye._42),
                            0.01f)
                    << "the crouched eye's height above the ground";
                // Half the height and half the width of the near plane, for a picture of 800 by
                // 600. The loops take x and y through -1, 0 and 1, which gives its corners, the
                // middles of its sides and its centre.
                const float down = m_camera->GetNear() * std::tan(m_camera->GetFieldOfView() / 2);
                const float across = down * 800 / 600;
                for (float x : {-1.0f, 0.0f, 1.0f})
                    for (float y : {-1.0f, 0.0f, 1.0f}) {
                        const D3DXVECTOR3 p = MatrixRow(eye, 3) + MatrixRow(eye, 2) * m_camera->GetNear() +
                                              MatrixRow(eye, 0) * (across * x) + MatrixRow(eye, 1) * (down * y);
                        EXPECT_GT(p.z, CTerrain::GetElevation(p.x, p.y))
                            << "the near plane cuts into the ground at (" << x << ", " << y << ")";
                    }
            }
    }
}

TEST_F(RomadTest, reverseRaisesTheInstrumentOnceAndAimingIsSlowAndStill)
{
    CRomad* romad = MakeObserver(0);
    // Reverse acts on the press and not in each frame it is down; otherwise half a second of
    // holding would raise and lower the instrument in turn.
    Hold({kReverse});
    StepFor(0.5f);
    CRangeFinder* finder = CRangeFinder::GetRangeFinder();
    ASSERT_NE(nullptr, finder) << "held: raised once";
    EXPECT_EQ(finder, m_camera->GetTarget());
    Release();
    Step();
    EXPECT_EQ(finder, CRangeFinder::GetRangeFinder());

    const D3DXVECTOR3 at = Position(*romad->GetBodyMatrix());
    const float heading = Heading(*romad->GetBodyMatrix());
    // Keys for walking, turning, crouching and stepping aside are held together, and turning alone
    // may have an effect while aiming: 0.2 radians in a second, against 0.5 in half a second on
    // foot below.
    Hold({kAccelerator, kSteerRight, VK_DOWN, VK_LEFT});
    StepFor(1.0f);
    const D3DXVECTOR3 moved = Position(*romad->GetBodyMatrix()) - at;
    EXPECT_NEAR(0.0f, D3DXVec3Length(&moved), 1e-5f) << "no walking while aiming";
    EXPECT_NEAR(CRomad::kEyeHeight, romad->GetEyeHeight(), 1e-6f);
    EXPECT_NEAR(0.2f, std::fabs(Heading(*romad->GetBodyMatrix()) - heading), 0.01f) << "five times slower";
    EXPECT_EQ(*romad->GetWorldMatrix(), *finder->GetWorldMatrix()) << "the instrument in the hands";

    Press({kReverse});
    EXPECT_EQ(nullptr, CRangeFinder::GetRangeFinder());
    EXPECT_EQ(romad, m_camera->GetTarget());
    EXPECT_EQ(CCamera::kModeDriverFirstPerson, m_camera->GetMode());
    const float walkingHeading = Heading(*romad->GetBodyMatrix());
    Hold({kSteerRight});
    StepFor(0.5f);
    EXPECT_NEAR(0.5f, std::fabs(Heading(*romad->GetBodyMatrix()) - walkingHeading), 0.01f);
}

TEST_F(RomadTest, theIlluminatorShinesOnlyInNightVisionWhileSwitchedOn)
{
    CRomad* romad = MakeObserver();
    romad->ToggleNodIndicator();
    Step();
    EXPECT_EQ(nullptr, romad->GetNodLight()) << "normal view";
    // Two rounds, because leaving night vision removes the light but not the switch's setting: the
    // second round has to get a light again without another toggle.
    for (int round = 0; round < 2; ++round) {
        m_camera->SetViewMode(CCamera::kViewModeNightVision);
        Step();
        CLight* light = romad->GetNodLight();
        ASSERT_NE(nullptr, light);
        EXPECT_EQ(CLight::kKindSpot, light->GetType() == OBJTYPE_LIGHT ? CLight::kKindSpot : -1);
        EXPECT_EQ(*m_camera->GetWorldMatrix(), *light->GetWorldMatrix()) << "where the operator looks";
        m_camera->SetViewMode(0);
        Step();
        EXPECT_EQ(nullptr, romad->GetNodLight());
        EXPECT_FALSE(CGameObject::IsAlive(light));
    }
    m_camera->SetViewMode(CCamera::kViewModeNightVision);
    romad->ToggleNodIndicator();
    Step();
    EXPECT_EQ(nullptr, romad->GetNodLight()) << "switched off";
}

TEST_F(RomadTest, removingTheObserverTakesTheInstrumentTheBoardAndTheLightAlong)
{
    Cube("phone.x");
    CRomad* romad = MakeObserver();
    ASSERT_NE(nullptr, CHeldMap::Create("phone.x"));
    romad->ToggleNodIndicator();
    m_camera->SetViewMode(CCamera::kViewModeNightVision);
    Step();
    // The pointer is kept so that IsAlive() can be asked about the light once the observer is
    // gone.
    CLight* light = romad->GetNodLight();
    ASSERT_NE(nullptr, light);
    Press({kReverse});
    ASSERT_NE(nullptr, CRangeFinder::GetRangeFinder());
    CRomad::Destroy();
    EXPECT_EQ(nullptr, CRomad::GetRomad());
    EXPECT_EQ(nullptr, CRangeFinder::GetRangeFinder());
    EXPECT_EQ(nullptr, CHeldMap::GetHeldMap());
    EXPECT_FALSE(CGameObject::IsAlive(light));
    EXPECT_EQ(0, m_camera->GetViewMode());
    // Runs some frames with everything removed, so that a leftover use of the observer or his
    // things can show itself.
    StepFor(0.1f);
}

TEST_F(RomadTest, aHitFlashesTheViewRedFromAlpha102ToNothingInASecond)
{
    CRomad* romad = MakeObserver();
    EXPECT_EQ(0u, romad->GetFlashColor() >> 24) << "no flash before a hit, even in the first second";
    romad->OnHit();
    EXPECT_TRUE(Played(CRomad::GetGunshotSound()));
    EXPECT_EQ(0x66FF0000u, romad->GetFlashColor());
    // 0x66 is 102. The alpha falls evenly over one second, to 102 * 0.5 = 51 after half of it,
    // while the red stays full. The 0.5 s and 0.52 s together are just past the end.
    StepFor(0.5f);
    EXPECT_NEAR(51.0f, float(romad->GetFlashColor() >> 24), 1.0f);
    EXPECT_EQ(0xFF0000u, romad->GetFlashColor() & 0xFFFFFF);
    StepFor(0.52f);
    EXPECT_EQ(0u, romad->GetFlashColor() >> 24);

    // Drawn over the whole picture while it lasts.
    romad->OnHit();
    m_device.Recorder().ClearRecords();
    romad->RenderTransparent(m_device.Get());
    ASSERT_EQ(1u, m_device.Recorder().Draws().size());
    EXPECT_EQ(D3DPT_TRIANGLEFAN, m_device.Recorder().Draws()[0].type);
    // XYZRHW vertices are already in screen coordinates, so where the flash is drawn does not
    // depend on the camera.
    EXPECT_EQ(DWORD(D3DFVF_XYZRHW | D3DFVF_DIFFUSE), m_device.Recorder().Draws()[0].fvf);
}

// Walked into the terrain's edge, straight or at a corner, the observer
// stops there, over the drawn ground; walking back takes him off it again.
TEST_F(RomadTest, theTerrainsEdgeStopsTheObserverWhoWalksOffItAgain)
{
    for (const testsupport::EdgeWay& way : testsupport::kEdgeWays) {
        CRomad* romad = MakeObserver(way.heading);
        const auto gap = [&] {
            const D3DXVECTOR3 p = Position(*romad->GetBodyMatrix());
            return testsupport::ClearanceFromTheEdge(p.x, p.y);
        };
        // Fifty units at a walk, and more.
        Hold({kAccelerator});
        // 40 s at 2 units a second would be 80 units. The gap is checked in every frame, since an
        // observer who strayed over the edge and was pushed back would pass a check made at the
        // end.
        for (int i = 0; i < int(40 / kObserverFrame); ++i) {
            Step();
            ASSERT_GE(gap(), 0.0f) << way.name << ": the observer left the ground";
        }
        // Without this upper bound the check above would also hold for an observer who stopped far
        // short of the edge.
        EXPECT_LT(gap(), 2 * CGroundEdge::kFootMargin) << way.name << ": the edge was never met";
        const float against = gap();
        Hold({kBrake});
        // 3 s backwards are about 6 units, yet a gap more than 1 larger is enough, because at a
        // slant to the edge the gap grows by less than the way walked.
        StepFor(3);
        EXPECT_GT(gap(), against + 1) << way.name << ": walking back, he stayed at the edge";
        Release();
        CRomad::Destroy();
    }
}

} // namespace
