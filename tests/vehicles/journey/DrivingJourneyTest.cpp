// Driving the demo course as a player does: the race demo started, keys held
// and dialogs opened with real X events, and the outcome read from the
// screen (a chase camera that stays put means a vehicle that stays put).
#include "vehicles/journey/RaceJourney.h"
#include "support/Journey.h"
#include "support/KeptPictures.h"
#include "support/RacingReadouts.h"
#include "support/ScenePictures.h"

#include <gtest/gtest.h>


#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;
using testsupport::ChangedShare;
using testsupport::ShowsAScene;
using namespace std::chrono_literals;

using racejourney::RaceWindow;
using racejourney::StartCourse;
using racejourney::ViewArea;

// A key held for a span of the program's clock: the drive covers the
// ground of that span whatever the frame rate, and the key is held over
// enough frames for the program to see it held however slowly it draws.
constexpr long kFramesHeld = 6;

void HoldKey(JourneyProgram& program, const std::string& key, std::chrono::milliseconds time)
{
    program.HoldKeyForFrames(key, kFramesHeld, time);
}

// Waits until the first frames are drawn and the vehicle has come down on
// its springs: the view holds still for a second and a few of the
// program's frames (a loaded machine may draw none in a second).
bool WaitUntilTheViewSettles(JourneyProgram& program, std::chrono::milliseconds timeout = 120s)
{
    constexpr long kStillFrames = 3;
    const auto scene = [](const QImage& before, const QImage& after) {
        return ShowsAScene(before) && ChangedShare(before, after) < 0.03;
    };
    return program.WaitUntilStill(ViewArea(program), scene, kStillFrames, 1s, timeout).second;
}

// Brakes until the vehicle stands still, or for a while at the most (held
// on, a brake on a slope keeps the wheels throwing dirt, so the view does
// not hold still), lets go, and waits until the vehicle stands still.
bool BrakeToAStop(JourneyProgram& program, const std::string& brake = "KP_5")
{
    program.KeyDown(brake);
    WaitUntilTheViewSettles(program, 20s);
    program.KeyUp(brake);
    return WaitUntilTheViewSettles(program);
}

// Holds the accelerator until the view shows the drive: more than this
// share of it changed.
constexpr double kDriven = 0.08;

bool AccelerateUntilTheViewChanges(JourneyProgram& program, const std::string& accelerator = "KP_8")
{
    const QImage before = program.Screenshot(ViewArea(program));
    return program.HoldKeyUntil(accelerator, [&] {
        return ChangedShare(before, program.Screenshot(ViewArea(program))) > kDriven;
    });
}

// How much the view changes over three seconds in which nothing is pressed;
// the smaller of two such spans, as the last of the thrown dirt may still
// be fading in the first on a loaded machine, while a vehicle rolling away
// only changes the view faster in the second.
double DriftWithNoKeyHeld(JourneyProgram& program)
{
    QImage before = program.Screenshot(ViewArea(program));
    double least = 1.0;
    for (int span = 0; span < 2; ++span) {
        program.WaitForFrames(kFramesHeld, 3s);
        QImage after = program.Screenshot(ViewArea(program));
        least = std::min(least, ChangedShare(before, after));
        before = std::move(after);
    }
    return least;
}

// The share of the picture's lower half that shows the sky's pale blue: all
// of it once the ground is gone, little while the vehicle stands on it.
double SkyShareBelowTheHorizon(const QImage& picture)
{
    int sky = 0, all = 0;
    for (int y = picture.height() / 2; y < picture.height(); y += 8)
        for (int x = 0; x < picture.width(); x += 8) {
            const QRgb p = picture.pixel(x, y);
            if (testsupport::IsLeftOut(p))
                continue;
            sky += qBlue(p) > 170 && qBlue(p) > qRed(p) + 10 && qBlue(p) > qGreen(p) ? 1 : 0;
            ++all;
        }
    return all ? double(sky) / all : 0.0;
}

// X key codes of the keypad's 8 and 5 (the default keymap of the server):
// pressed by code, so the symbol X reports follows the Num Lock of the moment.
constexpr const char* kKeypad8 = "80";
constexpr const char* kKeypad5 = "84";

