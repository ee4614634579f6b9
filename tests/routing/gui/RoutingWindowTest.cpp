// The convoy routing window on the offscreen platform: its view, clicks
// that chain a route over the crossings, the red and yellow dashes, the
// launch of a convoy on the drawn route (or a script event), and the
// follower list with "Scrub" and "Set path".
#include "routing/ConvoyWindowFixture.h"

#include "app/controls/InfoWindow.h"
#include "app/script/ScriptEvent.h"
#include "app/services/AppMessages.h"
#include "routing/ConvoyVehicle.h"
#include "routing/DijkstraNetwork.h"
#include "support/OnScreen.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QPainter>

namespace {

using namespace routingtest;

// The two dash colours; the ring round a highlighted crossing is checked against the same red.
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);

// The helpers work on the one current routing window, fetched anew through Get() at each call,
// because several tests close and reopen it.
class RoutingWindowTest : public ConvoyWindowTest {
protected:
    // A 3 x 3 grid of crossings 10 apart, and the window on it.
    CRoutingWindow* OpenOnGrid()
    {
        // The clicks below rely on the crossings lying at 10, 20 and 30 on both axes.
        std::vector<CStreet*> alongX;
        MakeGrid(3, &alongX);
        OpenRoutingWindow(MainHwnd(), alongX[0]);
        return Window();
    }
    static CRoutingWindow* Window() { return CRoutingWindow::Get(); }
    // The map as shown; painting stores where the crossings are.
    static QImage Map() { return Window()->GetMap()->grab().toImage(); }
    static POINT PixelOf(float x, float y)
    {
        // Scale is world units per pixel, so a point's offset from the view's top left corner is
        // divided by it. At scale 0.5 a point 10 units right of the left edge falls on pixel 20.
        // The cast drops the fraction.
        const FRECT& v = Window()->GetView();
        const float s = Window()->GetScale();
        return POINT{LONG((x - v.left) / s), LONG((y - v.top) / s)};
    }
    static void ClickAt(float x, float y)
    {
        // The map is painted first because the click is matched against the crossing positions
        // stored by painting; without it a click just after opening or clearing could meet stale
        // ones.
        Map();
        const POINT p = PixelOf(x, y);
        Click(Window()->GetMap(), QPoint(int(p.x), int(p.y)));
    }
    static bool Enabled(int id) { return Window()->GetButton(id)->isEnabled(); }
    static void Press(int id) { Window()->GetButton(id)->click(); }
    static QStringList Items(QComboBox* list)
    {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        return items;
    }
    // A manifest of one convoy truck.
    CConvoyManifest* Trucks()
    {
        // The speed of 2 and the single member come back in the launch test as the follower's base
        // speed and its one vehicle.
        auto* manifest = new CConvoyManifest("Trucks", 2.0f);
        CONVOYMEMBER member;
        member.pProperties = TruckRecord();
        manifest->AddMember(member);
        CConvoyManifest::SetCurrent(manifest);
        return manifest;
    }
};

TEST_F(RoutingWindowTest, theViewShowsTheWholeNetworkWithAMarginAtOneScale)
{
    // The larger of width/400 and height/300 sets the one scale, and the other axis gets the spare
    // room. Wide: 220/400 = 0.55 beats 22/300, so the view is 300 * 0.55 = 165 high, 82.5 each
    // side of the centre. Tall: 220/300 beats 22/400, so half the width is 200 * 220/300, about
    // 146.7.
    struct Case {
        const char* shape;
        std::vector<std::array<float, 4>> streets;
        float scale;
        FRECT view;
    } cases[] = {
        // Bounds (0, 5)-(200, 25): widened 220 x 22, wider than 400 x 300.
        {"wide", {{0, 10, 200, 10}, {0, 20, 200, 20}, {50, 5, 50, 25}, {150, 5, 150, 25}}, 0.55f,
         FRECT{100 - 110, 15 - 82.5f, 100 + 110, 15 + 82.5f}},
        // Bounds (5, 0)-(25, 200): widened 22 x 220, taller than the client.
        {"tall", {{10, 0, 10, 200}, {20, 0, 20, 200}, {5, 50, 25, 50}, {5, 150, 25, 150}}, 220.0f / 300,
         FRECT{15 - 200 * 220.0f / 300 / 1, 100 - 110, 15 + 200 * 220.0f / 300, 100 + 110}},
    };
    for (const Case& c : cases) {
        std::vector<CStreet*> streets;
        for (const auto& s : c.streets)
            streets.push_back(MakeStreet(s[0], s[1], s[2], s[3]));
        OpenRoutingWindow(MainHwnd(), streets[0]);
        ASSERT_TRUE(IsRoutingWindowOpen());
        // The client size is passed in directly, so the expected numbers don't depend on the size
        // the window really opened at.
        Window()->ComputeView(400, 300);
        EXPECT_NEAR(c.scale, Window()->GetScale(), 1e-4f) << c.shape;
        const FRECT& v = Window()->GetView();
        EXPECT_NEAR(c.view.left, v.left, 1e-3f) << c.shape;
        EXPECT_NEAR(c.view.top, v.top, 1e-3f) << c.shape;
        EXPECT_NEAR(c.view.right, v.right, 1e-3f) << c.shape;
        EXPECT_NEAR(c.view.bottom, v.bottom, 1e-3f) << c.shape;
        CloseRoutingWindow();
        // The two shapes overlap, so the streets of one case must be gone before the next is
        // built, or they would enlarge its bounds.
        CGameObject::DeleteAll();
    }
}

