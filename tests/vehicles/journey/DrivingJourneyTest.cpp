// Driving the demo course as a player does: the race demo started, keys held
// and dialogs opened with real X events, and the outcome read from the
// screen (a chase camera that stays put means a vehicle that stays put).
#include "vehicles/journey/RaceJourney.h"
#include "support/Journey.h"
#include "support/KeptPictures.h"

#include <gtest/gtest.h>

#include <QColor>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;
using namespace std::chrono_literals;

constexpr const char* kCourse = "plemwick.scn";

// The share of pixels, on a coarse grid, whose colour moved by more than a
// little between the two pictures.
double ChangedShare(const QImage& a, const QImage& b)
{
    int changed = 0, all = 0;
    for (int y = 0; y < a.height() && y < b.height(); y += 4)
        for (int x = 0; x < a.width() && x < b.width(); x += 4) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            changed += d > 24 ? 1 : 0;
            ++all;
        }
    return all ? double(changed) / all : 0.0;
}

// The race's main window: the course editor opens beside it, sometimes
// first, so it is found by its title.
unsigned long RaceWindow(const JourneyProgram& program)
{
    return program.WaitForWindow("^Plemwick");
}

// Starts the course demo with its main window holding the keyboard.
bool StartCourse(JourneyProgram& program)
{
    if (!program.Start(kCourse) || !RaceWindow(program))
        return false;
    program.Focus(RaceWindow(program));
    return true;
}

// The 3-D view above and left of the speedometer and the dialogs that open
// in the window's bottom-right corner.
JourneyRect ViewArea(const JourneyProgram& program)
{
    const JourneyRect window = program.WindowRect(RaceWindow(program)).value_or(JourneyRect{});
    return JourneyRect{window.x, window.y, window.width * 3 / 4, window.height * 3 / 4};
}

// A key held for a span of the program's clock: the drive covers the
// ground of that span whatever the frame rate, and the key is held over
// enough frames for the program to see it held however slowly it draws.
constexpr long kFramesHeld = 6;

void HoldKey(JourneyProgram& program, const std::string& key, std::chrono::milliseconds time)
{
    program.HoldKeyForFrames(key, kFramesHeld, time);
}

// Distinct colours on a coarse grid: a scene, not a window still blank.
bool ShowsAScene(const QImage& picture)
{
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 16)
        for (int x = 0; x < picture.width(); x += 16)
            colours.insert(picture.pixel(x, y) & 0xF0F0F0);
    return colours.size() > 8;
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
// camera has come as near, or swung as far, as it goes. Checked once a
// second, so a slow machine's frames only make it wait longer.
bool HoldUntilTheViewStopsChanging(JourneyProgram& program, const std::string& keys)
{
    const bool shifted = keys.rfind("shift+", 0) == 0;
    const std::string key = shifted ? keys.substr(6) : keys;
    if (shifted)
        program.KeyDown("shift");
    program.KeyDown(key);
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    QImage before = program.Screenshot(ViewArea(program));
    bool moved = false, stopped = false;
    while (!stopped && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1s);
        QImage now = program.Screenshot(ViewArea(program));
        const double change = ChangedShare(before, now);
        moved = moved || change > 0.03;
        stopped = moved && change < 0.01;
        before = std::move(now);
    }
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
        const std::string picture = (folder ? std::string(folder) : std::filesystem::current_path().string()) +
                                    "/chase-camera-near-" + std::to_string(keys.size()) + ".png";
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

TEST(DrivingJourney, theMainViewKeepsItsKeysWhileTheMudDialogIsOpenAndHasTheFocus)
{
    JourneyProgram program;
    ASSERT_TRUE(StartCourse(program)) << program.Failure();
    ASSERT_TRUE(WaitUntilTheViewSettles(program)) << "the view never held still";
    program.Key("o");
    const unsigned long dialog = program.WaitForWindow("Mud Shader Dialog");
    ASSERT_NE(0u, dialog) << "the mud dialog did not open";
    const std::optional<JourneyRect> box = program.WindowRect(dialog);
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
constexpr int kDrivingDynamicsButtonY = 351;

// The editor's first page: a trackbar in its left column (Tire traction).
constexpr int kTrackbarX = 212, kTrackbarY = 295;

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
    // A loaded machine may show the Position page after the button's click
    // came: the page is asked for again until the editor opens.
    unsigned long editor = 0;
    for (int attempt = 0; attempt < 3 && !editor; ++attempt) {
        program.Click(box.x + kPositionTabX, box.y + kPositionTabY);
        program.WaitForFrames(2, 1s);
        program.Click(box.CentreX(), box.y + kDrivingDynamicsButtonY);
        editor = program.WaitForWindow("^Driving Dynamics$", 15s);
    }
    ASSERT_NE(0u, editor) << "the Driving Dynamics button opened no editor";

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

// The demo truck's olive drab: yellower than the grass and the hills, not
// red like the gates, brighter than the shaded ground.
bool IsPaint(QRgb p)
{
    const QColor c(p);
    return c.hsvHue() >= 58 && c.hsvHue() <= 82 && c.hsvSaturation() > 80 && c.value() > 50;
}

// The middle of the paint in the view's middle half, where the chase camera
// keeps the vehicle; nothing when too little of it shows.
std::optional<QPoint> FindVehicle(const QImage& view)
{
    long sx = 0, sy = 0, n = 0;
    for (int y = view.height() / 4; y < view.height() * 3 / 4; y += 2)
        for (int x = view.width() / 4; x < view.width() * 3 / 4; x += 2)
            if (IsPaint(view.pixel(x, y)))
                sx += x, sy += y, ++n;
    if (n < 20)
        return std::nullopt;
    return QPoint(int(sx / n), int(sy / n));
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
    const QImage still = program.WaitForPicture(view, [](const QImage& now) { return FindVehicle(now).has_value(); });
    const std::optional<QPoint> vehicle = FindVehicle(still);
    if (!vehicle)
        still.save("/tmp/brelmora_vehicle_pick.png");
    ASSERT_TRUE(vehicle) << "no vehicle in the view (picture at /tmp/brelmora_vehicle_pick.png)";

    program.Click(view.x + vehicle->x(), view.y + vehicle->y());
    const unsigned long opened = program.WaitForWindow("^(Mesh|Mission) properties$", 20s);
    const bool mesh = opened && !program.FindWindows("^Mesh properties$").empty();
    if (!mesh)
        still.save("/tmp/brelmora_vehicle_pick.png");
    EXPECT_NE(0u, opened) << "the click opened nothing";
    EXPECT_TRUE(mesh) << "the click on the vehicle opened something else, the start gate's mission properties?"
                      << " (picture at /tmp/brelmora_vehicle_pick.png)";
}

} // namespace