// A plain press of the lock key: a press that clears the modifiers first
// would switch the lock twice.
void ToggleNumLock(JourneyProgram& program) { program.Xdotool({"key", "Num_Lock"}); }

TEST(DrivingJourney, aKeypadKeyLetGoAfterNumLockChangedStopsDrivingAndTheVehicleStaysOnTheGround)
{
    JourneyProgram program;
    ASSERT_TRUE(StartCourse(program)) << program.Failure();
    ASSERT_TRUE(WaitUntilTheViewSettles(program)) << "the view never held still";
    EXPECT_LT(SkyShareBelowTheHorizon(program.Screenshot(ViewArea(program))), 0.2);

    // Accelerate with Num Lock on; switch it off before letting go, so the
    // release comes as the keypad's cursor-up.
    ToggleNumLock(program);
    const QImage before = program.Screenshot(ViewArea(program));
    program.KeyDown(kKeypad8);
    const QImage driving = program.WaitForPicture(
        ViewArea(program), [&](const QImage& now) { return ChangedShare(before, now) > kDriven; });
    EXPECT_GT(ChangedShare(before, driving), kDriven) << "the keypad's 8 did not drive";
    ToggleNumLock(program);
    program.KeyUp(kKeypad8);
    // Brake to a stop with Num Lock on again. A throttle still held cancels
    // the brake and the vehicle drives on, off the edge of the terrain.
    ToggleNumLock(program);
    ASSERT_TRUE(BrakeToAStop(program, kKeypad5)) << "the vehicle drove on after the accelerator was let go";
    EXPECT_LT(SkyShareBelowTheHorizon(program.Screenshot(ViewArea(program))), 0.2) << "the ground is gone";
}

TEST(DrivingJourney, theVehicleStandsAtTheCourseStartUntilThePlayerDrivesAndAgainAfterDriveMode)
{
    JourneyProgram program;
    ASSERT_TRUE(StartCourse(program)) << program.Failure();
    ASSERT_TRUE(WaitUntilTheViewSettles(program)) << "the view never held still";
    EXPECT_LT(DriftWithNoKeyHeld(program), 0.03) << "the vehicle rolled away from the start by itself";

    EXPECT_TRUE(AccelerateUntilTheViewChanges(program)) << "the keypad's 8 did not drive";
    program.Key("d");
    // The dirt thrown at the start fades first; a vehicle rolling away
    // never lets the view settle.
    ASSERT_TRUE(WaitUntilTheViewSettles(program)) << "after Drive mode the new vehicle rolled away by itself";
    EXPECT_LT(DriftWithNoKeyHeld(program), 0.03) << "after Drive mode the new vehicle rolled away by itself";
}

// Holds a key, or a key with Shift ("shift+Down"), for four seconds of the
// program's clock, long enough for the camera to reach its limit.
void HoldForFourSeconds(JourneyProgram& program, const std::string& keys)
{
    const bool shifted = keys.rfind("shift+", 0) == 0;
    if (shifted)
        program.KeyDown("shift");
    HoldKey(program, shifted ? keys.substr(6) : keys, 4s);
    if (shifted)
        program.KeyUp("shift");
}

// On the hillside past the start, Up brings the chase camera in to its
// shortest distance, Shift with the keypad's 8 (its Up with Num Lock on)
// swings it over the vehicle, and Shift+Down swings it under the vehicle,
// where Up then brings it in through the ground. The eye stays above the
// ground looking at the vehicle, so the ground stays in the lower half of
// the view.
TEST(DrivingJourney, theChaseCameraBroughtInOrSwungOverOrUnderTheVehicleKeepsTheGroundInView)
{
    const std::vector<std::vector<std::string>> cases = {{"Up"}, {"shift+KP_8"}, {"shift+Down", "Up"}};
    for (const std::vector<std::string>& keys : cases) {
        JourneyProgram program;
        ASSERT_TRUE(StartCourse(program)) << program.Failure();
        ASSERT_TRUE(WaitUntilTheViewSettles(program)) << "the view never held still";
        // Off the level start, down the hillside, and to a stop there.
        HoldKey(program, "KP_8", 3s);
        ASSERT_TRUE(BrakeToAStop(program)) << "the vehicle did not stop on the hillside";
        for (const std::string& key : keys)
            HoldForFourSeconds(program, key);
        const QImage after = program.Screenshot(ViewArea(program));
        EXPECT_LT(SkyShareBelowTheHorizon(after), 0.2) << keys.back() << ": the view turned to the sky";
    }
}

