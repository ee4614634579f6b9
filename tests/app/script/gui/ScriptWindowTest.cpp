// The scenario script played, scrubbed and edited in its window, on the demo
// scenario run by the whole program on the null device: two missions at 0 s
// and 20 s, a threat cloud at 30 s where Market Street crosses Chapel Street
// and, at 45 s, a convoy of a manifest the demo does not have, on two legs.
#include "app/shell/gui/TalvexFixture.h"

#include "aircraft/Flight.h"
#include "aircraft/FlightManagerDialog.h"
#include "aircraft/LaunchPage.h"
#include "app/log/Log.h"
#include "app/script/EventTimeDialog.h"
#include "app/script/ScriptWindow.h"
#include "mission/Mission.h"
#include "platform/win/FileDialog.h"
#include "routing/ConvoyManifest.h"
#include "routing/ConvoyVehicle.h"
#include "routing/DynamicConvoyVehicle.h"
#include "routing/DijkstraNetwork.h"
#include "routing/PathFollower.h"
#include "routing/Street.h"
#include "support/DialogFit.h"
#include "support/FileBytes.h"
#include "support/DemoCopy.h"
#include "support/LogLines.h"
#include "support/OnScreen.h"
#include "terrain/Terrain.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <gmock/gmock.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>

namespace {

// Mission paths exactly as the demo's script writes them, with a single backslash once the
// compiler has read the escape; Mission() looks them up by this text.
constexpr const char* kCircuit = "Missions\\Circuit.mis";
constexpr const char* kTownRecon = "Missions\\TownRecon.mis";

using testsupport::ReadFileBytes;

// Walks the program's global list of networks and adds the comparison as 0 or 1, so a network of
// another kind in the list does not count.
int ThreatCloudCount()
{
    int n = 0;
    for (CDijkstraNetwork* p = CDijkstraNetwork::GetFirst(); p; p = p->GetNextNetwork())
        n += p->GetKind() == CDijkstraNetwork::kKindThreatCloud;
    return n;
}

// Runs each test on its own copy of the demo. A test calls Start() to load a scenario and create
// the program, then Open() for the window. Pause, DragTrackbar, Arrows, Close, ListLines and
// Selected go through Window(), so they need it open. The helpers read the state CScenario holds
// for the whole process, and TearDown puts the process back for the next test.
class ScriptWindowTest : public testsupport::TalvexFixture {
protected:
    void SetUp() override
    {
        // Taken before the directory changes, since TearDown returns to it.
        m_previous = std::filesystem::current_path();
        // The program writes beside its scenario: it runs on a copy.
        m_demo.emplace();
        // From here on relative names such as demo.scn and Missions\Circuit.mis mean the copy.
        // This comes before the base fixture's set-up, so that it too runs in the copy.
        std::filesystem::current_path(m_demo->Path());
        TalvexFixture::SetUp();
        // The window remembers across closing where it last stood. Without this, a test that moved
        // it would decide where the next test's window opens.
        CScenario::ForgetScriptWindowPlace();
    }

    // Undoes SetUp in reverse. Deleting the manifests by name works for tests that made none of
    // them, since deleting a null pointer does nothing.
    void TearDown() override
    {
        // The manifests a test made go without being written into the
        // demo's folder; the demo's own are written back at exit.
        for (const char* name : {"Quick", "Parked", "Supply"})
            delete CConvoyManifest::FindByName(name);
        TalvexFixture::TearDown();
        CConvoyManifest::DeleteAll();
        // The process leaves the copy's folder before the copy object is destroyed.
        std::filesystem::current_path(m_previous);
        m_demo.reset();
    }

    // The demo, or the demo's environment with another script.
    void Start(const std::string& script = "")
    {
        // With an empty script the demo file is loaded as it stands; otherwise a new file is put
        // together from it.
        std::string path = "demo.scn";
        if (!script.empty()) {
            std::string text = ReadFileBytes("demo.scn");
            // The 9 is the length of the closing tag, so the range covers both tags and they are
            // written again around the new script. The demo file must contain both.
            const size_t begin = text.find("<Script>"), end = text.find("</Script>") + 9;
            text.replace(begin, end - begin, "<Script>" + script + "</Script>");
            // The log test searches for this file name in the reported lines. The temporary stream
            // on the next line is closed at the end of its statement, so the text is on disk
            // before the scenario is read.
            path = m_folder.File("test.scn");
            std::ofstream(path) << text;
        }
        // The scenario comes first, because the game mode set next is read from it, and both are
        // in place before the program object is created. An ASSERT that fails in here leaves only
        // this helper, not the test that called it.
        ASSERT_EQ(0, CScenario::Create(path.c_str()));
        CGameObject::SetGameMode(CScenario::GetGameMode());
        m_app = new CTalvex();
        ASSERT_EQ(S_OK, m_app->Create(nullptr, 349));
        QApplication::processEvents();
        // One stepped frame before the missions are looked up and a test begins.
        Frame(0.05);
        ASSERT_NE(nullptr, Mission(kCircuit));
        ASSERT_NE(nullptr, Mission(kTownRecon));
    }

    static CMission* Mission(const char* path) { return CMission::FindByPath(path); }
    static CScriptWindow* Window() { return CScenario::GetScriptWindow(); }
    static const SCRIPTEVENT* Event(int i) { return CScenario::GetEvent(i); }
    static float T() { return CScenario::GetScriptTime(); }
    static float L() { return CScenario::GetScriptLength(); }
    // The trackbar position for a script time. The cast cuts off the fraction, so dragging there
    // can land up to one trackbar step before t. Tests therefore compare with T() rather than with
    // the time they asked for.
    static int Position(float t) { return int(t / L() * CScriptWindow::kTrackbarRange); }

