/*
 * Exercises how missions are read from and written to disk and how the set of open missions
 * behaves around that: the dialogs, closing, naming, the choice of the current mission and the
 * user count that ends an orbit. A test typically writes a small XML text into a temporary folder,
 * builds a CMission from it and checks the accessors, the log and the message boxes. Boxes and
 * file dialogs are scripted, so an answer has to be queued before the call that asks, and the
 * history is read after it. The log and the box history are shared by the whole process and are
 * emptied just before the step under test.
 */
#include "MissionFixture.h"

#include "support/LogLines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace missiontest;
using platform::FileDialogService;
using platform::MessageBoxService;

// Adds one ready-made route to the shared fixture. Missions are made with a bare new here because
// the fixture's TearDown deletes the game objects a test leaves behind.
class MissionFileTest : public MissionTest {
protected:
    // A mission placed as the planner does, with values that "%g" keeps.
    CMission* PlacedMission()
    {
        CMission* mission = new CMission;
        // A waypoint links itself into the mission it is given, so the first and third need no
        // variable of their own.
        new CWaypoint(100, 200, mission);
        CWaypoint* second = new CWaypoint(400, 600, mission);
        new CWaypoint(900, 600, mission);
        second->SetFlags(CWaypoint::kFlagHugTerrain | CWaypoint::kFlagHidden | CWaypoint::kFlagRun);
        mission->SetFlags(CMission::kFlagLoop);
        // Comes after the points and the loop flag, since both shape the route: a loop has a
        // closing leg that an open route lacks.
        mission->RebuildSpline();
        return mission;
    }
};

TEST_F(MissionFileTest, aFileTheProgramWroteSavesBackByteForByte)
{
    CMission* placed = PlacedMission();
    // One flag that saving drops and one that it keeps, so the last check on the loaded waypoint
    // can tell them apart.
    placed->GetFirstWaypoint()->SetFlags(CWaypoint::kFlagCovered | CWaypoint::kFlagSearchArea);
    std::string first = m_folder.File("first.mis");
    ASSERT_TRUE(placed->Save(first.c_str()));

    CMission* loaded = new CMission(first.c_str());
    // The constructor cannot return a failure, so it leaves an error text; an empty one means the
    // file was loaded.
    ASSERT_STREQ("", loaded->GetErrorText());
    std::string second = m_folder.File("second.mis");
    ASSERT_TRUE(loaded->Save(second.c_str()));
    // An attribute that is written but not read back shows up here as a difference, unless its
    // value happens to be the default.
    EXPECT_EQ(ReadFileBytes(first), ReadFileBytes(second));

    // The coverage mark is run-time only.
    EXPECT_EQ(CWaypoint::kFlagSearchArea, loaded->GetFirstWaypoint()->GetFlags());
    EXPECT_NE(std::string::npos, ReadFileBytes(first).find("<?xml version=\"1.0\" encoding=\"Windows-1252\"?>"));
}

