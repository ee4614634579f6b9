// Two real programs race each other over the loopback, each on a host of
// its own: A starts a server from the Networking dialog, B joins it by A's
// address, both maps show both vehicles, B's vehicle moves on A's map when
// B drives, each player has one colour on both screens, the standings
// agree, and when B quits A races on alone. With no
// name server within reach, B says it is joining at once, answers keys while
// A keeps it waiting, and joins as soon as A answers; when A ends the
// server, B's Course Editor comes back under B's console.
#include "support/JourneyNetwork.h"
#include "support/ToolWindows.h"

#include <QRect>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <sstream>

namespace vehicletest {
namespace {

using namespace std::chrono_literals;
using testsupport::JourneyProgram;
using testsupport::JourneyRect;

constexpr const char* kScenario = "plemwick.scn";
constexpr const char* kMainWindow = "^Plemwick";
// Names of clearly different lengths: a standings row tells them apart by
// its width alone.
constexpr const char* kNameA = "alder";
constexpr const char* kNameB = "birchwood-hollow-lane";

// The map overlay fills the top-right quarter of the main window's width,
// 10 pixels in; it is square for the demo's map. The standings stand
// under it, 20 pixels a row.
constexpr int kMapMargin = 10;
constexpr int kStandingsRow = 20;
constexpr int kRowEdge = 3;

enum class Hue { kYellow, kMagenta };

// The map markers and the standings use one hue per player number, which
// the server gives out: yellow for 0, its own player, and magenta for 1, the
// first to join; so on both screens A is yellow and B magenta.
// The markers are drawn half transparent over the map; the standings more
// opaque over the scene, where the olive vehicles must not pass for yellow.
struct HueLevels {
    int bright;  // the two channels of the hue are above this
    int dark;    // and the third below this
};
constexpr HueLevels kMarker = {150, 90};
constexpr HueLevels kText = {180, 100};

bool IsHue(QRgb c, Hue hue, HueLevels levels)
{
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    const int second = hue == Hue::kYellow ? g : b;
    const int third = hue == Hue::kYellow ? b : g;
    return r > levels.bright && second > levels.bright && third < levels.dark && std::abs(r - second) < 50;
}

class Screen {
public:
    Screen(const QImage& image, const QRect& window) : m_image(image)
    {
        const int width = window.width() / 4;
        m_map = QRect(window.right() - kMapMargin - width, window.top() + kMapMargin, width, width);
    }

    // The centre of the marker of that hue on the map, when one is drawn.
    std::optional<QPointF> Marker(Hue hue) const { return Centre(m_map, hue); }

    // The width of the standings row (0 for the leader) in that hue, or in
    // either; 0 when the row has none.
    int RowWidth(int nRow, std::optional<Hue> hue = std::nullopt) const
    {
        // The row's middle only: a glyph's lowest pixel (the parenthesis
        // of "(1)") reaches a pixel into the next row, and whether it reads
        // as the hue there depends on the scene behind it.
        const QRect row(m_map.left() - m_map.width() / 2, m_map.bottom() + 1 + nRow * kStandingsRow + kRowEdge,
                        m_map.width() * 2, kStandingsRow - 2 * kRowEdge);
        int left = row.right(), right = row.left() - 1;
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = std::max(row.left(), 0); x <= row.right() && x < m_image.width(); ++x)
                if ((hue != Hue::kMagenta && IsHue(m_image.pixel(x, y), Hue::kYellow, kText))
                    || (hue != Hue::kYellow && IsHue(m_image.pixel(x, y), Hue::kMagenta, kText)))
                    left = std::min(left, x), right = std::max(right, x);
        return std::max(0, right - left + 1);
    }

private:
    std::optional<QPointF> Centre(const QRect& area, Hue hue) const
    {
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (IsHue(m_image.pixel(x, y), hue, kMarker))
                    sx += x, sy += y, ++n;
        if (n < 5)
            return std::nullopt;
        return QPointF(sx / n, sy / n);
    }