    static void Open()
    {
        CScenario::OpenScriptWindow();
        ASSERT_NE(nullptr, Window());
    }
    static void Pause()
    {
        // The button toggles between Run and Pause, so clicking it while the script stands still
        // would start it.
        if (CScenario::IsScriptRunning())
            Window()->GetRunButton()->click();
    }
    // Presses, moves and releases the thumb in the order of a mouse drag, so that the slider sends
    // its pressed, moved and released signals as it would for a user.
    static void DragTrackbar(int position)
    {
        QSlider* trackbar = Window()->GetTrackbar();
        trackbar->setSliderDown(true);
        trackbar->setSliderPosition(position);
        trackbar->setSliderDown(false);
    }
    // Sets the minutes first, then the seconds, and each takes effect at once. Arrows(2, -1) at
    // 2:30 first leaves 2:30 and then borrows a minute to give 1:59. In the other order the borrow
    // would be overwritten by the minutes.
    static void Arrows(int minutes, int seconds)
    {
        Window()->GetMinutesArrows()->setValue(minutes);
        Window()->GetSecondsArrows()->setValue(seconds);
    }
    static void Close()
    {
        Window()->close();
        // The window is destroyed by a deferred delete. No event loop runs in a test to deliver
        // it, so it is sent by hand; until then Window() would still find the window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(nullptr, Window());
    }
    static std::vector<std::string> ListLines()
    {
        std::vector<std::string> lines;
        QListWidget* list = Window()->GetList();
        for (int i = 0; i < list->count(); ++i)
            lines.push_back(list->item(i)->text().toStdString());
        return lines;
    }
    // The text of the selected event's line, or an empty string when nothing is selected.
    static std::string Selected()
    {
        const QList<QListWidgetItem*> items = Window()->GetList()->selectedItems();
        return items.isEmpty() ? "" : items.first()->text().toStdString();
    }

    std::filesystem::path m_previous;
    // Optional, so that the copy is made and dropped at a chosen point of SetUp and TearDown
    // instead of with the fixture object.
    std::optional<testsupport::DemoCopy> m_demo;
};

TEST_F(ScriptWindowTest, endTimesAndLengthCountOnlyWhatIsFoundAndWhatLaunchesNothingIsSaidOnce)
{
    // Ten events, five seconds apart, so that an event's index is its time divided by five. They
    // mix what can be launched with a missing mission, an unknown manifest, a manifest without
    // speed, empty names and a missing manifest name.
    Start(R"(<LaunchMission Time="0" Name="Missions\Circuit.mis"/>
             <LaunchMission Time="5" Name="Missions\Missing.mis"/>
             <ThreatCloud Time="10" Coords="485,490,0"/>
             <LaunchConvoy Time="15" ManifestName="Nobody"><PathSegment StartCoords="460,490" EndCoords="520,490"/></LaunchConvoy>
             <LaunchConvoy Time="20" ManifestName="Parked"><PathSegment StartCoords="460,490" EndCoords="520,490"/></LaunchConvoy>
             <LaunchConvoy Time="25" ManifestName="quick"><PathSegment StartCoords="460,490" EndCoords="520,490"/>
               <PathSegment StartCoords="520,490" EndCoords="520,520"/></LaunchConvoy>
             <LaunchConvoy Time="30" ManifestName="Quick" MissionName="Missions\Missing.mis"/>
             <LaunchMission Time="35" Name=""/>
             <LaunchConvoy Time="40" ManifestName="Quick" MissionName=""/>
             <LaunchConvoy Time="45"><PathSegment StartCoords="460,490" EndCoords="520,490"/></LaunchConvoy>)");
    // The manifests have to exist before the window opens, because the end times checked below are
    // worked out from their speeds.
    new CConvoyManifest("Quick", 2.0f);
    // A manifest file without Speed: no end, rather than an endless script.
    new CConvoyManifest("Parked", 0.0f);
    // Emptied after the start-up, so that the counts below cover what opening and playing the
    // script writes.
    testsupport::StartEmptyLog();
    Open();
    ASSERT_EQ(10, CScenario::GetEventCount());
    const float circuit = Mission(kCircuit)->GetDuration();
    EXPECT_FLOAT_EQ(circuit, Event(0)->fEndTime);
    // FLT_MAX stands for an event whose end is not known: here a missing mission, below an unknown
    // manifest and one with speed 0.
    EXPECT_EQ(FLT_MAX, Event(1)->fEndTime);
    // A threat cloud lasts 300 s from its start: 10 + 300.
    EXPECT_FLOAT_EQ(310.0f, Event(2)->fEndTime);
    EXPECT_EQ(FLT_MAX, Event(3)->fEndTime);
    EXPECT_EQ(FLT_MAX, Event(4)->fEndTime);
    // The legs are 60 and 30 units long, 90 together, which at 2 units a second take 45 s and end
    // at 70 s. The script writes the name as "quick", so the manifest is found whatever its case.
    EXPECT_FLOAT_EQ(25.0f + 90.0f / 2.0f, Event(5)->fEndTime);
    EXPECT_FLOAT_EQ(30.0f, Event(6)->fEndTime) << "a convoy whose mission is missing ends at its start";
    // Events without a known end are left out of the length; counting one would make it FLT_MAX.
    EXPECT_FLOAT_EQ(std::max(circuit, 310.0f), L());
    // Scrubbed into its time, the convoy drives along the streets at its
    // manifest's speed; the one without a manifest launches nothing.
    Pause();
    // 26 s is one second into event 5, which starts at 25 s, and well past the start of event 3.
    DragTrackbar(Position(26));
    EXPECT_EQ(nullptr, Event(3)->pLaunched);
    // The event holds what it launched without its type. The cast rests on event 5 being a convoy
    // on street legs.
    auto* follower = static_cast<CPathFollower*>(Event(5)->pLaunched);
    ASSERT_NE(nullptr, follower);
    EXPECT_EQ(2u, follower->GetSegments().size());
    EXPECT_FLOAT_EQ(2.0f, follower->GetBaseSpeed());
    // Measured from the time the drag reached, which is about one second after the convoy's start
    // and not exactly 26 s.
    EXPECT_NEAR(T() - 25, follower->GetTimeOffset(), 1e-4);

    // A missing mission or manifest, and a name the file leaves empty, are
    // said once with the file and the event, however often the script
    // tries them again.
    Close();
    // Opened a second time, the script meets the same events again, which must add nothing to the
    // log.
    Open();
    const std::vector<std::string> lines = testsupport::LogLines();
    const auto said = [&](int i) {
        // The description tells the events apart, and the file name is asked for in the same line.
        // Both have to be there for a line to count.
        const std::string event = "script event " + DescribeScriptEvent(*Event(i)) + ": ";
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find("test.scn") != std::string::npos && line.find(event) != std::string::npos;
        });
    };
    // In turn: missing mission, unknown manifest, convoy with a missing mission, empty mission
    // name, convoy with an empty mission name, convoy without a manifest name.
    for (int i : {1, 3, 6, 7, 8, 9})
        EXPECT_EQ(1, said(i)) << DescribeScriptEvent(*Event(i));
    // Event 4 is here too: its manifest is found, so its speed of 0 costs it an end time but is
    // not reported.
    for (int i : {0, 2, 4, 5})
        EXPECT_EQ(0, said(i)) << DescribeScriptEvent(*Event(i));
}