TEST_F(MissionFileTest, aHandWrittenFileIsReadAttributeByAttribute)
{
    // The text departs from what the program writes: another root name, two different child names,
    // shuffled attributes and no PreviewSpeed. The reader has to go by attribute names and take
    // each child element as a waypoint, whatever it is called. The second waypoint gives just its
    // coordinates, so its checks show the defaults.
    CMission* mission = LoadText(R"(<?xml version="1.0"?>
<Route Flags="1" PreviewAngle="0.35" Type="3" Aircraft="7">
  <Point RollAngle="0.25" SpacingTolerance="3" DistanceTolerance="4" AltitudeTolerance="5"
         Flags="65547" FormationSpacing="40" FormationType="2" MetersAboveTerrain="150"
         Distance="12345" Ycoord="20" Xcoord="10"/>
  <!-- a note, not a waypoint -->
  <Waypoint Xcoord="40" Ycoord="60"/>
</Route>)");
    ASSERT_STREQ("", mission->GetErrorText());
    EXPECT_EQ(CMission::kTypeConvoy, mission->GetMissionType());
    EXPECT_EQ(7, mission->GetAircraftCount());
    EXPECT_EQ(CMission::kFlagLoop, mission->GetFlags());
    // Absent from the text, so this is the default.
    EXPECT_FLOAT_EQ(20.0f, mission->GetPreviewSpeed());
    EXPECT_FLOAT_EQ(0.35f, mission->GetPreviewAngle());
    ASSERT_EQ(2, mission->GetWaypointCount());

    CWaypoint* first = mission->GetFirstWaypoint();
    EXPECT_EQ(D3DXVECTOR2(10, 20), first->GetCoordinates());
    EXPECT_FLOAT_EQ(0.0f, first->GetDistance()); // recomputed, not read
    EXPECT_FLOAT_EQ(150.0f, first->GetMetersAboveTerrain());
    EXPECT_EQ(2, first->GetFormationType());
    EXPECT_FLOAT_EQ(40.0f, first->GetFormationSpacing());
    EXPECT_EQ(65547u, first->GetFlags()); // as read; only saving masks
    // Tolerances are divided by ten on reading, from metres to grid units: 5 becomes 0.5. The
    // height and the formation spacing above keep the numbers of the file.
    EXPECT_FLOAT_EQ(0.5f, first->GetAltitudeTolerance());
    EXPECT_FLOAT_EQ(0.4f, first->GetDistanceTolerance());
    EXPECT_FLOAT_EQ(0.3f, first->GetSpacingTolerance());
    EXPECT_FLOAT_EQ(0.25f, first->GetRollAngle());

    // Heights 25 and 10 grid units, 30 by 40 apart on the ground.
    CWaypoint* second = first->GetNext();
    // The ground lies at 10 units and 150 m adds 15, so the leg drops 15 units over a ground
    // distance of 50: sqrt(2500 + 225), about 52.2.
    EXPECT_FLOAT_EQ(std::sqrt(50.0f * 50.0f + 15.0f * 15.0f), second->GetDistance());
    EXPECT_EQ(0, second->GetFormationType());
    EXPECT_EQ(0u, second->GetFlags());

    std::string saved = m_folder.File("saved.mis");
    ASSERT_TRUE(mission->Save(saved.c_str()));
    // The constructor reads the file again although a mission with this path is already loaded;
    // CMission::Open would hand back the loaded one.
    CMission* reloaded = new CMission(saved.c_str());
    CWaypoint* again = reloaded->GetFirstWaypoint();
    // 65547 is 65536 + 11, so the mask takes away bit 16 and leaves 11.
    EXPECT_EQ(11u, again->GetFlags()); // the low 16 bits
    EXPECT_EQ(CMission::kTypeConvoy, reloaded->GetMissionType());
    EXPECT_FLOAT_EQ(0.35f, reloaded->GetPreviewAngle());
    EXPECT_FLOAT_EQ(0.25f, again->GetRollAngle());
    EXPECT_FLOAT_EQ(150.0f, again->GetMetersAboveTerrain());
    EXPECT_FLOAT_EQ(second->GetDistance(), again->GetNext()->GetDistance());
}

// One file content and the way its loading ends. For a file that fails, error is both the
// mission's error text and, except for the empty file, the first log line.
struct BadFileCase {
    const char* name;
    const char* text; // null: no file at all
    const char* error; // empty: loads
    int waypoints;
};

// A class of its own, because GetParam() has a value only in tests that are instantiated with
// parameters.
class BadMissionFileTest : public MissionFileTest, public testing::WithParamInterface<BadFileCase> {};

