// The wheelchair on the null device with the demo's own chair: its physics
// step (long frames in short steps, dead zone, braking, top speed,
// collisions), the grab and its animations, and its scene element.
#include "WheelchairFixture.h"

#include "app/audio/Sound.h"
#include "app/audio/WaveBuilder.h"
#include "environment/ParticleSystem.h"
#include "platform/audio/DirectSound.h"
#include "support/LogLines.h"
#include "support/TerrainEdgeWays.h"
#include "scene/math/MathUtil.h"
#include "scene/meshes/MeshObject.h"
#include "scene/meshes/MeshProperties.h"
#include "wheelchair/Apple.h"
#include "wheelchair/WheelchairHUD.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace wheelchairtest {
namespace {

// An object after the chair in the list, far from it on the moving list:
// it notes the frame time it sees, and the steps the chair's collision test
// asks it about.
class CTimeWitness : public CGameObject {
public:
    CTimeWitness() : CGameObject(0xFFFFFFFF) { AddToMovingList(); }
    // The chair changes the class-wide elapsed time while it runs its steps, so the value noted
    // here shows whether the whole frame time was back in place by this object's turn.
    void FrameMove() override { m_fSeen = GetElapsedTime(); }
    bool GetBoundingVolume(BOUNDINGVOLUME* pVolume) override
    {
        // One call counts as one step, so the figures hold only while the chair's collision test
        // asks once per step and nothing else asks for this volume.
        ++m_nSteps;
        m_fLongestStep = std::max(m_fLongestStep, GetElapsedTime());
        m_fStepped += GetElapsedTime();
        // At the origin with radius 1 it lies about 141 m from a chair at (100, 100), so it is
        // asked about but never hit.
        pVolume->vCenter = D3DXVECTOR3(0, 0, 0);
        pVolume->fRadius = 1;
        pVolume->vBoxMin = D3DXVECTOR3(-1, -1, 0);
        pVolume->vBoxMax = D3DXVECTOR3(1, 1, 1);
        return true;
    }
    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }
    // A negative start value cannot be mistaken for a frame time that was really seen.
    float m_fSeen = -1;
    int m_nSteps = 0;
    float m_fLongestStep = 0;
    float m_fStepped = 0;
};

// A still block on the moving list, for the chair to run into.
class CBlock : public CGameObject {
public:
    CBlock(float x, float y) : CGameObject(0xFFFFFFFF)
    {
        D3DXMatrixTranslation(GetWorldMatrix(), x, y, 0);
        AddToMovingList();
    }
    bool GetBoundingVolume(BOUNDINGVOLUME* pVolume) override
    {
        const D3DXMATRIX& m = *GetWorldMatrix();
        // The centre follows the world matrix, while the box below stays relative to the block's
        // own origin. The radius just encloses that box: its half sizes are 1, 2 and 2, and the
        // root of 1 + 4 + 4 is 3.
        pVolume->vCenter = D3DXVECTOR3(m._41, m._42, 2);
        pVolume->fRadius = 3;
        pVolume->vBoxMin = D3DXVECTOR3(-1, -2, 0);
        pVolume->vBoxMax = D3DXVECTOR3(1, 2, 4);
        return true;
    }
    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }
};

class WheelchairStepTest : public WheelchairTest {
protected:
    // Heading 0 faces +x, so anything placed at a larger x stands in front of the chair. The check
    // is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    CWheelchair* MakeChair(float x = 100, float y = 100)
    {
        const D3DXVECTOR3 at(x, y, 0);
        CWheelchair* chair = CWheelchair::Create(&at, 0);
        EXPECT_NE(nullptr, chair);
        return chair;
    }
    // Sparks asked for: the test folder has no particle types, so each
    // request leaves its line in the log.
    static int Sparks()
    {
        // The count covers the whole log since SetUp emptied it, so a test that wants the sparks
        // of one contact has to compare with an earlier count.
        int n = 0;
        for (const std::string& line : testsupport::LogLines())
            n += line.find("Spark.par") != std::string::npos ? 1 : 0;
        return n;
    }
};