TEST_F(ScriptWindowTest, theDemosTrucksDriveAndScrubbingBackMovesThemBack)
{
    Start();
    ASSERT_NE(nullptr, CConvoyManifest::FindByName("Trucks")) << "the demo's manifests are generated at build time";
    EXPECT_EQ(CConvoyManifest::FindByName("Trucks"), CConvoyManifest::GetCurrent())
        << "the routing window preselects the manifest that drives on streets";
    Open();
    Pause();
    // The trucks start at 45 s, so this is 5 s into their drive.
    Arrows(0, 50);
    Frame(0.05);
    auto* follower = static_cast<CPathFollower*>(Event(3)->pLaunched);
    ASSERT_NE(nullptr, follower);
    CConvoyVehicle* rear = nullptr;
    int trucks = 0;
    // The counter goes up inside the condition, after the follower has matched and before the
    // offset is tested, so it counts the whole convoy. The vehicle with route offset 0 is the one
    // whose distance equals the follower's own.
    for (CConvoyVehicle* p = CConvoyVehicle::GetFirst(); p; p = p->GetNextConvoyVehicle())
        if (p->GetPathFollower() == follower && ++trucks && p->GetRouteOffset() == 0)
            rear = p;
    EXPECT_EQ(3, trucks);
    ASSERT_NE(nullptr, rear);
    const float at50 = rear->GetDistance();
    // At the trucks' 4 units a second, 5 s make 20 units.
    EXPECT_NEAR(follower->GetBaseSpeed() * 5, at50, 1e-3);
    int wheels = 0;
    for (int i = 0; i < CConvoyVehicle::kWheelCount; ++i)
        wheels += rear->GetWheel(i) != nullptr;
    EXPECT_EQ(4, wheels) << "the demo truck has its wheels";
    // Back to 2 s after the start, still within the event's time. The same vehicle object must now
    // stand at 8 units; the pointer taken at 50 s is used again, so the convoy may not be launched
    // anew here.
    Arrows(0, 47);
    Frame(0.05);
    EXPECT_NEAR(follower->GetBaseSpeed() * 2, rear->GetDistance(), 1e-3) << "the script's time puts it back";
    // The mixed convoy drives its mission with its driven truck.
    Arrows(0, 55);
    Frame(0.05);
    // Event 4 is the convoy that starts at 50 s on a mission instead of on street legs.
    EXPECT_NE(nullptr, Event(4)->pLaunched);
    EXPECT_EQ(1, CDynamicConvoyVehicle::GetCount());
}

// How far a point lies outside the nearest street's surface (0 on it).
float DistanceOffStreets(float x, float y)
{
    // Stays at FLT_MAX when there are no streets, which fails the caller's limit instead of
    // passing it.
    float best = FLT_MAX;
    for (CStreet* street = CStreet::GetFirst(); street; street = street->GetNextStreet()) {
        D3DXVECTOR2 a, b;
        street->GetEndpoints(&a, &b);
        const D3DXVECTOR2 ab = b - a, ap = D3DXVECTOR2(x, y) - a;
        // Projects the point onto the street's centre line and holds the result between its two
        // ends. For a street from (0, 0) to (10, 0), 4 wide, and the point (13, 4), t is 1.3 and
        // becomes 1, the rest is (3, 4) with length 5, and the point lies 5 - 2 = 3 outside. The
        // two ends must differ, as the division is by the squared length.
        const float t = std::clamp(D3DXVec2Dot(&ap, &ab) / D3DXVec2Dot(&ab, &ab), 0.0f, 1.0f);
        const D3DXVECTOR2 off = ap - t * ab;
        // A point on the surface would come out negative, so it is raised to 0.
        best = std::min(best, std::max(0.0f, D3DXVec2Length(&off) - street->GetWidth() / 2));
    }
    return best;
}