// Holds the keys ("shift+Down", "Up") until the view stops changing: the
// camera has come as near, or swung as far, as it goes, or the vehicle
// stands pressed against something; or until the view shows what
// orShowing looks for. Judged over a second and a few of the program's
// frames at a time, so a slow machine's frames only make it wait longer and
// a frame not drawn is never read as a stop.
bool HoldUntilTheViewStopsChanging(JourneyProgram& program, const std::string& keys,
                                   const std::function<bool(const QImage&)>& orShowing = nullptr)
{
    constexpr long kFramesApart = 3;
    const bool shifted = keys.rfind("shift+", 0) == 0;
    const std::string key = shifted ? keys.substr(6) : keys;
    if (shifted)
        program.KeyDown("shift");
    program.KeyDown(key);
    bool moved = false;
    const auto stops = [&](const QImage& before, const QImage& now) {
        const double change = ChangedShare(before, now);
        moved = moved || change > 0.03;
        return (moved && change < 0.01) || (orShowing && orShowing(now));
    };
    const bool stopped = program.WaitUntilStill(ViewArea(program), stops, kFramesApart, 1s).second;
    program.KeyUp(key);
    if (shifted)
        program.KeyUp("shift");
    return stopped;
}

// The share of the picture in the truck's olive paint.
double OliveShare(const QImage& picture)
{
    return racejourney::OliveShare(picture, 4);
}

// Brought in as near as it comes, or swung under the vehicle first and then
// brought in, the chase camera still shows the vehicle: its eye stops
// outside the body instead of passing into it, where the picture is ground
// seen past a wheel from within.
TEST(DrivingJourney, theChaseCameraBroughtInAsNearAsItComesStillShowsTheVehicle)
{
    const std::vector<std::vector<std::string>> cases = {{"Up"}, {"shift+Down", "Up"}};
    for (const std::vector<std::string>& keys : cases) {
        SCOPED_TRACE(keys.front());
        JourneyProgram program;
        ASSERT_TRUE(StartCourse(program)) << program.Failure();
        program.Key("d");
        ASSERT_TRUE(WaitUntilTheViewSettles(program)) << "the view never held still";
        for (const std::string& key : keys)
            EXPECT_TRUE(HoldUntilTheViewStopsChanging(program, key)) << key << " never stopped moving the camera";
        const QImage near = program.Screenshot(ViewArea(program));
        const double olive = OliveShare(near);
        const bool seen = olive > 0.05;
        // Kept in the build tree when it fails, or where asked for a look.
        const char* folder = std::getenv("BRELMORA_TEST_SCREENSHOTS");
        const std::string name = "chase-camera-near-" + std::to_string(keys.size()) + ".png";
        const std::string picture = folder ? std::string(folder) + "/" + name : testsupport::PictureFile(name);
        if (!seen || folder)
            near.save(QString::fromStdString(picture));
        EXPECT_TRUE(seen) << "the vehicle fills only " << olive * 100 << " % of the picture kept in " << picture;
    }
}

// The first view after D, once the chase camera has come to rest behind the
// vehicle on the course start, shows the vehicle: no start banner or gate
// post stands between the eye and it.
TEST(DrivingJourney, theFirstViewOfDriveModeShowsTheVehicle)
{
    JourneyProgram program;
    ASSERT_TRUE(StartCourse(program)) << program.Failure();
    program.Key("d");
    ASSERT_TRUE(WaitUntilTheViewSettles(program)) << "the view never held still";
    const QImage first = program.Screenshot(ViewArea(program));
    const double olive = OliveShare(first);
    // The whole truck at the chase camera's distance is about half a per
    // cent of the view; a post or banner before it leaves a sliver or none.
    const std::string picture = testsupport::PictureFile("first-drive-view.png");
    first.save(QString::fromStdString(picture));
    EXPECT_GT(olive, 0.002) << "the vehicle fills only " << olive * 100 << " % of the picture kept in " << picture;
}

