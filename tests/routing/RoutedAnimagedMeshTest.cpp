/*
 * Checks figures that walk a convoy's route: how a manifest places them, how they move and change
 * gait, and how they leave. The tests advance time in tenths of a second and compare distances,
 * animation tracks and log lines with values worked out from the record's paces. Each figure holds
 * a reference to its follower, which therefore lasts until the last figure is gone. A step moves a
 * figure, while its animation is advanced by rendering through the main camera.
 */
#include "FigureFixture.h"

#include "routing/RoutedAnimagedMesh.h"
#include "support/LogLines.h"

#include <algorithm>

namespace {

using namespace routingtest;

// Units per second: a running figure covers 4.5 * 0.1 = 0.45 in one step of the tests.
constexpr float kWalkPace = 1.6f, kRunPace = 4.5f;

class RoutedAnimagedMeshTest : public FigureTest {
protected:
    static CAnimatedMeshProperties* Patroller()
    {
        return FigureRecord("Patroller", 25, {{"Idle", 1.0f}, {"Walk", kWalkPace}, {"Run", kRunPace}});
    }
    static CConvoyManifest* Manifest(const std::vector<CAnimatedMeshProperties*>& records, float spacing = 12)
    {
        auto* manifest = new CConvoyManifest("Patrol", 1.0f);
        manifest->SetSpacing(spacing);
        for (CAnimatedMeshProperties* record : records) {
            CONVOYMEMBER member;
            member.nType = CONVOYMEMBER::kAnimatedMesh;
            member.pProperties = record;
            manifest->AddMember(member);
        }
        return manifest;
    }
    static std::vector<CRoutedAnimagedMesh*> Figures(CPathFollower* follower)
    {
        std::vector<CRoutedAnimagedMesh*> figures;
        // The cast relies on the sibling list holding only objects of the type asked for in
        // GetFirstChild.
        for (CGameObject* p = follower->GetFirstChild(OBJTYPE_ROUTEDANIMATEDMESH); p; p = p->GetNextSibling())
            figures.push_back(static_cast<CRoutedAnimagedMesh*>(p));
        return figures;
    }
    // Along y = 10 from x = 10 to x = 30: 20 units of street.
    CPathFollower* StreetRoute()
    {
        MakeGrid(3, &m_x, &m_y);
        return Follower({PATHSEGMENT(m_x[0], 0, 2)}, 1.0f);
    }
    static int CountLogged(const std::string& line)
    {
        const std::vector<std::string> lines = testsupport::LogLines();
        // Compares whole lines and counts them, so that a message logged once for each figure can
        // be told from a single one.
        return int(std::count(lines.begin(), lines.end(), line));
    }