TEST_F(RoutingWindowTest, clicksOnCrossingsChainTheRouteLegByLeg)
{
    OpenOnGrid();
    EXPECT_FALSE(Enabled(CRoutingWindow::kClearPath));
    EXPECT_FALSE(Enabled(CRoutingWindow::kFollowPath));
    ClickAt(10, 10);
    EXPECT_TRUE(Window()->GetRoute().empty()) << "the first click only marks the start";
    EXPECT_FALSE(Enabled(CRoutingWindow::kFollowPath));
    // The leg from (10, 10) to (30, 10) passes the crossing at (20, 10), which makes two segments
    // of 10 units.
    ClickAt(30, 10);
    ASSERT_EQ(2u, Window()->GetRoute().size());
    EXPECT_TRUE(Enabled(CRoutingWindow::kClearPath));
    EXPECT_TRUE(Enabled(CRoutingWindow::kFollowPath));
    // The drawn leg runs in dashes between the two crossings.
    const QImage map = Map();
    // (25, 10) lies halfway between two crossings, clear of their marks. Which dash falls there
    // depends on the scale, so either colour passes.
    const POINT mid = PixelOf(25, 10);
    const QColor at = map.pixelColor(int(mid.x), int(mid.y));
    EXPECT_TRUE(at == kRed || at == kYellow) << at.name().toStdString();
    // The new leg starts at the last target, (30, 10), and adds two segments. The distances then
    // run 0, 10, 20, 30 across both legs instead of starting again at the second.
    ClickAt(30, 30);
    const std::vector<PATHSEGMENT>& route = Window()->GetRoute();
    ASSERT_EQ(4u, route.size());
    for (size_t i = 0; i < route.size(); ++i)
        EXPECT_FLOAT_EQ(10.0f * float(i), route[i].fDistanceFromStart) << i;
    // The target again, or a click far from any crossing, changes nothing.
    ClickAt(30, 30);
    // (15, 25) is the middle of a grid cell, about 7 units from each of its four corners, so no
    // crossing is near enough to be hit.
    ClickAt(15, 25);
    EXPECT_EQ(4u, Window()->GetRoute().size());
    Press(CRoutingWindow::kClearPath);
    EXPECT_TRUE(Window()->GetRoute().empty());
    EXPECT_FALSE(Enabled(CRoutingWindow::kClearPath));
    // After clearing, a click is a new start again.
    ClickAt(10, 30);
    EXPECT_TRUE(Window()->GetRoute().empty());
}

