/*
 * Follows a small wandering figure through its life: the animation sets it takes for loitering,
 * walking and jogging, its turning, stopping and giving up, its scene element, its footfalls and
 * its drawing. Most tests make one from a record and an anchor, put it in a known place with
 * Stand, then advance the fixture's clock m_time with Step, or with Frame where it must also be
 * drawn. Deadlines and loiter times are compared with that clock. The footstep tests run without
 * an output device and read back which sound buffers were played.
 */
#include "FigureFixture.h"

#include "app/audio/Sound.h"
#include "app/audio/WaveBuilder.h"
#include "app/xml/XmlDocument.h"
#include "platform/audio/DirectSound.h"
#include "platform/math/Random.h"
#include "routing/Tiny.h"
#include "support/LogLines.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace {

using namespace routingtest;

class TinyTest : public FigureTest {
protected:
    void SetUp() override
    {
        FigureTest::SetUp();
        // A figure chooses its targets at random; a fixed seed makes each run repeat the same
        // choices.
        platform::SRand(7);
    }
    static CAnimatedMeshProperties* Wanderer()
    {
        // Each pair is the name of an animation set and its speed, which becomes the figure's
        // speed in units a second: 1.6 walking and 4.5 jogging.
        return FigureRecord("Wanderer", 15, {{"Idle", 1.0f}, {"Walk", 1.6f}, {"Run", 4.5f}});
    }
    static CTiny* Make(CAnimatedMeshProperties* record, D3DXVECTOR3 anchor = {20, 20, 0})
    {
        return new CTiny(&anchor, record);
    }
    // Stands the figure at (x, y) facing +x, walking to target.
    static void Stand(CTiny* tiny, float x, float y, D3DXVECTOR3 target)
    {
        // Overwrites the whole matrix, so any earlier turn is lost and the figure's x axis is the
        // world's again.
        D3DXMatrixTranslation(tiny->GetWorldMatrix(), x, y, 0);
        tiny->SetTarget(target);
        // A new figure may be walking already. Going through loitering makes the walk a real
        // change of state, entered with the new target in place.
        tiny->SetState(CTiny::kStateLoiter);
        tiny->SetState(CTiny::kStateWalk);
    }
    // The angle of the figure's own x axis, the first matrix row, in radians from -pi to pi; 0
    // looks along +x and positive turns go toward +y.
    static float Heading(CTiny* tiny) { return std::atan2(tiny->GetWorldMatrix()->_12, tiny->GetWorldMatrix()->_11); }
    // The footfall values of the keys a track passes over one period of
    // the set, from just before its start.
    static std::vector<int> FootfallsOfSet(CTiny* tiny, int index)
    {
        ID3DXAnimationSet* set = nullptr;
        tiny->GetAnimationController()->GetAnimationSet(UINT(index), &set);
        std::vector<int> values;
        const double p = set->GetPeriod();
        // The span also ends a hair early, so that a key at time 0 is met once and not again as
        // the first key of the next period.
        set->ForEachCallbackPassed(-1e-6, p - 1e-6, [&](void* data) { values.push_back(*static_cast<int*>(data)); });
        // GetAnimationSet added a reference, which is given back after the last use of the set.
        set->Release();
        return values;
    }
    // Loads the scene element with the attributes; the element's document
    // is read from a file like a scene's.
    void LoadTiny(const std::string& attributes)
    {
        // The stream is a temporary and closes at the end of this statement, so the text is on
        // disk before Load opens the file.
        std::ofstream("scene.xml") << "<Scene><Tiny " << attributes << "/></Scene>";
        CXmlDocument doc;
        ASSERT_EQ(S_OK, doc.Load("scene.xml"));
        XMLNODE root = doc.GetRootElement();
        XMLNODE element = doc.FindChild(root, "Tiny");
        CTiny::LoadFromFile(&doc, element);
        // Both nodes are given back while their document still exists.
        doc.ReleaseNode(element);
        doc.ReleaseNode(root);
    }
};