TEST_F(ScriptWindowTest, theDemosConvoyRouteRunsOnTheTownsStreets)
{
    Start();
    const CMission* route = Mission("Missions\\ConvoyRoute.mis");
    ASSERT_NE(nullptr, route);
    // A route with no samples would leave the worst distance at 0 and pass without having tested
    // anything.
    ASSERT_GT(route->GetSampleCount(), 10);
    float worst = 0;
    for (int j = 0; j < route->GetSampleCount(); ++j) {
        // The fourth row of a Direct3D matrix holds the translation, so these are the sample's x
        // and y. The height plays no part.
        const D3DXMATRIX& m = route->GetSamples()[j].matrix;
        worst = std::max(worst, DistanceOffStreets(m._41, m._42));
    }
    // A vehicle's half width over the kerb at most, never into a block.
    EXPECT_LT(worst, 1.0f);
}

TEST_F(ScriptWindowTest, convoyLegsOffTheStreetsAreReportedOnceAndLaunchNothing)
{
    // The leg runs from (10, 10) to (20, 10), away from the town's streets, and is due as soon as
    // the script starts.
    Start(R"(<LaunchConvoy Time="0" ManifestName="Quick"><PathSegment StartCoords="10,10" EndCoords="20,10"/></LaunchConvoy>)");
    new CConvoyManifest("Quick", 2.0f);
    testsupport::StartEmptyLog();
    Open();
    // The event stays due in each of these frames and launches nothing, so a report made at each
    // attempt would show up as several lines.
    for (int i = 0; i < 5; ++i)
        Frame(0.1);
    int reports = 0;
    for (const std::string& line : testsupport::LogLines())
        reports += line == "ERROR: Scripted convoy \"Quick\" leaves the streets";
    EXPECT_EQ(1, reports);
    EXPECT_EQ(nullptr, CPathFollower::GetFirst());
    EXPECT_NE(nullptr, Window()) << "the program and the script go on";
}

TEST_F(ScriptWindowTest, openingClearsTheSceneAndLaunchesWhatIsDueAtZero)
{
    Start();
    // Three objects the script knows nothing of: a flight, a convoy and a threat cloud. The test
    // keeps no pointer to them; the program finds them through its own lists, and opening the
    // window has to delete them.
    new CFlight(Mission(kTownRecon));
    new CPathFollower(nullptr, 0, 1.0f, "Convoy");
    new CDijkstraNetwork(CStreet::GetFirst(), 1, 1.0f);
    // State 1 is a script with events and no window, 2 is one with its window open. A script
    // without events gives 0, even with the window open.
    EXPECT_EQ(1, CScenario::GetScriptState());
    // Opens the window by its key instead of through Open(), so that the way from the keyboard is
    // tested too.
    Type(Qt::Key_S, Qt::NoModifier, "s");
    ASSERT_NE(nullptr, Window()) << "Run script... (S)";
    EXPECT_EQ(2, CScenario::GetScriptState());
    EXPECT_EQ(nullptr, CPathFollower::GetFirst());
    EXPECT_EQ(0, ThreatCloudCount());
    ASSERT_EQ(1, CFlight::GetCount());
    // The one flight left is the event's own, so the one made above is gone.
    EXPECT_EQ(Event(0)->pLaunched, CFlight::GetFirstFlight());
    EXPECT_EQ(Mission(kCircuit), CFlight::GetFirstFlight()->GetMission());
    // Due at 20 s, so nothing has been launched for it yet.
    EXPECT_EQ(nullptr, Event(1)->pLaunched);
    EXPECT_EQ("Pause", Window()->GetRunButton()->text().toStdString());
    EXPECT_EQ("0:00", Window()->GetTimeText()->text().toStdString());
    const float recon = 20 + Mission(kTownRecon)->GetDuration();
    // The 330 is the threat cloud's end, 30 + 300. Which of the three is the greatest depends on
    // the missions' durations.
    EXPECT_FLOAT_EQ(std::max({Mission(kCircuit)->GetDuration(), recon, 330.0f}), L());
    // Legs of 60 and 30 units at 4 units a second take 22.5 s, so the convoy ends at 67.5 s.
    EXPECT_FLOAT_EQ(45 + 90 / 4.0f, Event(3)->fEndTime) << "the trucks' 90 units of legs at 4 units a second";
    EXPECT_EQ(nullptr, Event(3)->pLaunched);
    // The menu command does nothing while the window is open.
    CScriptWindow* window = Window();
    CScenario::OpenScriptWindow();
    EXPECT_EQ(window, Window());
}