TEST_F(RoutingWindowTest, theCrossingUnderTheMouseIsHighlightedUntilTheMouseLeaves)
{
    OpenOnGrid();
    Map();
    const POINT node = PixelOf(20, 20);
    CDijkstraNetwork* network = Window()->GetNetwork();
    // Counting the flag over the whole network, instead of looking at one node, also catches a
    // crossing that stays highlighted after another takes over.
    auto highlighted = [network] {
        int count = 0;
        for (int i = 0; i < network->GetNodeCount(); ++i)
            count += (network->GetNodes()[i].nFlags & DIJKSTRANODE::kFlagHighlighted) != 0;
        return count;
    };
    // A crossing is hit up to and including 10 pixels away: 10 to the right highlights it, and 11,
    // tried further down, clears it again. The ring is drawn at the same 10 pixel distance, which
    // is why that very pixel is probed for red.
    Mouse(Window()->GetMap(), QEvent::MouseMove, QPoint(int(node.x) + 10, int(node.y)));
    EXPECT_EQ(1, highlighted());
    // The ring of the highlighted crossing is drawn in red.
    EXPECT_EQ(kRed, Map().pixelColor(int(node.x) + 10, int(node.y)));
    // Street names show only when the schema's setting asks for them.
    EXPECT_EQ(nullptr, Window()->GetInfoWindow()->GetText());
    Mouse(Window()->GetMap(), QEvent::MouseMove, QPoint(int(node.x) + 11, int(node.y)));
    EXPECT_EQ(0, highlighted());
    Mouse(Window()->GetMap(), QEvent::MouseMove, QPoint(int(node.x), int(node.y)));
    // The mouse is put back on the crossing first, then the leave event is sent by hand, so the
    // highlight has to be cleared by the leaving itself and not by a move to an empty spot.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Window()->GetMap(), &leave);
    EXPECT_EQ(0, highlighted());
}

TEST_F(RoutingWindowTest, dashesAlternateEveryTenPixelsAndKeepTheirPhaseRoundACorner)
{
    // The dashes are drawn straight onto an image, without window or network, so that every pixel
    // can be worked out beforehand.
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        // The phase is the length drawn so far in pixels, passed from call to call. The first leg
        // runs from x = 10 to 55 and leaves it at 45; starting again from 0 at the corner would
        // restart the pattern.
        float phase = 0;
        DrawRouteDashes(&painter, POINT{10, 20}, POINT{55, 20}, &phase);
        EXPECT_FLOAT_EQ(45.0f, phase);
        DrawRouteDashes(&painter, POINT{55, 20}, POINT{55, 80}, &phase);
    }
    // The colour follows from the distance along the line: 0 to 10 is red, 10 to 20 yellow, and so
    // on. Pixel x = 25 is 15 along, so yellow. Past the corner, y = 23 is 45 + 3 = 48 along, still
    // red, and y = 28 is 53, yellow. The probes at y = 19, 21 and 23 bound the thickness: one
    // pixel off the centre is painted, three is not.
    struct Probe {
        int x, y;
        QColor colour;
    } probes[] = {{15, 20, kRed},    {25, 20, kYellow}, {35, 20, kRed},  {45, 20, kYellow},
                  {52, 20, kRed},    {15, 21, kRed},    {15, 19, kRed},  {15, 23, Qt::black},
                  // Round the corner the red dash begun at 40 px runs on for
                  // 5 px, then yellow follows.
                  {55, 23, kRed},    {55, 28, kYellow}, {55, 38, kRed}};
    for (const Probe& p : probes)
        EXPECT_EQ(p.colour, image.pixelColor(p.x, p.y)) << p.x << "," << p.y;
}

TEST_F(RoutingWindowTest, followPathWarnsOnAnEmptyManifestElseLaunchesAndCloses)
{
    OpenOnGrid();
    ClickAt(10, 10);
    ClickAt(30, 10);
    // The default manifest has no vehicles.
    CConvoyManifest::SetCurrent(new CConvoyManifest());
    Window()->FillManifestList();
    // The refusal must keep both the window and the drawn route, since the second press further
    // down launches without any new click.
    Press(CRoutingWindow::kFollowPath);
    ASSERT_EQ(1u, platform::MessageBoxService::History().size());
    EXPECT_EQ("No vehicles in convoy manifest", platform::MessageBoxService::History()[0].text);
    EXPECT_EQ("Error starting convoy", platform::MessageBoxService::History()[0].caption);
    EXPECT_TRUE(IsRoutingWindowOpen());
    EXPECT_EQ(0, CPathFollower::GetCount());

    // The manifest editor tells of new manifests as it closes.
    Trucks();
    // This message makes the window refill its manifest list and select the current manifest; the
    // first half of the test called FillManifestList itself.
    SendMessage(GetRoutingWindowHandle(), WM_APP_CONVOYS_CHANGED, 0, 0);
    EXPECT_EQ(QStringList({"Convoy", "Trucks"}), Items(Window()->GetManifestList()));
    EXPECT_EQ("Trucks", Window()->GetManifestList()->currentText());
    // The clock reading goes into the convoy's name as minutes and seconds: 75.4 s is 1:15, with
    // the fraction dropped.
    CGameObject::FrameMoveAll(75.4f, 0, 1);
    Press(CRoutingWindow::kFollowPath);
    EXPECT_FALSE(IsRoutingWindowOpen());
    ASSERT_EQ(1, CPathFollower::GetCount());
    CPathFollower* follower = CPathFollower::GetFirst();
    EXPECT_STREQ("Trucks 1:15", follower->GetNameText());
    EXPECT_FLOAT_EQ(2.0f, follower->GetBaseSpeed());
    // The follower's length is that of the drawn route, two segments of 10 units.
    EXPECT_FLOAT_EQ(20.0f, follower->GetLength());
    EXPECT_EQ(1, CConvoyVehicle::GetCount());
}