TEST_F(TinyTest, idleAndRunStandInForLoiterAndJogAndTheWalkAndJogSetsCarryFootfalls)
{
    meshgen::SkinnedModel jogger = meshgen::Walker();
    // Renaming two sets gives this mesh a Loiter and a Jog of its own, beside the Walk it keeps.
    jogger.sets[0].name = "Loiter";
    jogger.sets[2].name = "Jog";
    Write("Jogger.x", meshgen::SkinnedXText(jogger));
    // The second record has both names for each of the two roles, and the proper ones must win.
    // Its Run has speed 1 and its Jog 4.5, so the jog speed checked below also tells which entry
    // was used.
    const struct {
        CAnimatedMeshProperties* record;
        const char *loiter, *jog;
    } cases[] = {{Wanderer(), "Idle", "Run"},
                 {FigureRecord("Jogger", 15, {{"Idle", 1}, {"Loiter", 1}, {"Walk", 1.6f}, {"Run", 1}, {"Jog", 4.5f}},
                      "Jogger.x"),
                     "Loiter", "Jog"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loiter);
        CTiny* tiny = Make(c.record);
        ASSERT_EQ(nullptr, tiny->GetError());
        EXPECT_STREQ(c.loiter, tiny->GetLoiterSetName());
        EXPECT_STREQ("Walk", tiny->GetWalkSetName());
        EXPECT_STREQ(c.jog, tiny->GetJogSetName());
        EXPECT_FLOAT_EQ(1.6f, tiny->GetWalkSpeed());
        EXPECT_FLOAT_EQ(4.5f, tiny->GetJogSpeed());
        EXPECT_TRUE(tiny->GetState() == CTiny::kStateWalk || tiny->GetState() == CTiny::kStateJog);
        // Loitering has the deadline FLT_MAX, so a smaller one shows that the figure set out with
        // a time limit.
        EXPECT_LT(tiny->GetDeadline(), FLT_MAX);
        EXPECT_GE(tiny->GetCurrentTime(), 0.0);
        EXPECT_LT(tiny->GetCurrentTime(), 10.0);
        // Figure and target stay within ten body radii of the anchor.
        const float range = CTiny::kRangeInRadii * tiny->GetAnimatedMesh()->GetScaledRadius();
        EXPECT_LE(std::hypot(tiny->GetTarget().x - 20, tiny->GetTarget().y - 20), range);
        EXPECT_LE(std::hypot(Where(tiny).x - 20, Where(tiny).y - 20), range);
        EXPECT_TRUE(tiny->GetCollisionFlags() & CGameObject::kOnMovingList);
        EXPECT_TRUE(FootfallsOfSet(tiny, tiny->GetLoiterSet()).empty());
        EXPECT_EQ((std::vector<int>{0, 1}), FootfallsOfSet(tiny, tiny->GetWalkSet()));
        // One period of the jog set holds four pairs of steps and begins with the other foot than
        // the walk.
        EXPECT_EQ((std::vector<int>{1, 0, 1, 0, 1, 0, 1, 0}), FootfallsOfSet(tiny, tiny->GetJogSet()));
        EXPECT_EQ(OBJTYPE_TINY, tiny->GetType());
    }
    // The figures of both cases are still there.
    EXPECT_EQ(2, CTiny::GetCount());
    EXPECT_NE(nullptr, CTiny::GetFootfallSound(0));
    EXPECT_STREQ(".\\Sounds\\Footfall01.wav", CTiny::GetFootfallSound(1)->GetPath());
}