    QImage m_image;
    QRect m_map;
};

double Distance(const QPointF& a, const QPointF& b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

// How many log lines contain the text.
int CountLog(const JourneyProgram& p, const std::string& text)
{
    std::istringstream lines(p.Log());
    int n = 0;
    for (std::string line; std::getline(lines, line);)
        n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

QRect ToQRect(const std::optional<JourneyRect>& r) { return r ? QRect(r->x, r->y, r->width, r->height) : QRect(); }

void Click(JourneyProgram& p, const QPoint& at) { p.Click(at.x(), at.y()); }

class NetworkRaceJourney : public testing::Test {
protected:
    // The main window of the program, focused, so keys go to it.
    static unsigned long FocusMain(JourneyProgram& p)
    {
        const unsigned long main = p.WaitForWindow(kMainWindow);
        p.Focus(main);
        return main;
    }

    static Screen Look(JourneyProgram& p)
    {
        return Screen(p.Screenshot(), ToQRect(p.WindowRect(p.WaitForWindow(kMainWindow))));
    }

    // Opens the Networking dialog (Ctrl+N); its place on the screen.
    static QRect OpenNetworking(JourneyProgram& p)
    {
        FocusMain(p);
        p.Key("ctrl+n");
        // Measured once it stands still: the window manager places it after
        // it shows, which a busy machine does late.
        const unsigned long dialog = p.WaitForWindow("^Networking$");
        return dialog ? ToQRect(p.SettledWindowRect(dialog)) : QRect();
    }

    static void StartBoth(JourneyProgram& a, JourneyProgram& b)
    {
        ASSERT_TRUE(a.Launch(kScenario)) << a.Failure();
        ASSERT_TRUE(b.Launch(kScenario)) << b.Failure();
        ASSERT_TRUE(a.WaitUntilStarted()) << a.Failure();
        ASSERT_TRUE(b.WaitUntilStarted()) << b.Failure();
    }

    // The host starts a server: the dialog opens on "Start server:".
    static void StartServer(JourneyProgram& p, const testsupport::JourneyHost& host)
    {
        const QRect dialog = OpenNetworking(p);
        ASSERT_FALSE(dialog.isEmpty());
        Click(p, OkButton(dialog));
        ASSERT_TRUE(p.WaitForLog("Server started on " + host.strName + " (" + host.strAddress + ")")) << p.Log();
    }

    // Chooses "Connect to server:" and types the address, not yet OK.
    static void TypeServerAddress(JourneyProgram& p, const std::string& address, QRect* pDialog)
    {
        *pDialog = OpenNetworking(p);
        ASSERT_FALSE(pDialog->isEmpty());
        Click(p, ConnectChoice(*pDialog));
        Click(p, HostBox(*pDialog));
        p.Focus(p.WaitForWindow("^Networking$"));
        p.Type(address);
    }

    // Quits as the user does, with the Exit key (Escape) in the focused
    // main window; the exit code, or -1 when the program did not end.
    static int Quit(JourneyProgram& p)
    {
        p.Key("Escape");
        return p.WaitForExit().value_or(-1);
    }

    // The dialog's controls, by their place in its layout: the radio
    // buttons and the host box from its left edge, OK from its bottom
    // right (the buttons sit right-aligned).
    static QPoint ConnectChoice(const QRect& d) { return d.topLeft() + QPoint(18, 101); }
    static QPoint HostBox(const QRect& d) { return d.topLeft() + QPoint(100, 128); }
    static QPoint OkButton(const QRect& d) { return d.bottomRight() - QPoint(138, 23); }
    // The status line between the host box and the buttons.
    static QRect StatusLine(const QRect& d)
    {
        const int top = HostBox(d).y() + 16, bottom = OkButton(d).y() - 14;
        return QRect(d.left() + 8, top, d.width() - 16, bottom - top);
    }
};

// How many pixels of the area differ clearly between two pictures of it.
int ChangedPixels(const QImage& before, const QImage& after)
{
    int n = 0;
    for (int y = 0; y < std::min(before.height(), after.height()); ++y)
        for (int x = 0; x < std::min(before.width(), after.width()); ++x) {
            const QRgb a = before.pixel(x, y), b = after.pixel(x, y);
            n += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 120;
        }
    return n;
}

testsupport::JourneyRect ToJourneyRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

} // namespace

TEST_F(NetworkRaceJourney, aServerAndAClientRaceEachOtherAndTheServerRacesOnWhenTheClientQuits)
{
    const testsupport::JourneyRace race({kNameA, kNameB});
    const std::vector<testsupport::JourneyHost>& hosts = race.Hosts();
    JourneyProgram a(race.HostOptions(0));
    JourneyProgram b(race.HostOptions(1));
    ASSERT_NO_FATAL_FAILURE(StartBoth(a, b));
    // The driving keys are the number pad's: both players have Num Lock on.
    for (JourneyProgram* p : {&a, &b}) {
        FocusMain(*p);
        p->Key("Num_Lock");
    }

    ASSERT_NO_FATAL_FAILURE(StartServer(a, hosts[0]));

    // B connects to A's address.
    QRect clientDialog;
    ASSERT_NO_FATAL_FAILURE(TypeServerAddress(b, hosts[0].strAddress, &clientDialog));
    Click(b, OkButton(clientDialog));
    ASSERT_TRUE(b.WaitForLog("Output socket created for " + hosts[0].strAddress)) << b.Log();
    ASSERT_TRUE(a.WaitForLog(std::string(kNameB) + " entered the game")) << a.Log();
    ASSERT_TRUE(b.WaitForLog(std::string(kNameA) + " entered the game")) << b.Log();
    EXPECT_TRUE(b.WaitForLog("Input socket listening on " + hosts[1].strAddress));

    // Both maps show both vehicles, once the first positions have crossed.
    Screen joinedA = Look(a), joinedB = Look(b);
    testsupport::WaitUntil([&] {
        joinedA = Look(a);
        joinedB = Look(b);
        return joinedA.Marker(Hue::kYellow) && joinedA.Marker(Hue::kMagenta) && joinedB.Marker(Hue::kYellow)
               && joinedB.Marker(Hue::kMagenta);
    });
    for (Hue hue : {Hue::kYellow, Hue::kMagenta}) {
        EXPECT_TRUE(joinedA.Marker(hue).has_value()) << "A's map, hue " << int(hue);
        EXPECT_TRUE(joinedB.Marker(hue).has_value()) << "B's map, hue " << int(hue);
    }
    const std::optional<QPointF> parkedB = joinedA.Marker(Hue::kMagenta);
    const std::optional<QPointF> parkedBOnB = joinedB.Marker(Hue::kMagenta);
    ASSERT_TRUE(parkedB.has_value());
    ASSERT_TRUE(parkedBOnB.has_value());

    // B drives until its vehicle has moved well on both maps, or has moved
    // and five seconds of driving have passed. Watched while it drives, as a
    // vehicle may end against a gate post. The magenta arrow is B's on both
    // screens: B's own screen does not number its own vehicle first.
    FocusMain(b);
    double farthest = 0, farthestOnB = 0;
    const auto driveStart = std::chrono::steady_clock::now();
    const long framesAtStart = b.FramesShown();
    b.HoldKeyUntil("KP_8", [&] {
        if (const std::optional<QPointF> at = Look(a).Marker(Hue::kMagenta))
            farthest = std::max(farthest, Distance(*parkedB, *at));
        if (const std::optional<QPointF> at = Look(b).Marker(Hue::kMagenta))
            farthestOnB = std::max(farthestOnB, Distance(*parkedBOnB, *at));
        const double least = std::min(farthest, farthestOnB);
        const bool drove = std::chrono::steady_clock::now() > driveStart + 5s && b.FramesShown() > framesAtStart + 10;
        return least > 6.0 || (drove && least > 4.0);
    });
    EXPECT_GT(farthest, 4.0) << "B's vehicle did not move on A's map";
    EXPECT_GT(farthestOnB, 4.0) << "B's vehicle is not magenta on B's map as it is on A's";

    // The standings agree, once they have crossed: each row holds the same
    // name in the same hue on both screens.
    Screen drivenA = Look(a), drivenB = Look(b);
    const auto agree = [&](int row, Hue hue) {
        return std::abs(drivenA.RowWidth(row, hue) - drivenB.RowWidth(row, hue)) <= 3;
    };
    testsupport::WaitUntil([&] {
        drivenA = Look(a);
        drivenB = Look(b);
        for (int row = 0; row < 2; ++row)
            if (drivenA.RowWidth(row) == 0 || !agree(row, Hue::kYellow) || !agree(row, Hue::kMagenta))
                return false;
        return true;
    });
    for (int row = 0; row < 2; ++row) {
        EXPECT_GT(drivenA.RowWidth(row), 0) << row;
        for (Hue hue : {Hue::kYellow, Hue::kMagenta})
            EXPECT_NEAR(drivenA.RowWidth(row, hue), drivenB.RowWidth(row, hue), 3) << row << ", hue " << int(hue);
    }
    EXPECT_GT(std::abs(drivenA.RowWidth(0) - drivenA.RowWidth(1)), 40) << "two names, two rows";

    // B quits; A races on alone: its own vehicle on the map, B's gone, no
    // standings for one player.
    FocusMain(b);
    EXPECT_EQ(0, Quit(b));
    ASSERT_TRUE(a.WaitForLog(std::string(kNameB) + " is leaving the game")) << a.Log();
    Screen aloneA = Look(a);
    testsupport::WaitUntil([&] {
        aloneA = Look(a);
        return !aloneA.Marker(Hue::kMagenta) && aloneA.RowWidth(0) == 0;
    });
    EXPECT_TRUE(aloneA.Marker(Hue::kYellow).has_value());
    EXPECT_FALSE(aloneA.Marker(Hue::kMagenta).has_value());
    EXPECT_EQ(0, aloneA.RowWidth(0));
    EXPECT_TRUE(a.IsRunning());
    EXPECT_EQ(0, CountLog(a, "which has not joined")) << "B left before it fell silent";
}

// Each host's resolver asks a name server that never answers before its
// hosts file, as on a machine whose name server cannot be reached; A is held
// still after its start, so B's join waits on it.
TEST_F(NetworkRaceJourney, withNoNameServerAJoinSaysSoAtOnceAnswersKeysWhileItWaitsAndFollowsTheAnswer)
{
    const testsupport::JourneyRace race({kNameA, kNameB}, testsupport::JourneyRace::NameServer::kUnreachable);
    ASSERT_TRUE(race.IsReady()) << "no silent name server";
    const std::vector<testsupport::JourneyHost>& hosts = race.Hosts();
    JourneyProgram a(race.HostOptions(0));
    JourneyProgram b(race.HostOptions(1));
    ASSERT_NO_FATAL_FAILURE(StartBoth(a, b));

    ASSERT_NO_FATAL_FAILURE(StartServer(a, hosts[0]));
    a.Hold(true);

    QRect clientDialog;
    ASSERT_NO_FATAL_FAILURE(TypeServerAddress(b, hosts[0].strAddress, &clientDialog));
    const testsupport::JourneyRect status = ToJourneyRect(StatusLine(clientDialog));
    const QImage quiet = b.Screenshot(status);
    Click(b, OkButton(clientDialog));
    // The resolver waits on the silent name server for longer than any of
    // these waits: what shows in them did not wait for it.
    const QImage joining = b.WaitForPicture(status, [&](const QImage& now) { return ChangedPixels(quiet, now) > 20; });
    EXPECT_GT(ChangedPixels(quiet, joining), 20) << "nothing said it was joining before the server answered";

    // A key while it waits: the console opens.
    FocusMain(b);
    b.Key("grave");
    EXPECT_NE(0u, b.WaitForWindow("^Brelmora console$")) << "the grave accent went unanswered while joining";
    EXPECT_FALSE(b.FindWindows("^Networking$").empty()) << "the join ended before the server answered\n" << b.Log();

    a.Hold(false);
    ASSERT_TRUE(a.WaitForLog(std::string(kNameB) + " entered the game")) << a.Log();
    EXPECT_TRUE(b.WaitForLog(std::string(kNameA) + " entered the game")) << b.Log();
    EXPECT_TRUE(b.WaitUntilNoWindow("^Networking$")) << "the Networking dialog stayed after the join";

    // A ends the server: B's Course Editor comes back, under B's console,
    // which it would otherwise hide.
    const unsigned long console = b.WaitForWindow("^Brelmora console$");
    FocusMain(a);
    a.Key("ctrl+n");
    ASSERT_NE(0u, a.WaitForOpenedWindow("^Network server dialog$")) << a.Log();
    a.Key("Return");  // OK, on "Shutdown the server"
    ASSERT_TRUE(b.WaitForLog("Client shutting down")) << b.Log();
    const unsigned long editor = b.WaitForWindow(testsupport::kPlannerWindowTitles);
    ASSERT_NE(0u, editor) << "B's Course Editor did not come back\n" << b.Log();
    b.WaitForFrames(2);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return testsupport::IsStackedAbove(b, console, editor); }))
        << "the Course Editor came back over the console";

    // With the console open, Escape closes it; the next one ends the program.
    FocusMain(b);
    b.Key("Escape");
    EXPECT_TRUE(b.WaitUntilNoWindow("^Brelmora console$"));
    EXPECT_EQ(0, Quit(b));
}