TEST_P(BadMissionFileTest, isReportedOrReadWithoutHarm)
{
    const BadFileCase& c = GetParam();
    // Has to come before the constructor, so that the lines compared below all stem from this one
    // load.
    testsupport::StartEmptyLog();
    // With a null text the path is made up but no file is written, which is a different failure
    // from a file that exists and is empty.
    std::string path = c.text ? WriteText("bad.mis", c.text) : m_folder.File("missing.mis");
    CMission* mission = new CMission(path.c_str());
    EXPECT_STREQ(c.error, mission->GetErrorText());
    EXPECT_EQ(c.waypoints, mission->GetWaypointCount());
    // The empty file also has an error text, so it must be picked out before the general error
    // branch: its log is one line with path and reason, where the other failures log the error and
    // the path as two lines.
    if (c.text && !*c.text) {
        // Refused unread: the reader says why, once, and nothing more.
        EXPECT_EQ((std::vector<std::string>{"ERROR: " + path + " is not read: the file is empty."}),
                  testsupport::LogLines());
        EXPECT_EQ(nullptr, CMission::GetCurrentMission());
    } else if (*c.error) {
        EXPECT_EQ((std::vector<std::string>{c.error, path}), testsupport::LogLines());
        EXPECT_EQ(nullptr, CMission::GetCurrentMission());
    } else {
        // Nothing is said but the numbers held to their range, each with the
        // file and the field.
        for (const std::string& line : testsupport::LogLines())
            EXPECT_EQ(0u, line.rfind("ERROR: " + path + ": ", 0)) << line;
        // A mission that loads becomes the current one, even with no waypoints; after a failure
        // there is none, as the test starts without any.
        EXPECT_EQ(mission, CMission::GetCurrentMission());
    }
    // Whatever was read, the route answers without crashing.
    D3DXVECTOR3 point;
    float along, cross;
    // The results are not looked at, since they differ from case to case: a route may have no
    // waypoints at all or coordinates near the limit of a float. What counts is that the calls
    // return.
    mission->GetPositionAtDistance(1.0f, &point);
    mission->ProjectOntoRoute(5, 5, &along, &cross, 3.0f, 2.0f);
    mission->MarkCoverage(2.0f, 1);
    mission->FlagCoveredLegs();
}