TEST_F(TinyTest, aRecordWithoutOneOfItsAnimationsLogsWhyAndKeepsNoFigure)
{
    const struct {
        const char* name;
        std::vector<std::pair<std::string, float>> animations;
        const char* error;
    } cases[] = {{"NoLoiter", {{"Walk", 1}, {"Run", 1}}, "ERROR: Could not find 'loiter' animation for NoLoiter"},
                 {"NoWalk", {{"Idle", 1}, {"Run", 1}}, "ERROR: Could not find 'walk' animation for NoWalk"},
                 {"NoJog", {{"Idle", 1}, {"Walk", 1}}, "ERROR: Could not find 'jog' animation for NoJog"}};
    for (const auto& c : cases) {
        // The mesh lacks the set too: a record gains an entry for each set
        // of its mesh.
        meshgen::SkinnedModel model = meshgen::Walker();
        // A set the record does not name gets the prefix Other. For NoLoiter the mesh's Idle
        // becomes OtherIdle, so the entry the record gains from it cannot stand in for loitering.
        for (meshgen::XAnimationSet& set : model.sets)
            if (std::none_of(c.animations.begin(), c.animations.end(), [&](const auto& a) { return a.first == set.name; }))
                set.name = "Other" + set.name;
        Write(std::string(c.name) + ".x", meshgen::SkinnedXText(model));
        CAnimatedMeshProperties* record = FigureRecord(c.name, 15, c.animations, std::string(c.name) + ".x");
        CTiny* tiny = Make(record);
        // The constructor does not throw: a figure that fails still exists, carries its error text
        // and has to be deleted by whoever made it.
        EXPECT_STREQ(c.error, tiny->GetError());
        delete tiny;
        // Emptied after the figure made by hand, so that the single line counted below comes from
        // the loader.
        testsupport::StartEmptyLog();
        LoadTiny(std::string("Name=\"") + c.name + "\" Anchor=\"20,20,0\"");
        // The loader does not keep a figure with an error, so none is left in the count.
        EXPECT_EQ(0, CTiny::GetCount()) << c.name;
        const std::vector<std::string> lines = testsupport::LogLines();
        EXPECT_EQ(1, std::count(lines.begin(), lines.end(), c.error));
    }
    EXPECT_TRUE(platform::MessageBoxService::History().empty()) << "logged, not shown";
}

TEST_F(TinyTest, theLoaderSaysWhenTheNameOrTheRecordIsMissing)
{
    LoadTiny("Anchor=\"20,20,0\"");
    LoadTiny("Name=\"Nobody\" Anchor=\"20,20,0\"");
    // Unlike a missing animation, which goes to the log, these two failures come up in message
    // boxes, in the order of the calls.
    const auto& boxes = platform::MessageBoxService::History();
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ("Animated mesh properties file name missing", boxes[0].text);
    EXPECT_EQ("CTiny::LoadFromFile()", boxes[0].caption);
    EXPECT_EQ("Animated mesh properties file not found: Nobody", boxes[1].text);
    EXPECT_EQ("CTiny::LoadFromFile()", boxes[1].caption);
    EXPECT_EQ(0, CTiny::GetCount());
    EXPECT_EQ(nullptr, CAnimatedMeshProperties::GetByName("Nobody", 0)) << "no record made up";
}

TEST_F(TinyTest, aSavedFigureKeepsItsAnchorAndNothingElse)
{
    Wanderer();
    // 12.5 and 0.25 have exact binary values, so the anchor can be compared with == and is written
    // back with the same digits.
    LoadTiny("Name=\"Wanderer\" Anchor=\"12.5,30,0.25\"");
    ASSERT_EQ(1, CTiny::GetCount());
    CTiny* tiny = CTiny::GetFirst();
    EXPECT_EQ(D3DXVECTOR3(12.5f, 30, 0.25f), tiny->GetAnchor());
    CXmlDocument doc;
    XMLNODE root = doc.AddElement(nullptr, "Scene", nullptr);
    tiny->SaveToFile(&doc, root);
    doc.ReleaseNode(root);
    ASSERT_EQ(S_OK, doc.Save("saved.xml"));
    std::ifstream in("saved.xml");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The search text runs to the closing slash, so an additional attribute after the anchor would
    // make it fail.
    EXPECT_NE(std::string::npos, text.find("<Tiny Name=\"Wanderer\" Anchor=\"12.5,30,0.25\"/>")) << text;
    // An anchor that is not three numbers is the origin.
    delete tiny;
    LoadTiny("Name=\"Wanderer\" Anchor=\"12.5,30\"");
    ASSERT_EQ(1, CTiny::GetCount());
    // All three fall back together: the 12.5 and 30 that could be read are dropped too.
    EXPECT_EQ(D3DXVECTOR3(0, 0, 0), CTiny::GetFirst()->GetAnchor());
}