TEST_F(ScriptWindowTest, steppedTimeAdvancesTheScriptUntilItsLength)
{
    Start();
    Open();
    Frame(0.5);
    Frame(0.5);
    EXPECT_NEAR(1.0f, T(), 0.06f);
    // One trackbar step before the end, so that a few frames are enough to reach it. The loop
    // gives up after 20 frames if the script never stops.
    DragTrackbar(CScriptWindow::kTrackbarRange - 1);
    for (int i = 0; i < 20 && CScenario::IsScriptRunning(); ++i)
        Frame(0.5);
    EXPECT_FALSE(CScenario::IsScriptRunning());
    // The last frame may carry the time past the length, so it is not compared for equality.
    EXPECT_GE(T(), L());
    EXPECT_EQ("Run", Window()->GetRunButton()->text().toStdString());
    const float stopped = T();
    // At the end the button starts nothing: it still reads Run, and the frame that follows leaves
    // the time as it was.
    Window()->GetRunButton()->click();
    EXPECT_EQ("Run", Window()->GetRunButton()->text().toStdString());
    Frame(0.5);
    EXPECT_EQ(stopped, T());
    // Once the time is back before the end, the same button starts the script again.
    DragTrackbar(500);
    Window()->GetRunButton()->click();
    EXPECT_EQ("Pause", Window()->GetRunButton()->text().toStdString());
}

TEST_F(ScriptWindowTest, scrubbingDeletesAndRelaunchesFlightsAtTheScriptTime)
{
    Start();
    Open();
    Pause();
    // 30 s lies after the second mission's start at 20 s, and 10 s lies before it, so going back
    // there has to remove the flight.
    DragTrackbar(Position(30));
    CFlight* recon = static_cast<CFlight*>(Event(1)->pLaunched);
    ASSERT_NE(nullptr, recon);
    DragTrackbar(Position(10));
    EXPECT_EQ(nullptr, Event(1)->pLaunched);
    // The pointer is stale by now. The test only asks whether it is still a live object and does
    // not use what it pointed to.
    EXPECT_FALSE(CGameObject::IsAlive(recon));
    DragTrackbar(Position(40));
    // Scrubbing forward launches a new flight, so the pointer has to be read again from the event.
    recon = static_cast<CFlight*>(Event(1)->pLaunched);
    ASSERT_NE(nullptr, recon);
    const float perSecond = CTerrain::MetersToGrid(CFlight::kStandardSpeed);
    // The new flight does not begin at its start: it is put where about 20 s of flying would have
    // taken it. The speed is converted from metres to the grid units the distances are in.
    EXPECT_NEAR(recon->GetStartDistance() + perSecond * (T() - 20), recon->GetDistance(), 1e-2);
    // Deleted by the user inside its window: back at the next update.
    delete recon;
    // Deleting the flight also clears the event's pointer, which is how the script can tell that
    // it has to launch it again.
    EXPECT_EQ(nullptr, Event(1)->pLaunched);
    Window()->GetRunButton()->click();
    Frame(0.1);
    EXPECT_NE(nullptr, Event(1)->pLaunched);
}

TEST_F(ScriptWindowTest, theArrowsBorrowAndCarryMinutesAndStayInsideTheScript)
{
    Start();
    Open();
    Pause();
    Arrows(2, 30);
    // 2 * 60 + 30 = 150.
    EXPECT_FLOAT_EQ(150.0f, T());
    EXPECT_EQ("2:30", Window()->GetTimeText()->text().toStdString());
    Arrows(2, -1);
    EXPECT_FLOAT_EQ(119.0f, T());
    EXPECT_EQ(1, Window()->GetMinutesArrows()->value());
    EXPECT_EQ(59, Window()->GetSecondsArrows()->value());
    // From 1:59, 60 in the seconds box is 1 * 60 + 60 = 120 s, which the boxes then show as 2:00.
    Window()->GetSecondsArrows()->setValue(60);
    EXPECT_FLOAT_EQ(120.0f, T());
    EXPECT_EQ(0, Window()->GetSecondsArrows()->value());
    // There is no minute left to borrow, so the time stays at 0 instead of becoming -1 s.
    Arrows(0, -1);
    EXPECT_FLOAT_EQ(0.0f, T());
    // Far past the end: the time is held at the script's length and the thumb goes to the end of
    // its track.
    Window()->GetMinutesArrows()->setValue(30000);
    EXPECT_FLOAT_EQ(L(), T());
    EXPECT_EQ(CScriptWindow::kTrackbarRange, Window()->GetTrackbar()->sliderPosition());
}

TEST_F(ScriptWindowTest, closingDeletesWhatTheScriptLaunchedAndKeepsTheEvents)
{
    Start();
    Open();
    RECT client{};
    platform::GetClientScreenRect(m_app->GetHwnd(), &client);
    // Its place is its frame's, known once the window manager has framed it.
    testsupport::WaitUntilOnScreen(Window());
    // The first place is at the left edge of the main window's client area, with the top one
    // window height above its lower edge.
    EXPECT_EQ(QPoint(client.left, client.bottom - Window()->height()), Window()->pos());
    Pause();
    // At 35 s both missions, from 0 s and 20 s, and the cloud from 30 s are in the scene, and the
    // convoy of 45 s is not.
    DragTrackbar(Position(35));
    EXPECT_EQ(2, CFlight::GetCount());
    EXPECT_EQ(1, ThreatCloudCount());
    // Moved away from the first place, so that the second opening can show that the place was
    // kept.
    Window()->move(300, 200);
    Close();
    EXPECT_EQ(0, CFlight::GetCount());
    EXPECT_EQ(0, ThreatCloudCount());
    // Closing removes what was launched, not the events: the state goes back to 1 and the window
    // can play them again.
    EXPECT_EQ(6, CScenario::GetEventCount());
    EXPECT_EQ(1, CScenario::GetScriptState());
    Open();
    testsupport::WaitUntilOnScreen(Window());
    EXPECT_EQ(QPoint(300, 200), Window()->pos());
}