// The first three cases fail to load and the others succeed. A bad number does not cost its
// waypoint: nonNumeric has two W elements and both are counted. The last argument turns the case
// name into the test name, so names must be unique and made of letters, digits and underscores, as
// googletest demands.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadMissionFileTest,
    testing::Values(
        BadFileCase{"missing", nullptr, "ERROR: Failed to open Mission file", 0},
        BadFileCase{"empty", "", "ERROR: Failed to open Mission file", 0},
        BadFileCase{"notWellFormed", "<Mission><Waypoint></Mission>", "ERROR: Failed to open Mission file", 0},
        BadFileCase{"rootWithoutChildren", "<Mission Type=\"2\"/>", "", 0},
        BadFileCase{"textAndCommentsOnly", "<Mission>stray<!-- none --></Mission>", "", 0},
        BadFileCase{"nonNumeric", "<Mission Type=\"x\"><W Xcoord=\"east\" Ycoord=\"1e\"/><W Xcoord=\"9\"/></Mission>",
                    "", 2},
        BadFileCase{"notFinite", "<Mission><W Xcoord=\"nan\"/><W Xcoord=\"inf\" Ycoord=\"-inf\"/></Mission>", "", 2},
        BadFileCase{"farOff", "<Mission Flags=\"1\"><W Xcoord=\"-3e38\"/><W Xcoord=\"3e38\"/><W Ycoord=\"1e30\"/></Mission>",
                    "", 3},
        BadFileCase{"hugeButFinite", "<Mission><W/><W Xcoord=\"1e30\"/></Mission>", "", 2}),
    [](const testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

TEST_F(MissionFileTest, unreadableValuesTakeTheirDefaults)
{
    CMission* mission = LoadText("<Mission Aircraft=\"many\" PreviewSpeed=\"fast\" PreviewAngle=\"\">"
                                 "<Waypoint Xcoord=\"abc\" Ycoord=\"7\" MetersAboveTerrain=\"high\"/></Mission>");
    // An unreadable count gives 0, not the 16 that a mission made with a plain new starts with.
    EXPECT_EQ(0, mission->GetAircraftCount());
    EXPECT_FLOAT_EQ(20.0f, mission->GetPreviewSpeed());
    EXPECT_FLOAT_EQ(0.2f, mission->GetPreviewAngle());
    CWaypoint* waypoint = mission->GetFirstWaypoint();
    // Each attribute falls back by itself: the bad Xcoord becomes 0 while the Ycoord beside it is
    // still read as 7.
    EXPECT_EQ(D3DXVECTOR2(0, 7), waypoint->GetCoordinates());
    EXPECT_FLOAT_EQ(0.0f, waypoint->GetMetersAboveTerrain());
    // _43 is the z of the matrix's translation. The ground at 100 m is 10 grid units and the
    // unreadable height adds 0.
    EXPECT_FLOAT_EQ(10.0f, waypoint->GetWorldMatrix()->_43); // on the ground
}

// A launch makes one aircraft per count: a count beyond what the mission
// page allows is held to it and said, once, with the file's name.
TEST_F(MissionFileTest, anAircraftCountBeyondThePagesRangeIsHeldToItAndSaid)
{
    const struct {
        // The cases sit on both sides of each limit: 101 and -5 are moved to 100 and 0, while 100
        // and 0 themselves are in range. 2147483647 is the largest 32-bit int.
        const char* count;
        int held;
    } cases[] = {{"2147483647", 100}, {"101", 100}, {"-5", 0}, {"100", 100}, {"0", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        testsupport::StartEmptyLog();
        // Each case gets its own file name, as the missions of the earlier cases are still loaded.
        CMission* mission = LoadText(std::string("<Mission Aircraft=\"") + c.count + "\"><W/><W Xcoord=\"9\"/></Mission>",
                                     std::string("count") + c.count + ".mis");
        ASSERT_NE(nullptr, mission);
        EXPECT_EQ(c.held, mission->GetAircraftCount());
        const std::vector<std::string> log = testsupport::LogLines();
        const bool said = std::any_of(log.begin(), log.end(), [](const std::string& line) {
            return line.find(".mis: Aircraft is out of range") != std::string::npos;
        });
        // A line is expected exactly when the count was changed: "101" is held at 100, which
        // differs from 101, so it must be said; "100" stays as it is, so nothing may be.
        EXPECT_EQ(c.held != std::atoi(c.count), said);
    }
}

// A hundred thousand waypoints took more than a gigabyte and minutes: the
// reader stops at what a route can use and says so, naming the file.
TEST_F(MissionFileTest, aMissionOfMoreWaypointsThanARouteCanUseIsHeldToTheLimitAndSaid)
{
    std::string text = "<Mission>";
    // A thousand points to a row, each at a place of its own: i = 1234 gives (234, 1).
    for (int i = 0; i < 100000; ++i)
        text += "<W Xcoord=\"" + std::to_string(i % 1000) + "\" Ycoord=\"" + std::to_string(i / 1000) + "\"/>";
    text += "</Mission>";
    MessageBoxService::ClearHistory();
    CMission* mission = LoadText(text, "huge.mis");
    ASSERT_NE(nullptr, mission);
    // The load still succeeds, with 5000 of the 100000 waypoints kept.
    EXPECT_EQ(5000, mission->GetWaypointCount());
    // One box for the whole file, not one for each waypoint left out.
    ASSERT_EQ(1u, MessageBoxService::History().size());
    const std::string& box = MessageBoxService::History()[0].text;
    EXPECT_NE(std::string::npos, box.find("huge.mis")) << box;
    EXPECT_NE(std::string::npos, box.find("5000")) << box;
}

TEST_F(MissionFileTest, aFailedWriteIsReportedAndKeepsTheMissionModified)
{
    CMission* mission = PlacedMission();
    std::string good = m_folder.File("good.mis");
    ASSERT_TRUE(mission->Save(good.c_str()));
    std::string before = ReadFileBytes(good);
    // The mission now has a fourth waypoint that good.mis lacks, so the byte comparison at the end
    // would show if a failed save had touched the earlier file.
    new CWaypoint(50, 50, mission);
    mission->SetModified(true);

    // A folder where the file should be, and a folder that does not exist.
    std::filesystem::create_directory(m_folder.Path() / "taken.mis");
    for (std::string target : {m_folder.File("taken.mis"), m_folder.File("nowhere/x.mis")}) {
        SCOPED_TRACE(target);
        testsupport::StartEmptyLog();
        MessageBoxService::ClearHistory();
        EXPECT_FALSE(mission->Save(target.c_str()));
        EXPECT_TRUE(mission->IsModified());
        // A failed save does not take over the target as the mission's path; the last path that
        // was written stays.
        EXPECT_EQ(good, mission->GetPath());
        ASSERT_EQ(1u, MessageBoxService::History().size());
        // The file and, after it, the reason.
        const std::string& box = MessageBoxService::History()[0].text;
        EXPECT_EQ(0u, box.find("Failed to save mission file\n" + target + ": ")) << box;
        // The box must be longer than its fixed beginning, which means some reason follows. Its
        // wording comes from elsewhere and is not pinned down.
        EXPECT_LT(("Failed to save mission file\n" + target + ": ").size(), box.size()) << box;
        std::vector<std::string> log = testsupport::LogLines();
        ASSERT_EQ(1u, log.size()) << "the failure is logged once, with the box";
        // The box text has a line break in it and is looked for whole, inside a single log entry.
        EXPECT_NE(std::string::npos, log[0].find(box)) << log[0];
    }
    EXPECT_TRUE(std::filesystem::is_directory(m_folder.Path() / "taken.mis"));
    EXPECT_EQ(before, ReadFileBytes(good));
}

TEST_F(MissionFileTest, newMissionsAndOrbitsAreNumberedInTurn)
{
    CMission* first = new CMission;
    CMission* second = new CMission;
    // The running number is read from the first name instead of being assumed, since tests that
    // ran earlier in the same process may have used some up.
    int n = 0;
    ASSERT_EQ(1, std::sscanf(first->GetPath(), "NewMission%d.mis", &n));
    EXPECT_EQ("NewMission" + std::to_string(n + 1) + ".mis", std::string(second->GetPath()));
    EXPECT_EQ(second, CMission::GetCurrentMission());
    EXPECT_EQ(16, second->GetAircraftCount());
    EXPECT_EQ(CMission::kTypeUav, second->GetMissionType());
    EXPECT_FALSE(second->IsModified());
    // An unsaved mission has no folder yet, so its path is just its name.
    EXPECT_STREQ(second->GetPath(), second->GetFileName());

    D3DXMATRIX at;
    D3DXMatrixTranslation(&at, 300, 300, 40);
    // A null path together with a matrix asks for an orbit; the matrix says where the aircraft is.
    // Orbits carry a name of another form, without an extension, and are compared by their own
    // number.
    CMission* orbitA = new CMission(nullptr, &at);
    CMission* orbitB = new CMission(nullptr, &at);
    ASSERT_EQ(1, std::sscanf(orbitA->GetPath(), "Com Orbit %d", &n));
    EXPECT_EQ("Com Orbit " + std::to_string(n + 1), std::string(orbitB->GetPath()));
    EXPECT_EQ(second, CMission::GetCurrentMission()); // orbits never become current
}

TEST_F(MissionFileTest, theCurrentMissionPassesToTheFirstRouteThatIsNotAnOrbit)
{
    D3DXMATRIX at;
    D3DXMatrixTranslation(&at, 300, 300, 40);
    // Made first and kept, so there is an orbit to pass over at each hand-over. When both routes
    // are deleted it is the one mission left, and still there is no current mission.
    new CMission(nullptr, &at);
    CMission* cas = Load(CMission::kTypeCas, 0, {{0, 0}, {10, 0}});
    CMission* convoy = Load(CMission::kTypeConvoy, 0, {{0, 0}, {10, 0}});
    EXPECT_EQ(convoy, CMission::GetCurrentMission());
    delete convoy;
    EXPECT_EQ(cas, CMission::GetCurrentMission());
    delete cas;
    EXPECT_EQ(nullptr, CMission::GetCurrentMission());
    EXPECT_EQ(1, CMission::GetMissionCount());

    CMission* kept = new CMission;
    delete new CMission(m_folder.File("missing.mis").c_str()); // a failed load changes nothing
    EXPECT_EQ(kept, CMission::GetCurrentMission());
    // With -1 the orbit and the new mission both go, and the waypoints they own with them, as the
    // last count shows.
    CMission::DeleteAll(-1);
    EXPECT_EQ(0, CMission::GetMissionCount());
    EXPECT_EQ(nullptr, CMission::GetFirstMission());
    EXPECT_EQ(0, CWaypoint::GetWaypointCount());
}

TEST_F(MissionFileTest, anOrbitEndsAtItsLastReleaseAndOtherMissionsStay)
{
    D3DXMATRIX at;
    D3DXMatrixTranslation(&at, 300, 300, 40);
    CMission* orbit = new CMission(nullptr, &at);
    CMission* uav = new CMission;
    // Two users, so the first release must leave the orbit alive and the second must end it.
    orbit->AddUser();
    orbit->AddUser();
    uav->AddUser();
    EXPECT_TRUE(orbit->IsInUse());
    orbit->ReleaseUser();
    EXPECT_TRUE(CGameObject::IsAlive(orbit));
    orbit->ReleaseUser();
    // The orbit has deleted itself in ReleaseUser, so from here on its pointer may be handed to
    // IsAlive but not followed.
    EXPECT_FALSE(CGameObject::IsAlive(orbit));
    EXPECT_EQ(1, CMission::GetMissionCount());

    uav->ReleaseUser();
    EXPECT_TRUE(CGameObject::IsAlive(uav));
    EXPECT_FALSE(uav->IsInUse());
    // One release too many takes the count to -1 instead of stopping at zero, and the mission
    // still lives.
    uav->ReleaseUser();
    EXPECT_EQ(-1, uav->GetUserCount());
}

TEST_F(MissionFileTest, openingAPathAlreadyLoadedOnlyMakesItCurrent)
{
    std::string path = WriteText("Route.mis", MissionText(0, 0, {{0, 0}, {50, 0}}));
    CMission* opened = CMission::Open(nullptr, path.c_str());
    ASSERT_NE(nullptr, opened);
    CMission* other = new CMission;
    EXPECT_EQ(other, CMission::GetCurrentMission());
    // Something has to be selected first, or the check that opening clears the selection would
    // prove nothing.
    CGameObject::SetSelected(other);

    // No file of this spelling was written. The loaded mission is found because paths are compared
    // without regard to case, and it keeps the name it was first opened with.
    std::string shouted = m_folder.File("ROUTE.MIS");
    EXPECT_EQ(opened, CMission::Open(nullptr, shouted.c_str()));
    EXPECT_EQ(opened, CMission::GetCurrentMission());
    EXPECT_EQ(nullptr, CGameObject::GetSelected());
    EXPECT_EQ(2, CMission::GetMissionCount());
    EXPECT_STREQ("Route.mis", opened->GetFileName());
}

// The box names the file and why, as for a scenario that does not open.
TEST_F(MissionFileTest, openingABadFileShowsTheErrorWithTheFileAndReasonAndKeepsNothing)
{
    CMission* current = new CMission;
    // Each reason is the beginning of the expected text. The first one stops where the XML
    // parser's own message starts.
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {WriteText("broken.mis", "<Mission>"), "it is not well-formed XML (line 1: "},
        {WriteText("empty.mis", ""), "the file is empty"},
        {m_folder.File("missing.mis"), "No such file or directory"},
    };
    for (const auto& c : cases) {
        MessageBoxService::ClearHistory();
        EXPECT_EQ(nullptr, CMission::Open(nullptr, c.path.c_str()));
        ASSERT_EQ(1u, MessageBoxService::History().size());
        const std::string expected = "ERROR: Failed to open Mission file\n\n" + c.path + ": " + c.reason;
        // rfind with position 0 can match only at the very start, so this tests that the box
        // begins with the expected text.
        EXPECT_EQ(0u, MessageBoxService::History()[0].text.rfind(expected, 0)) << MessageBoxService::History()[0].text;
        EXPECT_EQ("Error opening mission file", MessageBoxService::History()[0].caption);
        // Open removes the mission whose load failed, so the count is still that of the one made
        // before the loop.
        EXPECT_EQ(1, CMission::GetMissionCount());
        EXPECT_EQ(current, CMission::GetCurrentMission());
    }
}

TEST_F(MissionFileTest, theOpenDialogStartsAtTheCurrentMission)
{
    std::string path = WriteText("dialog.mis", MissionText(0, 0, {{0, 0}, {50, 0}}));
    CMission* current = new CMission;
    FileDialogService::QueueAnswer(path);
    CMission* opened = CMission::OpenWithDialog(nullptr);
    ASSERT_NE(nullptr, opened);
    EXPECT_EQ(path, opened->GetPath());
    // An empty answer stands for a cancelled dialog, for which OpenWithDialog returns null.
    FileDialogService::QueueAnswer(std::nullopt);
    EXPECT_EQ(nullptr, CMission::OpenWithDialog(nullptr));

    const auto& history = FileDialogService::History();
    ASSERT_EQ(2u, history.size());
    EXPECT_EQ("Open Mission file", history[0].title);
    // A mission not yet saved is proposed by its name, in the folder the
    // mission files were last read from or written to.
    EXPECT_EQ(current->GetPath(), std::filesystem::path(history[0].proposed).filename().string());
    // By now the opened mission is the current one and has a full path, which is proposed as it
    // is.
    EXPECT_EQ(path, history[1].proposed);
}

TEST_F(MissionFileTest, aNewMissionIsSavedBesideTheMissionsLoadedAndOpenStartsInTheSameFolder)
{
    std::filesystem::create_directories(m_folder.Path() / "Missions");
    const std::string route = WriteText("Missions/Route.mis", MissionText(0, 0, {{0, 0}, {50, 0}}));
    ASSERT_NE(nullptr, CMission::Open(nullptr, route.c_str()));
    const std::filesystem::path missions = std::filesystem::path(route).parent_path();
    // A new mission knows no folder, so SaveAs has to join its bare name with the folder of the
    // mission opened just before.
    CMission* planned = PlacedMission();
    const std::string name = planned->GetFileName();
    const std::string saved = (missions / "MyMission.mis").string();
    FileDialogService::QueueAnswer(saved);
    ASSERT_TRUE(planned->SaveAs(nullptr));
    FileDialogService::QueueAnswer(std::nullopt);
    CMission::OpenWithDialog(nullptr);
    // Back to a mission of the scenario before opening again.
    CMission::MakeCurrent(CMission::FindByPath(route.c_str()));
    FileDialogService::QueueAnswer(std::nullopt);
    CMission::OpenWithDialog(nullptr);

    const auto& history = FileDialogService::History();
    // In order: the save dialog, the open dialog with the saved mission current, and the open
    // dialog with Route.mis current.
    ASSERT_EQ(3u, history.size());
    // For example, a mission named NewMission7.mis is proposed as NewMission7.mis inside Missions.
    EXPECT_EQ((missions / name).string(), history[0].proposed) << "saved where the scenario's missions are";
    EXPECT_EQ(saved, history[1].proposed);
    EXPECT_EQ(missions, std::filesystem::path(history[2].proposed).parent_path());
    EXPECT_EQ(saved, planned->GetPath());
}

TEST_F(MissionFileTest, saveAsTakesTheChosenPathAndAddsTheExtension)
{
    CMission* mission = PlacedMission();
    mission->SetModified(true);
    FileDialogService::QueueAnswer(std::nullopt);
    EXPECT_FALSE(mission->SaveAs(nullptr));
    EXPECT_TRUE(mission->IsModified());

    // Given without an extension: "chosen" becomes "chosen.mis", both on disk and in the mission's
    // path.
    FileDialogService::QueueAnswer(m_folder.File("chosen"));
    EXPECT_TRUE(mission->SaveAs(nullptr));
    EXPECT_FALSE(mission->IsModified());
    EXPECT_EQ(m_folder.File("chosen.mis"), mission->GetPath());
    EXPECT_TRUE(std::filesystem::exists(m_folder.File("chosen.mis")));
    EXPECT_EQ("Save Mission", FileDialogService::History().back().title);
}

// One way through Close: whether there are changes, what the user answers to the box and to the
// dialog, and what must come of it.
struct CloseCase {
    const char* name;
    bool modified;
    int answer; // to the save question
    const char* savePath; // the save dialog's answer; null cancels; "!" fails to write
    // What Close returns: IDCANCEL whenever the mission stays open, IDNO when changes were
    // dropped, IDYES when there was nothing to lose or it was saved.
    int result;
    bool stays;
    bool written;
};

class CloseMissionTest : public MissionFileTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseMissionTest, asksBeforeDroppingChanges)
{
    const CloseCase& c = GetParam();
    CMission* mission = PlacedMission();
    mission->SetModified(c.modified);
    // The unchanged case shows no box and leaves this answer unused; TearDown keeps it from
    // reaching the next test.
    MessageBoxService::QueueAnswer(c.answer);
    // "!" becomes a path in a folder that does not exist, so the write fails. A cancelled dialog
    // leaves the target empty, and the check for a written file skips it.
    std::string target = !c.savePath ? "" : *c.savePath == '!' ? m_folder.File("no/such/folder.mis")
                                                                : m_folder.File(c.savePath);
    FileDialogService::QueueAnswer(c.savePath ? std::optional<std::string>(target) : std::nullopt);
    // Built before Close, which may delete the mission and its name with it.
    std::string question = std::string(mission->GetFileName()) + " has changed.\nDo you want to save the changes?";