// The demo terrain is hilly up to its edges. In the copy, a level strip
// 60 units wide runs from the south edge 120 units into the terrain, and
// the demo course is moved so that its start stands on the strip 74 units
// short of the edge, facing it through the second gate: the start is the
// first waypoint and its heading runs from the last waypoint to the second.
void StartOnALevelStripFacingTheSouthEdge(const JourneyProgram& program)
{
    constexpr long kHeader = 128;
    constexpr int kFirstColumn = 350, kLastColumn = 410, kFirstRow = 880;
    constexpr std::int16_t kLevelMetres = 100;
    std::fstream terrain(program.DemoFile("Terrain/demo.sem"), std::ios::in | std::ios::out | std::ios::binary);
    std::int32_t size[2] = {};
    terrain.seekg(20);
    terrain.read(reinterpret_cast<char*>(size), sizeof size);
    ASSERT_TRUE(terrain && size[1] > kFirstRow && size[0] > kLastColumn) << "the demo terrain is not as expected";
    const std::vector<std::int16_t> level(kLastColumn - kFirstColumn + 1, kLevelMetres);
    for (int row = kFirstRow; row < size[1]; ++row) {
        terrain.seekp(kHeader + 2L * (long(row) * size[0] + kFirstColumn));
        terrain.write(reinterpret_cast<const char*>(level.data()), std::streamsize(2 * level.size()));
    }
    ASSERT_TRUE(terrain.good()) << "the demo terrain's copy could not be levelled";
    terrain.close();

    const std::string path = program.DemoFile("Missions/Circuit.mis");
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::pair<const char*, const char*> moves[] = {
        {"Xcoord=\"380\" Ycoord=\"720\"", "Xcoord=\"380\" Ycoord=\"925\""},
        {"Xcoord=\"437.96\" Ycoord=\"704.47\"", "Xcoord=\"380\" Ycoord=\"955\""},
        {"Xcoord=\"322.04\" Ycoord=\"735.53\"", "Xcoord=\"380\" Ycoord=\"880\""}};
    for (const auto& [from, to] : moves) {
        const std::size_t at = text.find(from);
        ASSERT_NE(std::string::npos, at) << from << " is no longer in " << path;
        text.replace(at, std::string(from).size(), to);
    }
    std::ofstream(path) << text;
}

// Ground up to the terrain's edge a few units beyond the vehicle fills
// three quarters of the lower half of the view; past the edge all of it
// would be the sky's colour.
bool ShowsTheGround(const QImage& picture) { return SkyShareBelowTheHorizon(picture) < 0.6; }

// Driven straight at the terrain's edge and on against it, the vehicle stops
// at the edge as at a wall, and the view behind it still shows the ground:
// a vehicle let past the edge drives on over ground that is never drawn,
// and the view turns to the sky's colour.
TEST(DrivingJourney, aVehicleDrivenAtTheTerrainsEdgeStopsThereWithTheGroundStillInView)
{
    JourneyProgram program;
    ASSERT_NO_FATAL_FAILURE(StartOnALevelStripFacingTheSouthEdge(program));
    ASSERT_TRUE(StartCourse(program)) << program.Failure();
    program.Key("d");
    ASSERT_TRUE(WaitUntilTheViewSettles(program)) << "the view never held still";
    ASSERT_LT(SkyShareBelowTheHorizon(program.Screenshot(ViewArea(program))), 0.2) << "no ground at the start";
    // Held until the vehicle stands pressed against the edge, or until the
    // ground has gone from the view.
    HoldUntilTheViewStopsChanging(program, "KP_8", [](const QImage& now) { return !ShowsTheGround(now); });
    BrakeToAStop(program);
    const QImage after = program.Screenshot(ViewArea(program));
    const std::string picture = testsupport::PictureFile("at-the-terrain-edge.png");
    after.save(QString::fromStdString(picture));
    EXPECT_TRUE(ShowsTheGround(after)) << "the sky fills " << SkyShareBelowTheHorizon(after) * 100
                                       << " % of the view's lower half, kept in " << picture;
}