TEST_F(RoutingWindowTest, withTheScriptEditorOpenFollowPathRecordsAnEventInstead)
{
    OpenScriptEditor();
    // The manifest is made current before the window opens, so here no message is needed to tell
    // the window of it.
    Trucks();
    OpenOnGrid();
    ClickAt(10, 10);
    ClickAt(10, 30);
    // Events may exist already, so the test compares against this count and not against zero.
    const int events = CScenario::GetEventCount();
    Press(CRoutingWindow::kFollowPath);
    EXPECT_FALSE(IsRoutingWindowOpen());
    ASSERT_EQ(events + 1, CScenario::GetEventCount());
    // The convoy on the screen, if any, is the script's own.
    for (CPathFollower* p = CPathFollower::GetFirst(); p; p = p->GetNextFollower())
        EXPECT_STREQ("Scripted convoy", p->GetNameText());
    // The launch event is looked up by its kind, so the test doesn't depend on where in the list
    // it was placed.
    const SCRIPTEVENT* launch = nullptr;
    for (int i = 0; i < CScenario::GetEventCount(); ++i)
        if (CScenario::GetEvent(i)->nKind == SCRIPTEVENT::kLaunchConvoy)
            launch = CScenario::GetEvent(i);
    ASSERT_NE(nullptr, launch);
    EXPECT_STREQ("Trucks", launch->pszName);
    // Legs are counted per street segment, not per click: (10, 10) to (10, 30) is one click's leg
    // but passes (10, 20), hence 2.
    EXPECT_EQ(2, launch->nLegs);
}