    std::vector<CStreet*> m_x, m_y;
};

TEST_F(RoutedAnimagedMeshTest, walkersRunAtTheirOwnPaceFromTheirOffsetsAndLeaveOneByOneAtTheEnd)
{
    CPathFollower* follower = StreetRoute();
    Manifest({Patroller(), Patroller()})->PopulatePath(follower);
    std::vector<CRoutedAnimagedMesh*> figures = Figures(follower);
    ASSERT_EQ(2u, figures.size());
    CRoutedAnimagedMesh *front = figures[0], *rear = figures[1];
    // Offsets are counted from the back: the last member starts at 0 and the one before it a
    // spacing of 12 ahead.
    EXPECT_FLOAT_EQ(12, front->GetDistance());
    EXPECT_FLOAT_EQ(0, rear->GetDistance());
    EXPECT_EQ(2, follower->GetRefCount());
    EXPECT_EQ(rear, CGameObject::GetSelected()) << "each new walker is selected";
    EXPECT_EQ(front->GetRunSet(), front->GetCurrentSet()) << "they set off running";
    EXPECT_EQ(0, front->GetEditFlags());

    Step(0.1f);
    EXPECT_NEAR(12 + kRunPace * 0.1f, front->GetDistance(), 1e-4);
    // The route starts at x = 10, so a distance of 12.45 puts the figure at x = 22.45.
    EXPECT_NEAR(10 + 12 + kRunPace * 0.1f, Where(front).x, 1e-3);
    EXPECT_NEAR(10, Where(front).y, 1e-3);
    EXPECT_NEAR(CStreet::kSurfaceHeight, front->GetWorldMatrix()->_43, 1e-4) << "street routes keep them running";
    // The convoy's commands drive trucks, not walkers.
    follower->Stop();
    follower->ScaleSpeed(CPathFollower::kFasterFactor);
    Step(0.1f);
    // Two steps at the full running pace, 0.9 in all, in spite of the stop and the change of speed
    // in between.
    EXPECT_NEAR(kRunPace * 0.2f, rear->GetDistance(), 1e-4);

    // Shared by both loops as a bound, so that a figure that never arrives fails the test instead
    // of hanging it. The front one has 7.1 units left, about 16 steps; the rear one has 19.1,
    // about 43.
    int steps = 0;
    while (CGameObject::IsAlive(front) && ++steps < 100)
        Step(0.1f);
    EXPECT_FALSE(CGameObject::IsAlive(front));
    ASSERT_TRUE(CGameObject::IsAlive(rear));
    EXPECT_EQ(1, CPathFollower::GetCount());
    // The front figure gave its reference back when it left, and the rear one's keeps the follower
    // alive.
    EXPECT_EQ(1, follower->GetRefCount());
    while (CGameObject::IsAlive(rear) && ++steps < 100)
        Step(0.1f);
    EXPECT_FALSE(CGameObject::IsAlive(rear));
    EXPECT_EQ(0, CPathFollower::GetCount()) << "the follower goes with its last walker";
}

TEST_F(RoutedAnimagedMeshTest, eachLegsWaypointFlagsChooseTheGaitWithAOneSecondCrossFade)
{
    const struct {
        // 0x2FFF acts like 0x2000, so the low twelve bits have no say in the gait.
        DWORD flags;
        const char* set; // faded to, or null when the figure keeps running
        // The pace is blended like the tracks: (4.5 + 1.6) / 2 = 3.05 on the way to walking. Idle
        // counts as standing still, whatever pace its record entry gives, hence 4.5 / 2 = 2.25.
        float halfwayPace;
    } cases[] = {{0x0000, "Walk", (kRunPace + kWalkPace) / 2},
                 {0x1000, nullptr, kRunPace},
                 {0x2000, "Idle", kRunPace / 2},
                 {0x2FFF, "Idle", kRunPace / 2}};
    CAnimatedMeshProperties* record = Patroller();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        // Set back for each case, because the moments below are counted from 0.
        m_time = 0;
        CMission* mission = MissionThrough({{10, 50}, {90, 50}});
        mission->GetFirstWaypoint()->SetFlags(c.flags);
        auto* follower = new CPathFollower(mission, 1.0f, "Patrol");
        auto* walker = CRoutedAnimagedMesh::Create(record, follower, 0);
        ASSERT_NE(nullptr, walker);
        Step(0.1f); // the leg's gait is asked for at 0.1 s
        EXPECT_EQ(c.set != nullptr, walker->IsTransitioning() != 0);
        Step(0.1f);
        Step(0.1f);
        // A request for the gait already on its way must not start the fade again, or the weights
        // would not be even at 0.6 s.
        walker->SetGait(walker->GetNextSet()); // the gait fading in: nothing changes
        Step(0.1f);
        Step(0.1f);
        Step(0.1f); // 0.6 s: half-way
        EXPECT_NEAR(c.halfwayPace, walker->GetPace(), 1e-3);
        if (c.set) {
            EXPECT_NEAR(0.5f, Track(walker, 0).Weight, 1e-3);
            EXPECT_NEAR(0.5f, Track(walker, 1).Weight, 1e-3);
            EXPECT_EQ(c.set, TrackSetName(walker, 1));
        }
        // Runs on to 1.2 s, past the end of the fade at 1.1 s.
        for (int i = 0; i < 6; ++i)
            Step(0.1f);
        EXPECT_FALSE(walker->IsTransitioning());
        EXPECT_EQ(c.set ? c.set : "Run", TrackSetName(walker, walker->GetCurrentTrack()));
        EXPECT_TRUE(Track(walker, walker->GetCurrentTrack()).Enable);
        if (c.set) {
            EXPECT_EQ(1, walker->GetCurrentTrack());
            EXPECT_FALSE(Track(walker, 0).Enable) << "the old gait's track is switched off";
        }
        delete mission;
    }
}

TEST_F(RoutedAnimagedMeshTest, onlyTheMainCameraAdvancesTheAnimationAndViewModeOneHidesTheWalker)
{
    CPathFollower* follower = StreetRoute();
    auto* walker = CRoutedAnimagedMesh::Create(Patroller(), follower, 5);
    Frame(walker);
    // The counter runs on over frames, so an unchanged total later means that nothing was drawn.
    const long long drawn = Draws();
    EXPECT_GT(drawn, 0);
    EXPECT_NEAR(0.1, walker->GetAnimationController()->GetTime(), 1e-6);
    EXPECT_FALSE(walker->HitTest(nullptr, nullptr));

    m_camera->SetViewMode(CCamera::kViewModeLowResolution);
    Frame(walker);
    EXPECT_EQ(drawn, Draws()) << "not drawn in the data-fusion view";
    EXPECT_NEAR(0.2, walker->GetAnimationController()->GetTime(), 1e-6) << "but it walks on";

    m_camera->SetViewMode(0);
    auto* window = new CCamera(CCamera::kKindWindow, CCamera::kModeDefault, nullptr, 0, m_camera->GetWorldMatrix());
    window->MakeCurrent();
    // Rendered without a step of time: a second view of the same moment must not move the
    // animation on again.
    walker->Render(m_device.Get());
    EXPECT_NEAR(0.2, walker->GetAnimationController()->GetTime(), 1e-6) << "a camera window does not advance it";
    m_camera->MakeCurrent();
}