TEST_F(TinyTest, aFigureBlockedByAnotherStopsLoitersFourSecondsAndChoosesAgainAfterThreePointNine)
{
    CAnimatedMeshProperties* record = Wanderer();
    CTiny* walker = Make(record);
    CTiny* stander = Make(record);
    const float r = walker->GetAnimatedMesh()->GetScaledRadius();
    const D3DXVECTOR3 target(26, 20, 0);
    Stand(walker, 20, 20, target);
    // Just ahead and a little aside, so that its corners lie inside the
    // walker's box rather than on its edges.
    Stand(stander, 20 + r / 2, 20.1f, {40, 40, 0});
    // Stand leaves a figure walking. The blocker must loiter, or it would set off toward (40, 40)
    // and clear the way.
    stander->SetState(CTiny::kStateLoiter);
    Step(0.1f);
    EXPECT_EQ(CTiny::kStateLoiter, walker->GetState());
    EXPECT_NEAR(20, Where(walker).x, 1e-5) << "it stays where it is";
    // It stopped in the first thirtieth of the frame.
    const float stopped = m_time - 0.1f + 1.0f / 30.0f;
    EXPECT_NEAR(stopped + CTiny::kLoiterSeconds, walker->GetLoiterUntil(), 1e-4);
    EXPECT_NEAR(stopped + CTiny::kChoiceDelay, walker->GetNextChoiceTime(), 1e-4);
    // With the clock starting at 0, the last step of this loop ends at 3.9, just short of the
    // choice at 3.933. The step after it ends at 4.0, past the choice but before the loitering
    // ends at 4.033, so the new target is seen while the figure still stands.
    while (m_time < stopped + 3.85f) {
        Step(0.1f);
        ASSERT_EQ(target, walker->GetTarget()) << m_time;
    }
    Step(0.1f);
    EXPECT_NE(target, walker->GetTarget()) << "a new target after 3.9 s";
    EXPECT_EQ(CTiny::kStateLoiter, walker->GetState());
}

TEST_F(TinyTest, aFigurePastSixTimesItsNominalTimeGivesUpAndLoiters)
{
    CTiny* tiny = Make(Wanderer());
    // The target lies just behind it: the turn takes longer than allowed.
    Stand(tiny, 20, 20, {19.7f, 20, 0});
    // The nominal time is 0.3 units at 1.6 a second, 0.1875 s, and six times that is 1.125 s.
    // Turning by half a circle at 1.3 radians a second takes about 2.4 s, so the limit comes
    // first.
    const float deadline = m_time + CTiny::kDeadlineFactor * 0.3f / 1.6f;
    EXPECT_NEAR(deadline, tiny->GetDeadline(), 1e-4);
    // Stops while the next step would still cross the deadline, so that the single step after the
    // loop is the one that ends the walk.
    while (m_time + 0.1f < deadline) {
        Step(0.1f);
        ASSERT_EQ(CTiny::kStateWalk, tiny->GetState()) << m_time;
    }
    Step(0.1f);
    EXPECT_EQ(CTiny::kStateLoiter, tiny->GetState());
    EXPECT_EQ(FLT_MAX, tiny->GetDeadline());
    EXPECT_EQ(0, tiny->GetSpeed());
}

TEST_F(TinyTest, aFigureTurnsTowardItsTargetAtMostOnePointThreeRadiansASecond)
{
    CTiny* tiny = Make(Wanderer());
    Stand(tiny, 20, 20, {20, 28, 0});
    Step(0.1f);
    // A tenth of a second at 1.3 radians a second. The target is a quarter turn to the left, so
    // the limit on turning decides and not the angle left.
    EXPECT_NEAR(0.13f, Heading(tiny), 1e-4);
    while (m_time < 2.0f)
        Step(0.1f);
    // The figure walks while it turns, so the direction is worked out from where it is now. The
    // whole quarter turn takes about 1.2 s and is over by this time.
    EXPECT_NEAR(std::atan2(28 - Where(tiny).y, 20 - Where(tiny).x), Heading(tiny), 0.05f);
}