TEST(DrivingJourney, theMainViewKeepsItsKeysWhileTheMudDialogIsOpenAndHasTheFocus)
{
    JourneyProgram program;
    ASSERT_TRUE(StartCourse(program)) << program.Failure();
    ASSERT_TRUE(WaitUntilTheViewSettles(program)) << "the view never held still";
    program.Key("o");
    const unsigned long dialog = program.WaitForWindow("Mud Shader Dialog");
    ASSERT_NE(0u, dialog) << "the mud dialog did not open";
    const std::optional<JourneyRect> box = program.SettledWindowRect(dialog);
    ASSERT_TRUE(box);
    // Its lower half is the reload button: a click gives the dialog the focus.
    program.Click(box->CentreX(), box->y + box->height * 3 / 4);
    program.WaitForFrames(2, 1s);
    EXPECT_EQ(std::string::npos, program.Log().find("Failed to reload the mud texture")) << program.Log();

    const QImage atStart = program.Screenshot(ViewArea(program));
    EXPECT_TRUE(AccelerateUntilTheViewChanges(program)) << "numpad 8 did not drive while the dialog had the focus";
    // An accelerator of the main view: Drive mode puts the vehicle back.
    program.Key("d");
    ASSERT_TRUE(WaitUntilTheViewSettles(program));
    EXPECT_LT(ChangedShare(atStart, program.Screenshot(ViewArea(program))), 0.05)
        << "D did not put the vehicle back at the start while the dialog had the focus";
}

// True when holding the accelerator moves the view; brakes again until the
// vehicle stands still.
bool KeypadDrives(JourneyProgram& program)
{
    // Held until the view shows the drive: a loaded machine's slow frames
    // take longer to cover the same ground.
    const bool moved = AccelerateUntilTheViewChanges(program);
    return BrakeToAStop(program) && moved;
}

// The chase camera keeps the player's vehicle in the middle of the window,
// a little above its centre: a click there opens its mesh properties.
// Waypoints are left out of editing beforehand, as the "Edit options"
// dialog leaves them, so that nothing but the vehicle can answer the click.
void LeaveWaypointsOutOfEditing(const JourneyProgram& program)
{
    constexpr unsigned kAllButWaypoints = 0xFFFFFFFFu & ~0x200u;
    std::ofstream(program.ConfigFile("registry.txt"))
        << "[Software\\\\Fenzik\\\\Brelmora\\\\Edit options]\ndword\tFlags\t" << kAllButWaypoints << "\n";
}

unsigned long OpenTheVehiclesMeshProperties(JourneyProgram& program)
{
    const JourneyRect window = program.WindowRect(RaceWindow(program)).value_or(JourneyRect{});
    program.Click(window.CentreX(), window.y + window.height * 48 / 100);
    return program.WaitForWindow("^Mesh properties$");
}

// Points in the mesh properties window, from its top-left corner: the
// Position tab, and on that page the "Driving Dynamics..." button.
constexpr int kPositionTabX = 140, kPositionTabY = 24;
// The button stands at the page's left at its text's width.
constexpr int kDrivingDynamicsButtonX = 60, kDrivingDynamicsButtonY = 351;

// The editor's first page: a trackbar in its left column (Tire traction).
constexpr int kTrackbarX = 212, kTrackbarY = 295;

// What of the speedometer and the standings the window's frame covers, said
// for a failure; empty when it covers neither. The demo course's map is 501
// pixels square.
std::string ReadoutsCovered(const JourneyProgram& program, unsigned long window)
{
    const JourneyRect main = program.WindowRect(RaceWindow(program)).value_or(JourneyRect{});
    const JourneyRect frame = program.FrameRect(window).value_or(JourneyRect{});
    const QRect box(frame.x, frame.y, frame.width, frame.height);
    const auto [speedometer, standings] =
        testsupport::RacingReadouts(QRect(main.x, main.y, main.width, main.height), 501);
    std::string covered;
    if (box.intersects(speedometer))
        covered += " the speedometer";
    if (box.intersects(standings))
        covered += " the standings";
    return covered;
}