TEST_F(ScriptWindowTest, theListNamesEveryKindAndEditScriptShowsIt)
{
    Start();
    Open();
    // Kept so that collapsing at the end of the test can be checked against the same height.
    const int collapsed = Window()->height();
    Window()->GetExpandButton()->click();
    EXPECT_EQ("Edit script <<", Window()->GetExpandButton()->text().toStdString());
    EXPECT_GT(Window()->height(), collapsed);
    EXPECT_TRUE(CScenario::IsScriptExpanded());
    EXPECT_EQ((std::vector<std::string>{"0:00 Launch mission \"Missions\\Circuit.mis\"",
                                        "0:20 Launch mission \"Missions\\TownRecon.mis\"",
                                        "0:30 Threat cloud at Market Street and Chapel Street",
                                        "0:45 Convoy \"Trucks\" on streets",
                                        "0:50 Convoy \"Vehicles\" on mission \"Missions\\ConvoyRoute.mis\"",
                                        "0:55 Convoy \"Walkers\" on mission \"Missions\\ConvoyRoute.mis\""}),
              ListLines());
    // Nothing is selected yet, and both buttons act on the selected event.
    EXPECT_FALSE(Window()->GetEditButton()->isEnabled());
    EXPECT_FALSE(Window()->GetDeleteButton()->isEnabled());
    // The demo has no such manifest. TearDown deletes it by this name, so a new name used in a
    // test has to be added there.
    new CConvoyManifest("Supply", 1.0f);
    Pause();
    Arrows(1, 0);
    // The event takes the script's current time as its start, 1:00 here, and becomes the selected
    // line.
    CScenario::AddLaunchConvoyMissionEvent(CConvoyManifest::FindByName("Supply"), Mission(kCircuit));
    EXPECT_EQ("1:00 Convoy \"Supply\" on mission \"Missions\\Circuit.mis\"", Selected());
    EXPECT_TRUE(Window()->GetDeleteButton()->isEnabled());
    Window()->GetExpandButton()->click();
    EXPECT_EQ("Edit script >>", Window()->GetExpandButton()->text().toStdString());
    EXPECT_EQ(collapsed, Window()->height());
}

TEST_F(ScriptWindowTest, expandedItStaysOnItsScreenAndCollapsedItShowsNoSliverOfTheList)
{
    Start();
    Open();
    // QRect's bottom() is the last row inside it, one less than top plus height. For a screen of
    // rows 0 to 799 it is 799, hence the + 1 in the move below, which sets the window's lower edge
    // on the screen's last row.
    const QRect screen = Window()->screen()->availableGeometry();
    // Collapsed at the screen's bottom, where it opens under a main window
    // that fills the screen.
    Window()->move(screen.left() + 10, screen.bottom() + 1 - Window()->frameGeometry().height());
    testsupport::WaitUntilOnScreen(Window());
    for (QWidget* row : std::initializer_list<QWidget*>{Window()->GetEditButton(), Window()->GetDeleteButton(),
                                                        Window()->GetSaveButton(), Window()->GetList()})
        EXPECT_FALSE(row->isVisible()) << "collapsed";
    // A window that can be resized gets a handle along its lower edge from
    // the window manager, which reads as the edge of the hidden row: its
    // size is fixed, both ways.
    EXPECT_EQ(Window()->size(), Window()->minimumSize()) << "collapsed";
    EXPECT_EQ(Window()->size(), Window()->maximumSize()) << "collapsed";
    Window()->GetExpandButton()->click();
    // The window grows and may then be moved up, so its frame is judged once it is on the screen.
    testsupport::WaitUntilOnScreen(Window());
    EXPECT_TRUE(screen.contains(Window()->frameGeometry())) << "expanded, every event stays in sight";
    EXPECT_TRUE(Window()->GetList()->isVisible());
    EXPECT_EQ(Window()->size(), Window()->minimumSize()) << "expanded";
    EXPECT_EQ(Window()->size(), Window()->maximumSize()) << "expanded";
    Window()->GetExpandButton()->click();
}

TEST_F(ScriptWindowTest, theArrowsLeaveTheKeysToTheViewAndAClickedTrackbarShowsItHasThem)
{
    Start();
    Open();
    // Without focus the spin boxes do not take the arrow keys away from the view.
    EXPECT_EQ(Qt::NoFocus, Window()->GetMinutesArrows()->focusPolicy());
    EXPECT_EQ(Qt::NoFocus, Window()->GetSecondsArrows()->focusPolicy());
    // Activated once the window manager has it on the screen, which may
    // otherwise give the keys to another window after this one asked.
    testsupport::WaitUntilOnScreen(Window());
    Window()->activateWindow();
    QApplication::setActiveWindow(Window());
    ASSERT_TRUE(testsupport::HandleEventsUntil([] { return Window()->isActiveWindow(); }));
    QSlider* trackbar = Window()->GetTrackbar();
    // Gives the mouse as the reason, as a click on the trackbar would.
    trackbar->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(testsupport::HandleEventsUntil([trackbar] { return trackbar->hasFocus(); }));
    // A click that takes the keys shows a focus mark: the trackbar stands on
    // a ground of the selection's colour until it loses the keys.
    EXPECT_TRUE(trackbar->autoFillBackground());
    EXPECT_NE(Window()->palette().color(QPalette::Window), trackbar->palette().color(QPalette::Window));
    trackbar->clearFocus();
    QApplication::processEvents();
    EXPECT_FALSE(trackbar->autoFillBackground()) << "the mark goes with the keys";
}