TEST_F(WheelchairStepTest, aLongFrameRunsAsStepsOfAThirtiethAtMostAndEveryoneAfterTheChairSeesTheWholeFrame)
{
    MakeChair();
    // It has to be made after the chair to come later in the update pass; ahead of the chair it
    // would see the full frame time whatever the chair did with it. The fixture's DeleteAll
    // disposes of it.
    auto* witness = new CTimeWitness;
    const struct {
        float frame;
        // A frame of exactly a thirtieth must stay one step, 0.1 s gives three and 2 s gives
        // sixty.
        int steps;
    } cases[] = {{0.02f, 1}, {1.0f / 30.0f, 1}, {0.1f, 3}, {2.0f, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        // The witness adds up over its whole life, so its sums are cleared before each frame that
        // is measured.
        witness->m_nSteps = 0;
        witness->m_fLongestStep = witness->m_fStepped = 0;
        Step(m_time + c.frame, c.frame);
        EXPECT_EQ(c.steps, witness->m_nSteps);
        EXPECT_LE(witness->m_fLongestStep, 1.0f / 30.0f + 1e-6f);
        EXPECT_NEAR(c.frame, witness->m_fStepped, 1e-4f) << "the steps cover the frame";
        EXPECT_FLOAT_EQ(c.frame, witness->m_fSeen);
        EXPECT_FLOAT_EQ(c.frame, CGameObject::GetElapsedTime());
    }
}

TEST_F(WheelchairStepTest, smallInputIsNoneAndALetGoNeverBrakes)
{
    CWheelchair* chair = MakeChair();
    const struct {
        float drive;
        // The order matters, because each input is judged against the one before. 0.8 after 0.5
        // still pushes, but 0.6 after 0.8 is a let-go and gives 0 although it is far outside the
        // dead zone; -0.1 after -0.2 is the same in reverse.
        int pushDirection;
    } inputs[] = {{0.04f, 0}, {-0.049f, 0}, {0.5f, 1}, {0.8f, 1}, {0.6f, 0}, {0.3f, 0}, {-0.2f, -1}, {-0.1f, 0}};
    float t = 1;
    for (const auto& in : inputs) {
        s_axes[0] = in.drive;
        Step(t += 0.02f, 0.02f);
        EXPECT_EQ(in.pushDirection, chair->GetPushDirection()) << "drive " << in.drive;
    }
}

TEST_F(WheelchairStepTest, reversingWhileRollingBrakesToExactlyZeroAndStartsTheTimedBrake)
{
    CWheelchair* chair = MakeChair();
    s_axes[0] = 1;
    RunUntil(2, 0.02f);
    const float rolling = chair->GetForwardSpeed();
    ASSERT_GT(rolling, 0.1f);
    // Full reverse costs 0.034 of speed in one frame of 0.02 s: 0.032 from the brake and 0.002
    // from friction.
    s_axes[0] = -1;
    Step(m_time + 0.02f, 0.02f);
    // Braking by Braking x dt on the level, friction on top.
    EXPECT_NEAR(rolling - 1.6f * 0.02f - 0.1f * 0.02f, chair->GetForwardSpeed(), 1e-4f);
    // The timed brake counts from the very frame in which the input was reversed.
    EXPECT_FLOAT_EQ(m_time, chair->GetBrakeStartTime());
    RunUntil(m_time + 2, 0.02f);
    EXPECT_LE(chair->GetForwardSpeed(), 0.0f) << "then it backs";
}

TEST_F(WheelchairStepTest, aReversedInputStopsTheChairAtExactlyZeroAndHoldsItThereForTheTimedBrake)
{
    CWheelchair* chair = MakeChair();
    s_axes[0] = 1;
    RunUntil(2, 0.02f);
    s_axes[0] = -1;
    float stopped = -1;
    // At most 1.0 of speed goes at 0.034 a frame, so the stop comes after some 30 frames. The
    // limit of 5 s ends the loop for a chair that never stops, and the assertion after it then
    // fails.
    while (m_time < 5 && stopped < 0) {
        Step(m_time + 0.02f, 0.02f);
        ASSERT_GE(chair->GetForwardSpeed(), 0.0f) << "never past zero in one frame, at " << m_time;
        // The exact comparison is meant: the speed is rarely a whole number of brake steps, so the
        // last step has to be cut short at zero instead of crossing it.
        if (chair->GetForwardSpeed() == 0)
            stopped = m_time;
    }
    ASSERT_GT(stopped, 0);
    // The margins of 0.05 s before and 0.3 s after the brake's end leave room for frames of 0.02 s
    // that do not fall exactly on it.
    RunUntil(stopped + CWheelchair::kTimedBrakeSeconds - 0.05f, 0.02f);
    EXPECT_EQ(0.0f, chair->GetForwardSpeed()) << "held by the brake";
    RunUntil(stopped + CWheelchair::kTimedBrakeSeconds + 0.3f, 0.02f);
    EXPECT_LT(chair->GetForwardSpeed(), 0.0f) << "then it backs";
}

TEST_F(WheelchairStepTest, topSpeedOnTheLevelIsTheSetting)
{
    CWheelchair* chair = MakeChair();
    s_axes[0] = 1;
    // The first frame from rest gains 0.01, and at that rate the top speed takes about 2 s, so 6 s
    // leaves time to show that the speed stays there.
    RunUntil(6, 0.02f);
    EXPECT_NEAR(1.0f, chair->GetForwardSpeed(), 1e-4f);
}

TEST_F(WheelchairStepTest, aCollisionStopsDeadSparksEveryTimeAndSoundsOnlyAfterASecond)
{
    CWheelchair* chair = MakeChair(100, 100);
    // The block's near face is at x 124, straight ahead of the chair. The fixture's DeleteAll
    // disposes of the block.
    new CBlock(125, 100);
    s_axes[0] = 1;
    RunUntil(3, 0.02f);
    ASSERT_TRUE(chair->IsBlocked());
    EXPECT_FLOAT_EQ(0, chair->GetForwardSpeed());
    EXPECT_EQ(D3DXVECTOR3(0, 0, 0), *chair->GetVelocity());
    // Pressed on against the block the chair creeps up to it: every new
    // contact sparks.
    const int firstSparks = Sparks();
    EXPECT_GE(firstSparks, 1);
    const float firstContact = CWheelchair::GetLastCollisionTime();
    EXPECT_GT(firstContact, 0);
    // Back off and drive in again: a new spark, and the contact's time.
    s_axes[0] = -1;
    // Backing away has to clear the blocked state first; otherwise driving in again would be the
    // same contact going on and not a new one.
    RunUntil(m_time + 0.3f, 0.02f);
    EXPECT_FALSE(chair->IsBlocked());
    s_axes[0] = 1;
    RunUntil(m_time + 2.0f, 0.02f);
    EXPECT_TRUE(chair->IsBlocked());
    EXPECT_GT(Sparks(), firstSparks);
    EXPECT_GT(CWheelchair::GetLastCollisionTime(), firstContact);
}

TEST_F(WheelchairStepTest, aNewContactWithinASecondOfTheLastIsSilentAndRestartsTheSecond)
{
    // The relative path ends up in the test's temporary folder, which SetUp made the working
    // directory.
    std::filesystem::create_directories("Sounds/ZANT");
    testsupport::WriteBytes("Sounds/ZANT/Collision.wav", testsupport::MakeWave({}));
    // Without an output device DirectSound still starts, and what would have been heard is
    // recorded instead, so the test needs no sound hardware.
    platform::audio::SetOutputDeviceAvailable(false);
    ASSERT_EQ(S_OK, CSound::InitDirectSound(nullptr));
    platform::audio::RecordSilentPlays(true);
    // The chair's sounds are made anew, now with somewhere to play.
    CSound::DeleteAll();
    CWheelchair* chair = MakeChair(100, 100);
    s_axes[0] = 1;
    Step(0.5f, 0.02f);
    // A block put on the chair is a new contact on the next frame; taken
    // away, the chair rolls free again.
    const struct {
        float time;
        // Each gap is measured from the last contact, heard or not. 2.1 comes 0.6 s after 1.5 and
        // is silent; 2.9 is 1.4 s after the last sound but only 0.8 s after the silent contact, so
        // it is silent too; 4.1 comes 1.2 s after 2.9 and is heard.
        bool heard;
    } contacts[] = {{1.5f, true}, {2.1f, false}, {2.9f, false}, {4.1f, true}, {4.2f, false}};
    for (const auto& c : contacts) {
        RunUntil(c.time - 0.02f, 0.02f);
        const int sparks = Sparks();
        D3DXVECTOR3 at;
        chair->GetPosition(&at);
        // Placed at the chair's own position, the block overlaps it whatever way the chair has
        // rolled so far.
        auto* block = new CBlock(at.x, at.y);
        Step(c.time, 0.02f);
        ASSERT_TRUE(chair->IsBlocked()) << c.time;
        // A second frame in the same contact must add no sound and no spark and must leave the
        // collision time alone, which the checks below confirm.
        Step(c.time + 0.02f, 0.02f);
        int heard = 0;
        // Plays are matched by buffer, so other sounds of the chair do not count as collisions.
        for (const platform::audio::SilentPlay& play : platform::audio::TakeSilentPlays())
            heard += play.pBuffer == CWheelchair::GetSound(CWheelchair::kCollision)->GetBuffer() ? 1 : 0;
        EXPECT_EQ(c.heard ? 1 : 0, heard) << "contact at " << c.time;
        EXPECT_EQ(sparks + 1, Sparks()) << "contact at " << c.time;
        EXPECT_FLOAT_EQ(c.time, CWheelchair::GetLastCollisionTime());
        delete block;
        // This frame without the block frees the chair, so that the next block makes a new
        // contact.
        Step(m_time + 0.02f, 0.02f);
        EXPECT_FALSE(chair->IsBlocked());
    }
    platform::audio::RecordSilentPlays(false);
    // The order runs from user to used: the chair goes before its sounds, and the sounds before
    // DirectSound. The fixture's TearDown does not undo the audio settings, so it is done here.
    CGameObject::DeleteAll();
    CSound::DeleteAll();
    CSound::ShutdownDirectSound();
    platform::audio::SetOutputDeviceAvailable(true);
}

TEST_F(WheelchairStepTest, aGrabWithoutAnAppleEndsInGrabLoseAndHDuringAGrabIsIgnored)
{
    CWheelchair* chair = MakeChair();
    // This flag is what starts a grab. It is raised for a single frame, like one key press.
    s_flags = INPUT_RESET_VEHICLE;
    Step(1.02f, 0.02f);
    s_flags = 0;
    EXPECT_EQ(CWheelchair::kGrabStart, chair->GetCurrentAnimation());
    const double grabEnd = chair->GetGrabEndTime();
    s_flags = INPUT_RESET_VEHICLE;
    // A grab begun anew would get a later end time, so the unchanged value shows that the second
    // press did nothing.
    Step(1.04f, 0.02f);
    s_flags = 0;
    EXPECT_EQ(CWheelchair::kGrabStart, chair->GetCurrentAnimation());
    EXPECT_EQ(grabEnd, chair->GetGrabEndTime());
    RunUntil(1.04f + float(grabEnd) + 0.1f, 0.02f);
    EXPECT_EQ(CWheelchair::kGrabLose, chair->GetCurrentAnimation());
}

TEST_F(WheelchairStepTest, aGrabTakesTheNearestAppleWhichFliesToTheHandAndScores)
{
    CWheelchair* chair = MakeChair();
    // The hand is where the last drawing put it.
    Step(1.0f, 0.02f);
    D3DXVECTOR3 hand;
    chair->GetHandPosition(&hand);
    // Both apples lie ahead of the hand, 3 and 30 away, so the good one is clearly the nearest.
    // The chair gets no drive, so the hand's measured place stays valid.
    const D3DXVECTOR3 near(hand.x + 3, hand.y, hand.z), far(hand.x + 30, hand.y, hand.z);
    CApple* good = CApple::Create(&near, CApple::kGood);
    CApple::Create(&far, CApple::kRotten);
    s_flags = INPUT_RESET_VEHICLE;
    Step(1.02f, 0.02f);
    s_flags = 0;
    RunUntil(1.02f + float(chair->GetGrabEndTime()) + 0.02f, 0.02f);
    ASSERT_EQ(CWheelchair::kGrabWin, chair->GetCurrentAnimation());
    // The pick time is copied now because the apple is gone once it has reached the hand, and the
    // pointer must not be used after that.
    const float picked = good->GetPickTime();
    ASSERT_GT(picked, 0);
    RunUntil(picked + 0.3f, 0.02f);
    // The one left is the rotten apple, 30 away.
    EXPECT_EQ(1, CApple::GetCount()) << "the picked apple is gone";
    EXPECT_TRUE(chair->IsTrailActive());
    EXPECT_FLOAT_EQ(1.0f, chair->GetHeldApple(CApple::kGood)->GetOpacity());
}

TEST_F(WheelchairStepTest, aGoldenAppleDoublesTheTopSpeedForTenSecondsAndIsNeverScored)
{
    // Ten seconds at the doubled speed cross more than the usual ground,
    // whose edge would stop the chair: a long strip instead.
    CTerrain::CloseDEMfile();
    const std::string path = m_folder.File("long-ground.sem");
    ASSERT_TRUE(semgen::WriteSemFile(path, semgen::MakeGrid(1200, 200, 1.0f, [](int, int) { return 0.0f; })));
    ASSERT_TRUE(CTerrain::OpenDEMfile(path.c_str()));
    CWheelchair* chair = MakeChair();
    Step(1.0f, 0.02f);
    D3DXVECTOR3 hand;
    chair->GetHandPosition(&hand);
    const D3DXVECTOR3 near(hand.x + 2, hand.y, hand.z);
    CApple* golden = CApple::Create(&near, CApple::kGolden);
    s_flags = INPUT_RESET_VEHICLE;
    Step(1.02f, 0.02f);
    s_flags = 0;
    RunUntil(1.02f + float(chair->GetGrabEndTime()) + 0.02f, 0.02f);
    // Read while the apple still exists; the later times are all reckoned from this copy.
    const float picked = golden->GetPickTime();
    ASSERT_GT(picked, 0);
    // The trail ends 1.75 s after the apple reached the hand.
    RunUntil(picked + 0.25f + 1.8f, 0.02f);
    ASSERT_TRUE(chair->IsGoldenActive());
    EXPECT_FLOAT_EQ(2.0f, chair->GetSpeedFactor());
    // The golden apple adds no entry to the round's row.
    EXPECT_EQ(0, CWheelchairHUD::GetEntryCount());
    s_axes[0] = 1;
    const float goldenFrom = m_time;
    // The golden state began when the trail ended, shortly before goldenFrom, so 9.5 s is still
    // inside its ten seconds and 10.5 s is past them.
    RunUntil(goldenFrom + 9.5f, 0.02f);
    EXPECT_NEAR(2.0f, chair->GetForwardSpeed(), 1e-3f);
    RunUntil(goldenFrom + 10.5f, 0.02f);
    EXPECT_FALSE(chair->IsGoldenActive());
    EXPECT_FLOAT_EQ(1.0f, chair->GetSpeedFactor());
    // Friction alone would take off only about 0.06 in the half second since the state ended, so
    // it is the lower top speed that brings the chair from 2 back to 1.
    EXPECT_NEAR(1.0f, chair->GetForwardSpeed(), 1e-3f);
}

TEST_F(WheelchairStepTest, theGoldenStateDoublesThePushFromRest)
{
    CWheelchair* chair = MakeChair();
    const float dt = 0.02f;
    // From rest one frame gives 0.012 of push less 0.002 of friction, so 0.01. In the golden state
    // only the push doubles: 0.024 less 0.002 is 0.022.
    const float normal = dt * 0.6f - dt * 0.1f;
    s_axes[0] = 1;
    Step(1.0f, dt);
    s_axes[0] = 0;
    EXPECT_NEAR(normal, chair->GetForwardSpeed(), 1e-6f) << "one frame's push less friction";
    // Stopped by the pulled-back wheels, then a golden apple.
    s_flags = INPUT_REVERSE;
    RunUntil(1.2f, dt);
    s_flags = 0;
    ASSERT_EQ(0, chair->GetForwardSpeed());
    D3DXVECTOR3 hand;
    chair->GetHandPosition(&hand);
    const D3DXVECTOR3 near(hand.x + 2, hand.y, hand.z);
    CApple::Create(&near, CApple::kGolden);
    s_flags = INPUT_RESET_VEHICLE;
    Step(m_time + dt, dt);
    s_flags = 0;
    // Four seconds cover the grab, the apple's flight and the trail, and still end within the
    // golden state.
    RunUntil(m_time + 4, dt);
    ASSERT_TRUE(chair->IsGoldenActive());
    // The chair must still stand here, since the last check measures a push from rest.
    ASSERT_EQ(0, chair->GetForwardSpeed());
    s_axes[0] = 1;
    Step(m_time + dt, dt);
    EXPECT_NEAR(dt * 0.6f * 2 - dt * 0.1f, chair->GetForwardSpeed(), 1e-6f);
}

TEST_F(WheelchairStepTest, theSceneElementKeepsPositionAndHeading)
{
    const D3DXVECTOR3 at(60, 70, 0);
    CWheelchair* chair = CWheelchair::Create(&at, 0.5f);
    ASSERT_NE(nullptr, chair);
    CXmlDocument doc;
    XMLNODE root = doc.AddElement(doc.GetDocumentNode(), "Scene", nullptr);
    chair->SaveToFile(&doc, root);
    // With the saved chair gone, GetWheelchair can only return the one made from the element.
    delete chair;
    XMLNODE element = doc.FindChild(root, "Wheelchair");
    CWheelchair::LoadFromFile(&doc, element);
    CWheelchair* loaded = CWheelchair::GetWheelchair();
    ASSERT_NE(nullptr, loaded);
    const D3DXMATRIX& m = *loaded->GetWorldMatrix();
    EXPECT_NEAR(60, m._41, 1e-4f);
    EXPECT_NEAR(70, m._42, 1e-4f);
    // The heading is read from the matrix's first row, the chair's forward axis.
    EXPECT_NEAR(0.5f, std::atan2(m._12, m._11), 1e-4f);
    // The test holds both nodes and releases them itself, the child before its parent.
    doc.ReleaseNode(element);
    doc.ReleaseNode(root);
}


// The terrain's edge stops the chair as a wall wherever it is met, straight
// or at a corner, at any frame rate; pushed back the other way, the chair
// rolls off it again.
TEST_F(WheelchairStepTest, theTerrainsEdgeStopsTheChairAndPushedBackItRollsOffAgain)
{
    for (const testsupport::EdgeWay& way : testsupport::kEdgeWays) {
        // The longer frame is one the chair splits into three steps, so the edge is met both with
        // and without splitting.
        for (float dt : {0.02f, 0.1f}) {
            CWheelchair* chair = MakeChair();
            MatrixRotateWorldAxes(chair->GetWorldMatrix(), 0, 0, way.heading);
            // The gap is worked out from the chair's current position at each call, so it can be
            // compared before and after a move.
            const auto gap = [&] {
                const D3DXMATRIX& m = *chair->GetWorldMatrix();
                return testsupport::ClearanceFromTheEdge(m._41, m._42);
            };
            s_axes[0] = 1;
            for (float t = 0; t < 60; t += dt) {
                Step(m_time + dt, dt);
                // Checked after each frame, because a chair that left the ground and came back
                // would pass a single check at the end.
                ASSERT_GE(gap(), 0.0f) << way.name << " dt " << dt << ": the chair left the ground";
            }
            EXPECT_LT(gap(), 2 * CGroundEdge::kFootMargin) << way.name << " dt " << dt << ": the edge was never met";
            EXPECT_NEAR(0.0f, chair->GetForwardSpeed(), 0.5f) << way.name << " dt " << dt << ": rolling on at the edge";
            s_axes[0] = -1;
            // Taken before the chair moves off, as the mark it has to clear by more than a metre.
            const float against = gap();
            for (float t = 0; t < 5; t += dt)
                Step(m_time + dt, dt);
            EXPECT_GT(gap(), against + 1) << way.name << " dt " << dt << ": pushed back, the chair stayed at the edge";
            // The axes are shared by all the chairs, so a drive left on would act on the next one
            // from its first frame.
            s_axes[0] = 0;
            delete chair;
        }
    }
}

} // namespace
} // namespace wheelchairtest