// The driving-dynamics editor is there to tune the vehicle while driving
// it: the keypad drives whichever of the two dialogs has the keyboard, the
// mesh properties, which the editor disables while it is open, too.
TEST(DrivingJourney, theKeypadDrivesWhileTheDrivingDynamicsEditorOrItsMeshPropertiesHaveTheKeyboard)
{
    JourneyProgram program;
    LeaveWaypointsOutOfEditing(program);
    ASSERT_TRUE(StartCourse(program)) << program.Failure();
    ASSERT_TRUE(WaitUntilTheViewSettles(program)) << "the view never held still";
    const unsigned long properties = OpenTheVehiclesMeshProperties(program);
    ASSERT_NE(0u, properties) << "a click on the vehicle opened no mesh properties";
    const JourneyRect box = program.SettledWindowRect(properties).value_or(JourneyRect{});
    EXPECT_EQ("", ReadoutsCovered(program, properties)) << "the mesh properties open over the read-outs";
    // A loaded machine may show the Position page after the button's click
    // came: the page is asked for again until the editor opens.
    unsigned long editor = 0;
    for (int attempt = 0; attempt < 3 && !editor; ++attempt) {
        program.Click(box.x + kPositionTabX, box.y + kPositionTabY);
        program.WaitForFrames(2, 1s);
        program.Click(box.x + kDrivingDynamicsButtonX, box.y + kDrivingDynamicsButtonY);
        editor = program.WaitForWindow("^Driving Dynamics$", 15s);
    }
    ASSERT_NE(0u, editor) << "the Driving Dynamics button opened no editor";
    // The editor opens with the keyboard; on a busy machine it may take it
    // a while after it shows, and would take it back from the properties.
    ASSERT_TRUE(program.WaitUntilActive(editor, testsupport::kJourneyPatience))
        << "the Driving Dynamics editor opened without the keyboard";
    program.SettledWindowRect(editor);
    EXPECT_EQ("", ReadoutsCovered(program, editor)) << "the Driving Dynamics editor opens over the read-outs";

    ASSERT_TRUE(program.Focus(properties));
    EXPECT_TRUE(KeypadDrives(program)) << "the keypad did not drive while the disabled mesh properties had the keyboard";
    // Escape closes neither the disabled window nor the program.
    program.Key("Escape");
    program.WaitForFrames(2, 1s);
    EXPECT_NE(0u, program.WaitForWindow("^Mesh properties$", 1s)) << "Escape closed the disabled mesh properties";
    ASSERT_TRUE(program.IsRunning()) << "Escape in the disabled mesh properties ended the program";

    // A trackbar of the editor clicked: it has the keyboard now.
    const JourneyRect page = program.SettledWindowRect(editor).value_or(JourneyRect{});
    program.Click(page.x + kTrackbarX, page.y + kTrackbarY);
    EXPECT_TRUE(program.WaitUntilActive(editor)) << "the click on the trackbar left the editor without the keyboard";
    EXPECT_TRUE(KeypadDrives(program)) << "the keypad did not drive while the editor had the keyboard";
}

// The vehicle on the start pad stands beyond the start gate's opening: a
// click on it picks it, not the gate around it, and opens its mesh
// properties.
TEST(DrivingJourney, aClickOnTheVehicleOnTheStartPadOpensItsMeshProperties)
{
    JourneyProgram program;
    ASSERT_TRUE(StartCourse(program)) << program.Failure();
    program.Key("d");
    ASSERT_TRUE(WaitUntilTheViewSettles(program)) << "the view never held still";
    const JourneyRect view = ViewArea(program);
    const QImage still = program.WaitForPicture(view, [](const QImage& now) { return racejourney::FindVehicle(now).has_value(); });
    const std::optional<QPoint> vehicle = racejourney::FindVehicle(still);
    const QString picture = QString::fromStdString(testsupport::PictureFile("vehicle-pick.png"));
    if (!vehicle)
        still.save(picture);
    ASSERT_TRUE(vehicle) << "no vehicle in the view";

    program.Click(view.x + vehicle->x(), view.y + vehicle->y());
    const unsigned long opened = program.WaitForWindow("^(Mesh|Mission) properties$");
    const bool mesh = opened && !program.FindWindows("^Mesh properties$").empty();
    if (!mesh)
        still.save(picture);
    EXPECT_NE(0u, opened) << "the click opened nothing";
    EXPECT_TRUE(mesh) << "the click on the vehicle opened something else, the start gate's mission properties?";
}

} // namespace