// Machines named beyond ASCII, as their users named them: each player is
// known by the machine's name, as written, in both consoles; a letter the
// program's code page lacks is written as its code point, never dropped.
TEST_F(NetworkRaceJourney, playersOnMachinesNamedBeyondAsciiAreKnownByTheirNamesAsWritten)
{
    const testsupport::JourneyRace race({"J\xC3\xBCrgen", "\xE4\xBA\x94"});
    const std::vector<testsupport::JourneyHost>& hosts = race.Hosts();
    JourneyProgram a(race.HostOptions(0));
    JourneyProgram b(race.HostOptions(1));
    ASSERT_NO_FATAL_FAILURE(StartBoth(a, b));
    ASSERT_NO_FATAL_FAILURE(StartServer(a, hosts[0]));

    QRect clientDialog;
    ASSERT_NO_FATAL_FAILURE(TypeServerAddress(b, hosts[0].strAddress, &clientDialog));
    Click(b, OkButton(clientDialog));
    EXPECT_TRUE(a.WaitForLog("<U+4E94> entered the game")) << a.Log();
    EXPECT_TRUE(b.WaitForLog("J\xC3\xBCrgen entered the game")) << b.Log();
    FocusMain(b);
    EXPECT_EQ(0, Quit(b));
    EXPECT_TRUE(a.WaitForLog("<U+4E94> is leaving the game")) << a.Log();
}

} // namespace vehicletest