TEST_F(ScriptWindowTest, aThreatCloudAddedInTheWindowSpreadsAtItsSpeed)
{
    Start();
    Open();
    Pause();
    Arrows(1, 0);
    int index = -1;
    // A point at a crossing. The search returns a street and writes into index which of its
    // crossings is nearest; the event is made from the two together.
    const D3DXVECTOR2 crossing(520, 520);
    CStreet* street = CStreet::FindNearestIntersection(&crossing, &index);
    ASSERT_NE(nullptr, street);
    CScenario::AddThreatCloudEvent(street, index, 1.5f);
    EXPECT_TRUE(CScenario::IsChanged());
    // List lines carry their event's serial number as user data. The serial stays with the event
    // when sorting changes its index, so the index is looked up from it.
    const int added = CScenario::FindEventBySerial(Window()->GetList()->selectedItems().first()->data(Qt::UserRole).toInt());
    // A negative index would mean that the serial was not found.
    ASSERT_LE(0, added);
    EXPECT_FLOAT_EQ(60.0f, Event(added)->fStartTime);
    // 60 + 300.
    EXPECT_FLOAT_EQ(360.0f, Event(added)->fEndTime);
    auto* cloud = static_cast<CDijkstraNetwork*>(Event(added)->pLaunched);
    ASSERT_NE(nullptr, cloud);
    EXPECT_EQ(1.5f, cloud->GetSpreadSpeed());
    // No time has passed, so 1.5 * 0 gives 0 and the lower limit of 0.1 applies.
    EXPECT_FLOAT_EQ(0.1f, cloud->GetSpreadRadius()) << "at its start it is never smaller";
    Arrows(1, 10);
    // Ten seconds after the start at 1.5 units a second. The cloud made at 1:00 is the one that
    // grows, since the pointer is still used.
    EXPECT_FLOAT_EQ(15.0f, cloud->GetSpreadRadius());
}

TEST_F(ScriptWindowTest, saveStopsTheScriptAndWritesEveryKindBack)
{
    Start();
    Open();
    ASSERT_TRUE(CScenario::IsScriptRunning());
    const std::string saved = m_folder.File("saved.scn");
    // The answer has to be queued before the click, which asks for a file name and takes it from
    // here.
    platform::FileDialogService::QueueAnswer(saved);
    Window()->GetSaveButton()->click();
    EXPECT_FALSE(CScenario::IsScriptRunning());
    EXPECT_EQ("Run", Window()->GetRunButton()->text().toStdString());
    const std::string text = ReadFileBytes(saved);
    const std::string original = ReadFileBytes("demo.scn");
    for (const char* part : {"<LaunchMission Time=\"0\" Name=\"Missions\\Circuit.mis\"/>",
                             "<LaunchMission Time=\"20\" Name=\"Missions\\TownRecon.mis\"/>",
                             "<ThreatCloud Time=\"30\" Coords=\"485,490,0\" Speed=\"0.5\"/>",
                             "<LaunchConvoy Time=\"45\" ManifestName=\"Trucks\">",
                             "<PathSegment StartCoords=\"460,490\" EndCoords=\"520,490\"/>",
                             "<PathSegment StartCoords=\"520,490\" EndCoords=\"520,520\"/>",
                             "<LaunchConvoy Time=\"50\" ManifestName=\"Vehicles\" MissionName=\"Missions\\ConvoyRoute.mis\"/>",
                             "<LaunchConvoy Time=\"55\" ManifestName=\"Walkers\" MissionName=\"Missions\\ConvoyRoute.mis\"/>"}) {
        SCOPED_TRACE(part);
        // The demo's own file is searched as well, so a change to the demo shows up here and is
        // not mistaken for an error in saving.
        EXPECT_NE(std::string::npos, original.find(part));
        EXPECT_NE(std::string::npos, text.find(part));
    }
}

TEST_F(ScriptWindowTest, launchFlightWithTheWindowOpenAddsASelectedEventInstead)
{
    Start();
    Open();
    Pause();
    Arrows(0, 50);
    // Counted at 50 s, so that the flights the script already has in the scene are left out of the
    // comparison below.
    const int flights = CFlight::GetCount();
    CFlight::OpenFlightManager(nullptr);
    ASSERT_NE(nullptr, CFlightManagerDialog::GetLaunchPage());
    CFlightManagerDialog::GetLaunchPage()->Launch();
    ASSERT_EQ(7, CScenario::GetEventCount());
    // After the mixed convoy, which starts at 50 too.
    const SCRIPTEVENT* added = Event(5);
    EXPECT_FLOAT_EQ(50.0f, added->fStartTime);
    EXPECT_STREQ(CMission::GetCurrentMission()->GetPath(), added->pszName);
    EXPECT_EQ(added->nSerial, Window()->GetList()->selectedItems().first()->data(Qt::UserRole).toInt());
    EXPECT_EQ(flights + 1, CFlight::GetCount()) << "only the event's own flight";
    EXPECT_NE(nullptr, added->pLaunched);
    EXPECT_TRUE(CScenario::IsChanged());
    // With the last event gone, launches are direct again.
    while (CScenario::GetEventCount() > 0) {
        // The first row is selected anew each time, because Delete works on the selection.
        Window()->GetList()->setCurrentRow(0);
        Window()->GetDeleteButton()->click();
    }
    EXPECT_EQ(0, CFlight::GetCount());
    // Without events the state is 0 although the window is open, and that is what sends the next
    // launch straight to the scene.
    EXPECT_EQ(0, CScenario::GetScriptState());
    EXPECT_NE(nullptr, Window());
    EXPECT_EQ(0, Window()->GetList()->count());
    CFlightManagerDialog::GetLaunchPage()->Launch();
    EXPECT_EQ(1, CFlight::GetCount());
    CFlight::CloseFlightManager();
}