TEST_F(RoutingWindowTest, theFollowerListFollowsConvoysAndSetPathExtendsOne)
{
    std::vector<CStreet*> alongX, alongY;
    MakeGrid(3, &alongX, &alongY);
    // A convoy from (10, 10) to (30, 10) before the window opens.
    std::vector<PATHSEGMENT> route = {PATHSEGMENT(alongX[0], 0, 1), PATHSEGMENT(alongX[0], 1, 2)};
    // The first convoy carries a truck and the second, made below, carries none, so the vehicle
    // count after "Scrub" shows whether the truck was removed with its convoy.
    CPathFollower* first = Follower(route);
    Trucks()->PopulatePath(first);
    OpenRoutingWindow(MainHwnd(), alongX[0]);
    EXPECT_EQ(QStringList({"Test"}), Items(Window()->GetFollowerList()));
    EXPECT_TRUE(Enabled(CRoutingWindow::kScrub));
    EXPECT_TRUE(Enabled(CRoutingWindow::kSetPath));
    auto* second = new CPathFollower(route.data(), 1, 3.0f, "Another");
    EXPECT_EQ(QStringList({"Another", "Test"}), Items(Window()->GetFollowerList()));
    EXPECT_EQ("Another", Window()->GetFollowerList()->currentText()) << "a new convoy is selected";
    // Selection works both ways: selecting in code moves the list's current entry, and choosing an
    // entry in the list, just below, changes the selected follower.
    CPathFollower::Select(first);
    EXPECT_EQ("Test", Window()->GetFollowerList()->currentText());
    // Choosing in the list selects.
    Window()->OnFollowerChosen(Window()->GetFollowerList()->findText("Another"));
    EXPECT_EQ(second, CPathFollower::GetSelected());

    CPathFollower::Select(first);
    // "Set path" loads the selected follower's two segments as the window's route. Its end, (30,
    // 10), then serves as the start, so one click on (30, 30) is enough to add two more segments.
    Press(CRoutingWindow::kSetPath);
    EXPECT_EQ(2u, Window()->GetRoute().size());
    ClickAt(30, 30);
    const std::vector<PATHSEGMENT>& extended = Window()->GetRoute();
    ASSERT_EQ(4u, extended.size()) << "one click goes on from the route's end";
    // The second segment is compared with the convoy's own, to show that the route was extended
    // and not searched afresh from its start.
    EXPECT_EQ(route[1].pStreet, extended[1].pStreet);
    EXPECT_EQ(route[1].nTo, extended[1].nTo);
    // The last of the four segments starts after three of 10 units, so distances run on from the
    // convoy's own route.
    EXPECT_FLOAT_EQ(30.0f, extended[3].fDistanceFromStart);

    Press(CRoutingWindow::kScrub);
    EXPECT_EQ(1, CPathFollower::GetCount());
    EXPECT_EQ(0, CConvoyVehicle::GetCount()) << "its truck went with it";
    EXPECT_EQ(QStringList({"Another"}), Items(Window()->GetFollowerList()));
    // A convoy on a mission has no street route to take over.
    CPathFollower* onMission = new CPathFollower(MissionThrough({{10, 10}, {60, 10}}), 2.0f, "Mission");
    // For a follower without street segments "Set path" leaves an empty route, with nothing to
    // launch, so "Follow path" must be disabled as well.
    CPathFollower::Select(onMission);
    Press(CRoutingWindow::kSetPath);
    EXPECT_TRUE(Window()->GetRoute().empty());
    EXPECT_FALSE(Enabled(CRoutingWindow::kFollowPath));
    // With no follower selected the list shows no entry, index -1, and both buttons that act on
    // the selection are disabled.
    CPathFollower::Select(nullptr);
    EXPECT_FALSE(Enabled(CRoutingWindow::kScrub));
    EXPECT_FALSE(Enabled(CRoutingWindow::kSetPath));
    EXPECT_EQ(-1, Window()->GetFollowerList()->currentIndex());
}

TEST_F(RoutingWindowTest, itOpensCentredThenWhereTheLastOneWasAndClosesAtTheCloseBox)
{
    OpenOnGrid();
    QWidget* frame = Window()->GetFrame();
    EXPECT_EQ("Routing window", frame->windowTitle());
    EXPECT_EQ(QSize(CRoutingWindow::kDefaultWidth, CRoutingWindow::kDefaultHeight), frame->size());
    // Its frame's corner stands where its client area's would, centred on
    // its owner, once the window manager has framed it.
    testsupport::WaitUntilOnScreen(frame, m_main.get());
    // The centre is worked out from the size without the frame but compared with the outer corner
    // of the frame, which is where the window is placed. Two pixels of slack in all are allowed
    // over both axes.
    const QPoint centred = m_main->geometry().center() - QPoint(frame->width() / 2, frame->height() / 2);
    const QPoint offCentre = frame->frameGeometry().topLeft() - centred;
    EXPECT_LE(offCentre.manhattanLength(), 2) << "centred on its owner";
    // This says that the map begins at or below the panel's lower edge, so the two don't overlap.
    EXPECT_LT(Window()->GetPanel()->height(), Window()->GetMap()->y() + 1);
    EXPECT_EQ(frame->width(), Window()->GetMap()->width());
    // A position and size unlike the defaults are set before closing, so the reopened window can
    // only match them by having remembered both.
    frame->setGeometry(150, 160, 500, 300);
    frame->close();
    QApplication::processEvents();
    EXPECT_FALSE(IsRoutingWindowOpen());
    OpenRoutingWindow(MainHwnd(), CStreet::GetFirst());
    EXPECT_EQ(QRect(150, 160, 500, 300), Window()->GetFrame()->geometry());
    // The panel keeps its height and the map takes what is left of the 300 pixels.
    EXPECT_EQ(300 - Window()->GetPanel()->height(), Window()->GetMap()->height());
}

} // namespace