TEST_F(TinyTest, aSlowMachineStopsAndReachesWhereAFastOneDoes)
{
    // Two seconds in frames of a thirtieth, a quarter, one and two seconds:
    // a figure walking at one that stands in its way stops as near it, and
    // one with a clear way reaches its target.
    struct Run {
        // What is left of a walk once its figures are deleted: the state and the place reached.
        int state;
        D3DXVECTOR2 end;
    };
    // Builds its own figures, runs two seconds of clock in frames of the given length and clears
    // the scene, so that no run finds the figures of another in its way.
    auto walk = [this](float frame, bool bBlocked) {
        CAnimatedMeshProperties* record = Wanderer();
        CTiny* walker = Make(record);
        const float r = walker->GetAnimatedMesh()->GetScaledRadius();
        // The way is 3 units long, 1.875 s at 1.6 a second, so an unblocked figure can arrive
        // within the two seconds.
        Stand(walker, 20, 20, {23, 20, 0});
        if (bBlocked) {
            // Standing still on its own target, so it does not even turn.
            CTiny* stander = Make(record);
            Stand(stander, 20 + 2 * r, 20.1f, {20 + 2 * r, 20.1f, 0});
            stander->SetState(CTiny::kStateLoiter);
        }
        // Rounded, because 2 divided by a float thirtieth may come out just under 60, and cutting
        // it off would lose a frame.
        for (int i = 0; i < int(std::lround(2.0f / frame)); ++i)
            Step(frame);
        // Copied out before DeleteAll, which takes the walker with it.
        const Run run{walker->GetState(), Where(walker)};
        CGameObject::DeleteAll();
        return run;
    };
    for (const bool bBlocked : {true, false}) {
        SCOPED_TRACE(bBlocked ? "blocked" : "clear");
        // Sixty frames of one step each serve as the measure for the longer frames.
        const Run quick = walk(1.0f / 30.0f, bBlocked);
        for (const float frame : {0.25f, 1.0f, 2.0f}) {
            SCOPED_TRACE(frame);
            const Run slow = walk(frame, bBlocked);
            EXPECT_EQ(quick.state, slow.state);
            const D3DXVECTOR2 apart = slow.end - quick.end;
            EXPECT_LE(D3DXVec2Length(&apart), 0.1f);
        }
    }
}

// Adds sound to the figure tests. With no output device the buffers are still made, and each play
// is noted with its buffer instead of being heard.
class TinyFootstepsTest : public TinyTest {
protected:
    void SetUp() override
    {
        TinyTest::SetUp();
        // The sounds are found by a path relative to the working directory, so the folder and its
        // files are written before sound starts.
        std::filesystem::create_directory("Sounds");
        for (const char* name : CTiny::kFootfallSounds)
            testsupport::WriteBytes(std::string("Sounds/") + name, testsupport::MakeWave({}));
        // Comes before InitDirectSound, which has to succeed without a device.
        platform::audio::SetOutputDeviceAvailable(false);
        ASSERT_EQ(S_OK, CSound::InitDirectSound(nullptr));
        platform::audio::RecordSilentPlays(true);
    }
    void TearDown() override
    {
        platform::audio::RecordSilentPlays(false);
        // The sounds hold buffers that belong to DirectSound, so they go before it is shut down.
        // The device setting is put back afterwards, since it is global and would reach into other
        // tests.
        CSound::DeleteAll();
        CSound::ShutdownDirectSound();
        platform::audio::SetOutputDeviceAvailable(true);
        TinyTest::TearDown();
    }
    // Which footfall sound each recorded play was.
    static std::vector<int> Footfalls()
    {
        std::vector<int> heard;
        // Taking the plays also empties the record, so each call reports what was played since the
        // last one. A play of some other sound matches neither buffer and is left out.
        for (const platform::audio::SilentPlay& play : platform::audio::TakeSilentPlays())
            for (int i = 0; i < 2; ++i)
                if (CTiny::GetFootfallSound(i)->GetBuffer() == play.pBuffer)
                    heard.push_back(i);
        return heard;
    }
    // A figure walking steadily away along +x, its fade over.
    CTiny* Walking(float x = 20)
    {
        CTiny* tiny = Make(Wanderer(), {x, 20, 0});
        // The target is 9 units off, about 5.6 s at walking speed, so the figure is still on its
        // way during the seconds the tests let it walk.
        Stand(tiny, x, 20, {x + 9, 20, 0});
        for (int i = 0; i < 4; ++i)
            Frame(tiny);
        // Drops the steps made while the walk was fading in.
        platform::audio::TakeSilentPlays();
        return tiny;
    }
    // Frames of 0.05 s for the given time, drawn by the current camera.
    void Walk(CTiny* tiny, float seconds)
    {
        // The small margin keeps rounding in the sum from adding a frame: one second is 20 frames,
        // not 21.
        for (float t = 0; t < seconds - 1e-3f; t += 0.05f)
            Frame(tiny, 0.05f);
    }
};