TEST_F(RoutedAnimagedMeshTest, afterADeviceResetTheWalkerPlaysTheSameSetFromTheSameTime)
{
    CMission* mission = MissionThrough({{10, 50}, {90, 50}});
    auto* walker = CRoutedAnimagedMesh::Create(Patroller(), new CPathFollower(mission, 1.0f, "Patrol"), 0);
    for (int i = 0; i < 15; ++i)
        Frame(walker); // walking from 1.1 s on
    ASSERT_FALSE(walker->IsTransitioning());
    const int track = walker->GetCurrentTrack();
    const double position = Track(walker, track).Position;
    // The walker keeps its own account of the animation time. It outlives the controller and tells
    // a new one how far to advance.
    EXPECT_NEAR(walker->GetAnimationTime(), walker->GetAnimationController()->GetTime(), 1e-5);

    CGameObject::InvalidateAllDeviceObjects();
    EXPECT_EQ(nullptr, walker->GetAnimationController());
    CGameObject::RestoreAllDeviceObjects(m_device.Get());
    ASSERT_NE(nullptr, walker->GetAnimationController());
    EXPECT_EQ("Walk", TrackSetName(walker, track));
    EXPECT_TRUE(Track(walker, track).Enable);
    EXPECT_FALSE(Track(walker, 1 - track).Enable);
    // The whole animation time is replayed on the playing track.
    EXPECT_NEAR(walker->GetAnimationTime(), Track(walker, track).Position, 1e-5);
    // Not equal: the replay puts the whole animation time on this track, which may be ahead of
    // where its set had got to.
    EXPECT_GE(Track(walker, track).Position, position);
    delete mission;
}

TEST_F(RoutedAnimagedMeshTest, aRecordWithoutWalkOrRunIsLeftOutAndTheRestOfTheConvoyGoes)
{
    const struct {
        const char* name;
        const char* has;
        const char* line;
    } cases[] = {{"Limper", "Run", "Can't find 'Walk' animation for \"Limper\""},
                 {"Stroller", "Walk", "Can't find 'Run' animation for \"Stroller\""}};
    CAnimatedMeshProperties* record = Patroller();
    for (const auto& c : cases) {
        // Emptied for each case, so that the count of lines below belongs to this record alone.
        testsupport::StartEmptyLog();
        CPathFollower* follower = StreetRoute();
        // The mesh lacks the set too: a record gains an entry for each set
        // of its mesh once a figure loads it.
        meshgen::SkinnedModel model = meshgen::Walker();
        for (meshgen::XAnimationSet& set : model.sets)
            if (set.name != "Idle" && set.name != c.has)
                set.name = "Other" + set.name;
        Write(std::string(c.name) + ".x", meshgen::SkinnedXText(model));
        CAnimatedMeshProperties* lame =
            FigureRecord(c.name, 25, {{"Idle", 1.0f}, {c.has, 2.0f}}, std::string(c.name) + ".x");
        // The lame record stands on both sides of the sound one, so a failure must neither end the
        // filling of the path nor undo it. Its line is logged twice, once for each member.
        Manifest({lame, record, lame})->PopulatePath(follower);
        EXPECT_EQ(1u, Figures(follower).size()) << c.name;
        EXPECT_EQ(2, CountLogged(c.line)) << c.name;
        // Only the sound figure holds a reference; the two that were refused leave none behind.
        EXPECT_EQ(1, follower->GetRefCount());
        delete follower;
    }
}

TEST_F(RoutedAnimagedMeshTest, aManifestKeepsItsWalkingMembersByRecordName)
{
    // The manifest is saved and read back under this folder, so it must exist before Save.
    std::filesystem::create_directory("Convoy");
    CAnimatedMeshProperties* record = Patroller();
    ASSERT_TRUE(Manifest({record})->Save());
    auto* read = new CConvoyManifest("Convoy\\Patrol.cvy");
    ASSERT_TRUE(read->IsValid());
    ASSERT_EQ(1, read->GetMemberCount());
    EXPECT_EQ(CONVOYMEMBER::kAnimatedMesh, read->GetMember(0).nType);
    // The file refers to the record by name, and reading finds the existing object again instead
    // of making a second one. The record must therefore exist before the manifest is read.
    EXPECT_EQ(record, read->GetMember(0).pProperties);
    EXPECT_STREQ("Patroller", read->GetMember(0).GetName());
}

} // namespace