    EXPECT_EQ(c.result, mission->Close(nullptr));
    EXPECT_EQ(c.stays, bool(CGameObject::IsAlive(mission)));
    EXPECT_EQ(c.written, !target.empty() && std::filesystem::exists(target));
    if (c.modified) {
        ASSERT_FALSE(MessageBoxService::History().empty());
        // The first box is the question; a failed write can add a box of its own after it.
        const auto& box = MessageBoxService::History()[0];
        EXPECT_EQ(question, box.text);
        EXPECT_EQ("Mission Planner", box.caption);
        EXPECT_EQ(MB_YESNOCANCEL | MB_ICONQUESTION, box.type);
    } else {
        EXPECT_TRUE(MessageBoxService::History().empty());
    }
    if (c.stays) {
        EXPECT_TRUE(mission->IsModified());
    }
}

// A yes that does not end in a written file, because the dialog is cancelled or the write fails,
// counts as a cancel: the mission stays open and modified, so the changes are not lost.
INSTANTIATE_TEST_SUITE_P(Cases, CloseMissionTest,
                         testing::Values(CloseCase{"unchanged", false, IDNO, nullptr, IDYES, false, false},
                                         CloseCase{"no", true, IDNO, nullptr, IDNO, false, false},
                                         CloseCase{"cancel", true, IDCANCEL, nullptr, IDCANCEL, true, false},
                                         CloseCase{"yes", true, IDYES, "kept.mis", IDYES, false, true},
                                         CloseCase{"yesThenNoFile", true, IDYES, nullptr, IDCANCEL, true, false},
                                         CloseCase{"yesButTheWriteFails", true, IDYES, "!", IDCANCEL, true, false}),
                         [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(MissionFileTest, closingAllStopsAtTheFirstCancelAndOrbitsNeverAsk)
{
    D3DXMATRIX at;
    D3DXMatrixTranslation(&at, 300, 300, 40);
    CMission* orbit = new CMission(nullptr, &at);
    // Even a modified orbit is closed without a question, which is why a single box is counted
    // below.
    orbit->SetModified(true);
    CMission* kept = new CMission;
    kept->SetModified(true);
    CMission* last = new CMission;
    MessageBoxService::QueueAnswer(IDCANCEL);
    // The cancel applies to kept, which comes after the orbit. The walk ends there, so last stays
    // open although it has no changes and would not have asked.
    EXPECT_EQ(IDCANCEL, CMission::CloseAll(nullptr));
    EXPECT_FALSE(CGameObject::IsAlive(orbit));
    EXPECT_TRUE(CGameObject::IsAlive(kept));
    EXPECT_TRUE(CGameObject::IsAlive(last));
    EXPECT_EQ(1u, MessageBoxService::History().size());

    MessageBoxService::QueueAnswer(IDNO);
    // A no lets the closing go on, and the whole then reports IDYES, unlike Close on a single
    // mission, which returns IDNO.
    EXPECT_EQ(IDYES, CMission::CloseAll(nullptr));
    EXPECT_EQ(0, CMission::GetMissionCount());
}

} // namespace