TEST_F(TinyFootstepsTest, aWalkingFigureStepsTwiceASecondAlternatingItsTwoSounds)
{
    CTiny* tiny = Walking();
    Walk(tiny, 2.0f);
    const std::vector<int> heard = Footfalls();
    // Two steps a second make four in two seconds; one more or less depends on where in the walk
    // the count begins.
    ASSERT_GE(heard.size(), 3u);
    ASSERT_LE(heard.size(), 5u);
    for (size_t i = 1; i < heard.size(); ++i)
        EXPECT_NE(heard[i - 1], heard[i]);
}

TEST_F(TinyFootstepsTest, footstepsAreSilentFarAwayInViewModeOneAndInCameraWindows)
{
    CTiny* tiny = Walking();
    m_camera->SetViewMode(CCamera::kViewModeLowResolution);
    Walk(tiny, 1.0f);
    EXPECT_TRUE(Footfalls().empty()) << "view mode 1";
    m_camera->SetViewMode(0);

    // It gets the main camera's matrix, so the distance to the figure is the same and the silence
    // comes from the kind of camera.
    auto* window = new CCamera(CCamera::kKindWindow, CCamera::kModeDefault, nullptr, 0, m_camera->GetWorldMatrix());
    window->MakeCurrent();
    const double before = tiny->GetCurrentTime();
    Walk(tiny, 1.0f);
    EXPECT_TRUE(Footfalls().empty()) << "camera window";
    EXPECT_EQ(before, tiny->GetCurrentTime()) << "a camera window does not advance the animation";
    m_camera->MakeCurrent();

    D3DXMATRIX far = *m_camera->GetWorldMatrix();
    // The figure walks along +x, away from this camera, so the gap starts at 400 and grows during
    // the second.
    far._41 = Where(tiny).x - 400;
    m_camera->SetMatrix(&far);
    Walk(tiny, 1.0f);
    EXPECT_TRUE(Footfalls().empty()) << "400 units away";
    // Counted from the camera's last place, while the figure has walked on meanwhile, so the gap
    // is in fact a little over 390.
    far._41 += 10;
    m_camera->SetMatrix(&far);
    Walk(tiny, 1.0f);
    EXPECT_FALSE(Footfalls().empty()) << "390 units away";
}

TEST_F(TinyTest, afterADeviceResetTheFigurePlaysTheSameSetFromTheSameTime)
{
    CTiny* tiny = Make(Wanderer());
    // Lets some time pass, so that a controller made anew and left at its beginning would be
    // noticed.
    for (int i = 0; i < 10; ++i)
        Frame(tiny);
    const int track = tiny->GetCurrentTrack();
    const std::string set = TrackSetName(tiny, track);
    EXPECT_NEAR(tiny->GetCurrentTime(), tiny->GetAnimationController()->GetTime(), 1e-5);
    CGameObject::InvalidateAllDeviceObjects();
    // The controller goes with the device objects. The figure itself remembers its track and time,
    // and the new controller is set from those.
    EXPECT_EQ(nullptr, tiny->GetAnimationController());
    CGameObject::RestoreAllDeviceObjects(m_device.Get());
    ASSERT_NE(nullptr, tiny->GetAnimationController());
    EXPECT_EQ(set, TrackSetName(tiny, track));
    EXPECT_NEAR(tiny->GetCurrentTime(), tiny->GetAnimationController()->GetTime(), 1e-5);
    EXPECT_TRUE(Track(tiny, track).Enable);
    // Full weight at once: the restored set does not fade in again.
    EXPECT_FLOAT_EQ(1.0f, Track(tiny, track).Weight);
    EXPECT_EQ((std::vector<int>{0, 1}), FootfallsOfSet(tiny, tiny->GetWalkSet())) << "the keys are made again";
}

TEST_F(TinyTest, theFigureIsDrawnInViewModeZeroOnly)
{
    CTiny* tiny = Make(Wanderer());
    Frame(tiny);
    const long long drawn = Draws();
    EXPECT_GT(drawn, 0);
    m_camera->SetViewMode(CCamera::kViewModeLowResolution);
    Frame(tiny);
    // Draws() counts on from frame to frame, so an unchanged number means the second frame added
    // no draw of the figure.
    EXPECT_EQ(drawn, Draws());
}

} // namespace