TEST_F(ScriptWindowTest, eventTimeMovesAnEventKeepingItsDuration)
{
    Start();
    Open();
    Window()->GetList()->setCurrentRow(1);
    Window()->GetEditButton()->click();
    // The dialog is a child of the window and does not block the click that opened it, so the test
    // can find it and work it.
    auto* dialog = Window()->findChild<CEventTimeDialog*>();
    ASSERT_NE(nullptr, dialog);
    EXPECT_FALSE(CScenario::IsScriptRunning());
    EXPECT_FALSE(Window()->isEnabled());
    EXPECT_EQ(0, dialog->GetMinutes()->value());
    EXPECT_EQ(20, dialog->GetSeconds()->value());
    // Duration and serial are noted before the move, as the event's times change and its index
    // goes from 1 to 5.
    const float duration = Event(1)->fEndTime - Event(1)->fStartTime;
    const int serial = Event(1)->nSerial;
    // 62 * 60 + 5 = 3725 s, which the list shows as 1:02:05.
    dialog->GetMinutes()->setValue(62);
    dialog->GetSeconds()->setValue(5);
    dialog->accept();
    // Destroys the accepted dialog now, so that the next findChild cannot return it in place of
    // the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Window()->isEnabled());
    EXPECT_TRUE(CScenario::IsChanged());
    const int moved = CScenario::FindEventBySerial(serial);
    ASSERT_EQ(5, moved) << "sorted after the convoys at 45, 50 and 55 s";
    EXPECT_FLOAT_EQ(3725.0f, Event(moved)->fStartTime);
    EXPECT_FLOAT_EQ(3725.0f + duration, Event(moved)->fEndTime);
    EXPECT_EQ("1:02:05 Launch mission \"Missions\\TownRecon.mis\"", Selected());

    Window()->GetEditButton()->click();
    dialog = Window()->findChild<CEventTimeDialog*>();
    ASSERT_NE(nullptr, dialog);
    // The dialog has no hours: minutes run on past 59, so 1:02:05 appears as 62 and 5.
    EXPECT_EQ(62, dialog->GetMinutes()->value());
    EXPECT_EQ(5, dialog->GetSeconds()->value());
    struct Step {
        int minutes, seconds, stepTo;
        int wantMinutes, wantSeconds;
    } steps[] = {{62, 0, -1, 61, 59}, {0, 0, -1, 0, 59}, {61, 59, 60, 62, 0}};
    for (const Step& s : steps) {
        dialog->GetMinutes()->setValue(s.minutes);
        dialog->GetSeconds()->setValue(s.seconds);
        // A step of the seconds across their range carries into the minutes: 62:00 down gives
        // 61:59, and 61:59 up gives 62:00. At 0:00 there is nothing to borrow, so the seconds turn
        // to 59 and the minutes stay at 0, unlike the window's own arrows, which stay at time 0.
        dialog->GetSeconds()->setValue(s.stepTo);
        EXPECT_EQ(s.wantMinutes, dialog->GetMinutes()->value());
        EXPECT_EQ(s.wantSeconds, dialog->GetSeconds()->value());
    }
    dialog->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The steps left the boxes at 62:00, or 3720 s. Rejected, the dialog must not pass that on to
    // the event.
    EXPECT_FLOAT_EQ(3725.0f, Event(moved)->fStartTime);
}

// The script window and its event time dialog open whole under a window
// manager's title bar: their titles, every control at its size, every spin
// box showing its value; no control stretched or spread, every value beside
// its caption but those the table says need none.
TEST_F(ScriptWindowTest, theWindowAndItsEventTimeDialogOpenWholeWithEveryValueNamed)
{
    Start();
    Open();
    QApplication::processEvents();
    const struct {
        QWidget* control;
        const char* why;
    } needNoCaption[] = {
        {Window()->GetTrackbar(), "the script from its start to its end, across the window's top: where its thumb "
                                  "stands is the time shown under it"},
        {Window()->GetTimeText(), "the script time itself, written as a time (m:ss) between the named arrows"},
    };
    // The reasons are set on the controls before the check below runs, so that it can accept them
    // without a caption.
    for (const auto& row : needNoCaption)
        row.control->setProperty(testsupport::kNeedsNoLabel, row.why);
    EXPECT_THAT(testsupport::WholeWindowFaults(Window()), testing::IsEmpty());
    // Edit needs a selected event, so a row is chosen before the dialog is opened.
    Window()->GetList()->setCurrentRow(1);
    Window()->GetEditButton()->click();
    QApplication::processEvents();
    auto* dialog = Window()->findChild<CEventTimeDialog*>();
    ASSERT_NE(nullptr, dialog);
    EXPECT_THAT(testsupport::WholeWindowFaults(dialog), testing::IsEmpty());
    dialog->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
