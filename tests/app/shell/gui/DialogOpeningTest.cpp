// Every dialog and tool window of the program, opened the way the program
// opens it (its command, or its object's properties), must open whole under
// a window manager's title bar, on every page: the title readable, no
// control smaller or taller than it asks to be, none spread over room it
// does not need, every value beside its label, every spin box showing the
// value it changes, and every spin box takes a typed number only when the
// whole text is one. Each window the program places is placed before it
// shows, so that it opens where it first shows.
#include "TalvexFixture.h"

#include "app/shell/gui/DialogOpeners.h"
#include "app/shell/gui/TypedNumberKeys.h"
#include "app/script/Scenario.h"
#include "app/controls/NumberSpinBox.h"
#include "aircraft/DroneAircraft.h"
#include "app/windows/ClearOfReadouts.h"
#include "editors/MissionPlanner.h"
#include "editors/PlannerPlace.h"
#include "environment/LightingManager.h"
#include "platform/win/Window.h"
#include "support/DialogFit.h"
#include "support/DialogJudges.h"
#include "support/RacingReadouts.h"
#include "view/MapOverlay.h"
#include "view/ViewReadouts.h"
#include "support/OnScreen.h"

#include <QApplication>
#include <QColor>
#include <QColorDialog>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QValidator>
#include <QWidget>

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace dialogopening {

using testsupport::TalvexFixture;

void PrintTo(const DialogCase& dialog, std::ostream* out) { *out << dialog.name; }

class DialogOpeningTest : public TalvexFixture, public testing::WithParamInterface<DialogCase> {
protected:
    static bool JudgeEachOpened(CTalvex& app, const DialogCase& dialog, const std::function<void(QWidget*)>& judge);

    void TearDown() override
    {
        if (GetParam().close)
            GetParam().close();
        CloseLightingManager();
        TalvexFixture::TearDown();
    }
};

std::vector<QWidget*> OpenedSince(const std::vector<QWidget*>& before, QWidget* pMain)
{
    std::vector<QWidget*> opened;
    for (QWidget* window : testsupport::ShownFramedWindows())
        if (window != pMain && std::find(before.begin(), before.end(), window) == before.end())
            opened.push_back(window);
    return opened;
}

// What a window showed as it opened, kept for a modal one, which is judged
// from inside its own loop and then dismissed.
struct Opening {
    std::string title;
    QSize size;
    std::vector<std::string> faults;
};

Opening Judge(QWidget* pWindow)
{
    // Framed first: a window manager's answer to the showing, handled while
    // the window is squeezed to its smallest size, would size it anew.
    testsupport::WaitUntilOnScreen(pWindow);
    return {pWindow->windowTitle().toStdString(), pWindow->size(), testsupport::WholeWindowFaults(pWindow)};
}

void PrintTo(const Opening& opening, std::ostream* out)
{
    *out << '"' << opening.title << "\" at " << opening.size.width() << "x" << opening.size.height();
    for (const std::string& fault : opening.faults)
        *out << "\n  " << fault;
}

// A modal dialog or message box the opening runs: judged from inside its
// own loop once it stands, then answered as its Escape would. Watches for as
// long as the judge lives.
class ModalJudge {
public:
    explicit ModalJudge(std::vector<Opening>* openings) : m_openings(openings)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { JudgeShown(); });
        m_timer.start(10);
    }

private:
    void JudgeShown()
    {
        for (QWidget* window : testsupport::ShownFramedWindows()) {
            if (auto* modal = qobject_cast<QDialog*>(window); modal && modal->isModal()) {
                m_openings->push_back(Judge(modal));
                modal->done(QDialog::Rejected);
            }
        }
    }

    std::vector<Opening>* m_openings;
    QTimer m_timer;
};

TEST_P(DialogOpeningTest, opensWithItsWholeTitleEveryControlAtItsSizeAndSpinBoxesShowingTheirValues)
{
    const DialogCase& dialog = GetParam();
    Make(dialog.mode);
    const std::vector<QWidget*> before = testsupport::ShownFramedWindows();
    std::vector<Opening> openings;
    const ModalJudge modals(&openings);
    dialog.open(*m_app);
    DispatchPosted();
    QApplication::processEvents();
    for (QWidget* window : OpenedSince(before, platform::WidgetFromHandle(m_app->GetHwnd())))
        openings.push_back(Judge(window));
    ASSERT_FALSE(openings.empty()) << "no window opened";
    for (const Opening& opening : openings)
        EXPECT_THAT(opening.faults, testing::IsEmpty()) << testing::PrintToString(opening);
}

// How far a main window reaches past the screen's left edge.
constexpr int kPastTheLeftEdge = 100;

// A window of the racing game, opened the way the program opens it, with
// where it first stands for a main window's frame and view on a work area,
// and where the program places it.
struct RacingWindow {
    DialogCase opening;
    using Place = QPoint (*)(const QRect& area, const QRect& mainFrame, const QRect& view, const QSize& frame);
    Place start;
    Place place;
    // A window too wide for room beside the read-outs of a view on the
    // fixture's small screen finds it when the main window reaches past the
    // screen's left edge, the compass with it.
    bool wide = false;
};

void PrintTo(const RacingWindow& window, std::ostream* out) { *out << window.opening.name; }

class RacingDialogPlaceTest : public TalvexFixture, public testing::WithParamInterface<RacingWindow> {
protected:
    void TearDown() override
    {
        if (GetParam().opening.close)
            GetParam().opening.close();
        CloseLightingManager();
        TalvexFixture::TearDown();
    }
};

// The dialogs open in the main window's bottom-right corner, moved left
// past what the view shows there.
QPoint InMainWindowsCorner(const QRect&, const QRect& mainFrame, const QRect&, const QSize& frame)
{
    return mainFrame.bottomRight() + QPoint(1, 1) - QPoint(frame.width(), frame.height());
}

QPoint ClearOfTheCorner(const QRect& area, const QRect& mainFrame, const QRect& view, const QSize& frame)
{
    return readouts::ClearOfView(area, view, InMainWindowsCorner(area, mainFrame, view, frame), frame);
}

// The properties dialogs and the particle editor open in the view's
// bottom-right corner, moved left past what it shows there.
QPoint InViewsCorner(const QRect&, const QRect&, const QRect& view, const QSize& frame)
{
    return view.bottomRight() + QPoint(1, 1) - QPoint(frame.width(), frame.height());
}

QPoint ClearOfTheViewsCorner(const QRect& area, const QRect& mainFrame, const QRect& view, const QSize& frame)
{
    return readouts::ClearOfView(area, view, InViewsCorner(area, mainFrame, view, frame), frame);
}

// The frame round the main window's client area, taken to be every window's.
QMargins BorderOf(const QRect& mainFrame, const QRect& view)
{
    return QMargins(view.left() - mainFrame.left(), view.top() - mainFrame.top(), mainFrame.right() - view.right(),
                    mainFrame.bottom() - view.bottom());
}

// The routing window opens with its client area centred on the view, moved
// left past what the view shows there.
QPoint OnViewsCentre(const QRect&, const QRect& mainFrame, const QRect& view, const QSize& frame)
{
    const QSize client = frame.shrunkBy(BorderOf(mainFrame, view));
    return view.center() - QPoint(client.width() / 2, client.height() / 2);
}

QPoint ClearOfViewsCentre(const QRect& area, const QRect& mainFrame, const QRect& view, const QSize& frame)
{
    return readouts::ClearOfView(area, view, OnViewsCentre(area, mainFrame, view, frame), frame);
}

// The console opens with its client area in the view's top-right corner,
// moved left past what the view shows there.
QPoint AtViewsTopRight(const QRect&, const QRect& mainFrame, const QRect& view, const QSize& frame)
{
    const QMargins border = BorderOf(mainFrame, view);
    return QPoint(view.right() + 1 - frame.width() + border.right(), view.top() - border.top());
}

QPoint ClearOfViewsTopRight(const QRect& area, const QRect& mainFrame, const QRect& view, const QSize& frame)
{
    return readouts::ClearOfView(area, view, AtViewsTopRight(area, mainFrame, view, frame), frame);
}

// The mesh selections stand with their frames in the view's top-right
// corner, above the standings; the lighting manager in its top-left corner,
// where the racing game draws nothing.
QPoint InViewsTopRight(const QRect&, const QRect&, const QRect& view, const QSize& frame)
{
    return QPoint(view.right() + 1 - frame.width(), view.top());
}

QPoint InViewsTopLeft(const QRect&, const QRect&, const QRect& view, const QSize&) { return view.topLeft(); }

// The Course Editor first stands at the work area's top right, below the
// view's lamp there.
QPoint AtTheTopRight(const QRect& area, const QRect& mainFrame, const QRect& view, const QSize& frame)
{
    return planner::PlaceBesideMainWindow(area, mainFrame, frame, planner::ViewReadoutsOnScreen(view));
}

// The planner as the scene's start makes it, over the scenario's map of the
// side given, shown once the main window is.
void PlannerOverMap(CTalvex& app, int nSide)
{
    char map[MAX_PATH] = "";
    ASSERT_TRUE(CScenario::GetMapName(map));
    QImage image(nSide, nSide, QImage::Format_RGB32);
    image.fill(QColor(0x80, 0x80, 0x80));
    ASSERT_TRUE(image.save(QString::fromLocal8Bit(map), "BMP"));
    CMissionPlanner::Create(app.GetHwnd(), nullptr, true);
    CMissionPlanner::Show(true);
}

// The Course Editor over a map of the demo course's size.
void CourseEditor(CTalvex& app) { PlannerOverMap(app, 501); }

// The planner over a map larger than the screen, as a scenario's map may be.
void PlannerOfALargeMap(CTalvex& app) { PlannerOverMap(app, 1001); }

// Every window the racing game opens over its view: the dialogs of its
// commands, the Course Editor, the windows of the main menu every game has
// and the properties of what the Course Editor places; those that stand
// clear where they open stay there.
std::vector<RacingWindow> RacingWindows()
{
    std::vector<RacingWindow> racing;
    for (const DialogCase& dialog : DialogsOfCommands())
        if (dialog.mode == 0)
            racing.push_back({dialog, InMainWindowsCorner, ClearOfTheCorner});
    racing.push_back({{"CourseEditor", 0, CourseEditor}, AtTheTopRight, planner::PlaceBesideMainView});
    for (const char* name : {"EventQueue", "EllipsoidShader"})
        racing.push_back({InRacingGame(name), InMainWindowsCorner, ClearOfTheCorner});
    for (const char* name : {"ParticleEditor", "StreetProperties"})
        racing.push_back({InRacingGame(name), InViewsCorner, ClearOfTheViewsCorner});
    racing.push_back({InRacingGame("TreeProperties"), InViewsCorner, ClearOfTheViewsCorner, true});
    racing.push_back({InRacingGame("BuildingProperties"), InViewsCorner, ClearOfTheViewsCorner});
    racing.push_back({InRacingGame("ConvoyRouting"), OnViewsCentre, ClearOfViewsCentre});
    racing.push_back({InRacingGame("Console"), AtViewsTopRight, ClearOfViewsTopRight});
    for (const char* name : {"MeshSelection", "AnimatedMeshSelection"})
        racing.push_back({InRacingGame(name), InViewsTopRight, InViewsTopRight});
    racing.push_back({InRacingGame("LightingManager"), InViewsTopLeft, InViewsTopLeft});
    return racing;
}

// The racing game's windows open over its view, whose bottom-right corner
// holds the speedometer and whose top-right corner the course map with the
// standings' column under it: each opens clear of both, on the screen as it
// is and at the main window's first size (nine tenths) on the common screens.
TEST_P(RacingDialogPlaceTest, opensClearOfTheSpeedometerAndTheStandings)
{
    const RacingWindow& window = GetParam();
    CTalvex& app = Make(window.opening.mode);
    const BITMAP map{0, 512, 512, 0, 0, 0, nullptr};
    if (!CMapOverlay::GetMapOverlay())
        new CMapOverlay(&map, "");
    QWidget* main = platform::WidgetFromHandle(app.GetHwnd());
    if (window.wide) {
        const QRect screen = main->screen()->availableGeometry();
        main->setGeometry(screen.left() - kPastTheLeftEdge, main->y(), main->width() + kPastTheLeftEdge,
                          main->height());
        testsupport::WaitUntilOnScreen(main);
    }
    // Guarded: a window made again (the Course Editor) may take the place
    // in memory of the one it replaces.
    std::vector<QPointer<QWidget>> before;
    for (QWidget* shown : testsupport::ShownFramedWindows())
        before.emplace_back(shown);
    window.opening.open(app);
    DispatchPosted();
    QApplication::processEvents();
    std::vector<QWidget*> stillShown;
    for (const QPointer<QWidget>& shown : before)
        if (shown)
            stillShown.push_back(shown);
    const std::vector<QWidget*> opened = OpenedSince(stillShown, main);
    ASSERT_EQ(1u, opened.size());
    testsupport::WaitUntilOnScreen(opened[0], main);
    // Where the fixture's small screen has no room clear of them (the
    // roster's two lists, the Course Editor's map, the building's
    // properties, the routing window, the console), the window stays where
    // it first stands.
    const QRect frame = opened[0]->frameGeometry();
    const QRect view(main->mapToGlobal(QPoint(0, 0)), main->size());
    const QRect area = main->screen()->availableGeometry();
    EXPECT_EQ(window.place(area, main->frameGeometry(), view, frame.size()), frame.topLeft());
    const auto [speedometer, standings] = testsupport::RacingReadouts(view);
    if (frame.topLeft() != window.start(area, main->frameGeometry(), view, frame.size())) {
        EXPECT_FALSE(frame.intersects(speedometer)) << "over the speedometer on the screen as it is";
        EXPECT_FALSE(frame.intersects(standings)) << "over the standings on the screen as it is";
    }

    const QMargins decoration(1, 23, 1, 1);
    for (const QSize& screen : {QSize(1280, 1024), QSize(1600, 1000), QSize(1920, 1080)}) {
        const QRect area(QPoint(0, 0), screen);
        const QRect mainFrame(0, 0, screen.width() * 9 / 10, screen.height() * 9 / 10);
        const QRect firstView = mainFrame.marginsRemoved(decoration);
        const QRect placed(window.place(area, mainFrame, firstView, frame.size()), frame.size());
        const auto [firstSpeedometer, firstStandings] = testsupport::RacingReadouts(firstView);
        const std::string what = std::to_string(screen.width()) + "x" + std::to_string(screen.height());
        EXPECT_TRUE(area.contains(placed)) << what;
        EXPECT_FALSE(placed.intersects(firstSpeedometer)) << what << ": over the speedometer";
        EXPECT_FALSE(placed.intersects(firstStandings)) << what << ": over the standings";
    }
}

// Where a window's client area stood as it was first shown, and whether the
// program had placed it by then.
struct Showing {
    QPointer<QWidget> window;
    QPoint place;
    bool placed;
};

// Watches every window's first showing from before a dialog opens.
class FirstShowings : public QObject {
public:
    FirstShowings() { qApp->installEventFilter(this); }
    ~FirstShowings() override { qApp->removeEventFilter(this); }

    const Showing* Of(const QWidget* pWindow) const
    {
        for (const Showing& showing : m_showings)
            if (showing.window == pWindow)
                return &showing;
        return nullptr;
    }

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() != QEvent::Show || !pObject->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(pObject);
        if (window->isWindow() && !Of(window))
            m_showings.push_back({window, window->geometry().topLeft(), window->testAttribute(Qt::WA_Moved)});
        return false;
    }

private:
    std::vector<Showing> m_showings;
};

// What a window's opening did to its place: none when it was placed before
// it showed, or left to the window manager.
std::string MoveAfterShowing(const FirstShowings& showings, QWidget* pWindow)
{
    const std::string title = '"' + pWindow->windowTitle().toStdString() + '"';
    const Showing* showing = showings.Of(pWindow);
    if (!showing)
        return title + " was never seen showing";
    const QPoint now = pWindow->geometry().topLeft();
    auto at = [](QPoint p) { return "(" + std::to_string(p.x()) + ", " + std::to_string(p.y()) + ")"; };
    if (!showing->placed && pWindow->testAttribute(Qt::WA_Moved))
        return title + " showed unplaced at " + at(showing->place) + " and was then placed at " + at(now);
    if (showing->placed && now != showing->place)
        return title + " showed at " + at(showing->place) + " and was then moved to " + at(now);
    return {};
}

class PlacedBeforeShownTest : public DialogOpeningTest {};

// Opens the window as the program does, on an application shown on the
// screen, and hands each window the opening showed to the judge once it
// stands there: a modal one from inside its own loop, then dismissed. False
// when nothing opened.
bool DialogOpeningTest::JudgeEachOpened(CTalvex& app, const DialogCase& dialog,
                                        const std::function<void(QWidget*)>& judge)
{
    QWidget* main = platform::WidgetFromHandle(app.GetHwnd());
    testsupport::WaitUntilOnScreen(main);
    std::vector<QPointer<QWidget>> before;
    for (QWidget* shown : testsupport::ShownFramedWindows())
        before.emplace_back(shown);
    bool opened = false;
    QTimer modals;
    QObject::connect(&modals, &QTimer::timeout, [&] {
        for (QWidget* window : testsupport::ShownFramedWindows()) {
            if (auto* modal = qobject_cast<QDialog*>(window); modal && modal->isModal()) {
                opened = true;
                testsupport::WaitUntilOnScreen(modal);
                judge(modal);
                modal->done(QDialog::Rejected);
            }
        }
    });
    modals.start(10);
    dialog.open(app);
    DispatchPosted();
    QApplication::processEvents();
    modals.stop();
    for (QWidget* window : testsupport::ShownFramedWindows()) {
        if (window == main || std::find(before.begin(), before.end(), window) != before.end())
            continue;
        opened = true;
        testsupport::WaitUntilOnScreen(window);
        judge(window);
    }
    return opened;
}

// A window shown before the program places it is placed by a window manager
// first (a dialog over its owner's centre), and that placement may reach the
// program after its own move: the window jumps, and one that tells the
// user's drags from the program's moves takes the manager's for a drag.
// Every window the program places is placed, by the frame it will stand in,
// before it shows: where it first shows is where it stays.
TEST_P(PlacedBeforeShownTest, everyWindowOpensWhereItWasPlacedBeforeItShowed)
{
    const DialogCase& dialog = GetParam();
    Make(dialog.mode, true, ScriptOf(dialog));
    const FirstShowings showings;
    std::vector<std::string> moves;
    const bool opened = JudgeEachOpened(*m_app, dialog, [&](QWidget* window) {
        if (std::string move = MoveAfterShowing(showings, window); !move.empty())
            moves.push_back(move);
    });
    ASSERT_TRUE(opened) << "no window opened";
    EXPECT_THAT(moves, testing::IsEmpty());
}

class OnTheWorkAreaTest : public DialogOpeningTest {};

// However large the program makes a window (the planner at its map's size,
// a dialog at its contents'), it opens with its whole frame on the screen's
// work area, the test's screen being smaller than any a user has: its status
// bar and its frame's buttons within reach.
TEST_P(OnTheWorkAreaTest, everyWindowOpensWithItsWholeFrameOnTheWorkArea)
{
    const DialogCase& dialog = GetParam();
    Make(dialog.mode, true, ScriptOf(dialog));
    std::vector<std::string> outside;
    const bool opened = JudgeEachOpened(*m_app, dialog, [&](QWidget* window) {
        const QRect area = window->screen()->availableGeometry();
        const QRect frame = window->frameGeometry();
        if (!area.contains(frame))
            outside.push_back('"' + window->windowTitle().toStdString() + "\" frame " + std::to_string(frame.width()) +
                              "x" + std::to_string(frame.height()) + " at (" + std::to_string(frame.x()) + ", " +
                              std::to_string(frame.y()) + ")");
    });
    ASSERT_TRUE(opened) << "no window opened";
    EXPECT_THAT(outside, testing::IsEmpty());
}

class TypedNumberBoxTest : public DialogOpeningTest {};

// What the box's edit says of a text typed or pasted into it whole.
QValidator::State Validate(const QSpinBox* pSpin, QString text)
{
    const QLineEdit* edit = pSpin->findChild<QLineEdit*>();
    int pos = int(text.size());
    return edit && edit->validator() ? edit->validator()->validate(text, pos) : QValidator::Invalid;
}

// A number typed into any spin box is read as the program's files read it: a
// whole decimal number, white space and a "+" aside, by the program's own box.
// Qt's box drops the group separator, so "1,5" would be taken as 15 and
// "1,000" as 1000.
std::vector<std::string> TypedNumberFaults(const QWidget* pWindow)
{
    std::vector<std::string> faults;
    // Every page's boxes, the hidden pages' too.
    for (const QSpinBox* spin : pWindow->findChildren<QSpinBox*>()) {
        const QLineEdit* edit = spin->findChild<QLineEdit*>();
        // Qt's colour dialog is Qt's own; its boxes reach 359 at most, short
        // of where Qt's box takes a group separator.
        if (!edit || edit->isReadOnly() || qobject_cast<const QColorDialog*>(spin->window()))
            continue;
        const std::string name = testsupport::ControlName(spin);
        if (!dynamic_cast<const CNumberSpinBox*>(spin))
            faults.push_back(name + " reads numbers Qt's way");
        const int inRange = std::clamp(0, spin->minimum(), spin->maximum());
        const struct {
            QString text;
            bool taken;
        } cases[] = {
            {QStringLiteral("1,5"), false},   {QStringLiteral("1,000"), false},
            {QStringLiteral("12abc"), false}, {QStringLiteral("0x10"), false},
            {QString::number(inRange), true}, {QLatin1Char(' ') + QString::number(inRange), true},
            {(inRange >= 0 ? QStringLiteral("+") : QString()) + QString::number(inRange), true},
        };
        for (const auto& c : cases)
            if ((Validate(spin, c.text) == QValidator::Acceptable) != c.taken)
                faults.push_back(name + (c.taken ? " refuses \"" : " takes \"") + c.text.toStdString() + '"');
    }
    return faults;
}

TEST_P(TypedNumberBoxTest, everySpinBoxTakesATypedNumberOnlyWhenItIsAWholeDecimalNumber)
{
    const DialogCase& dialog = GetParam();
    Make(dialog.mode, true, ScriptOf(dialog));
    std::vector<std::string> faults;
    const bool opened = JudgeEachOpened(*m_app, dialog, [&](QWidget* window) {
        for (const std::string& fault : TypedNumberFaults(window))
            faults.push_back('"' + window->windowTitle().toStdString() + "\" " + fault);
    });
    ASSERT_TRUE(opened) << "no window opened";
    EXPECT_THAT(faults, testing::IsEmpty());
}

class TypedNumberKeysTest : public DialogOpeningTest {};

// Typed key by key into every spin box that takes typing, a text shows as
// typed; on leaving the box (Tab, Enter) it is taken whole, held to the
// range, or refused with the value kept, and a hold or a refusal is told
// once, naming the field and the text.
TEST_P(TypedNumberKeysTest, everySpinBoxShowsWhatIsTypedAndTakesHoldsOrRefusesItWithAWordOnLeaving)
{
    const DialogCase& dialog = GetParam();
    Make(dialog.mode, true, ScriptOf(dialog));
    std::vector<std::string> faults;
    const bool opened = JudgeEachOpened(*m_app, dialog, [&](QWidget* window) {
        const std::string title = '"' + window->windowTitle().toStdString() + "\" ";
        for (const std::string& fault : typednumberkeys::TypedNumberKeyFaults(window))
            faults.push_back(title + fault);
    });
    ASSERT_TRUE(opened) << "no window opened";
    EXPECT_THAT(faults, testing::IsEmpty());
}

// The windows the tables of openers leave out: the Course Editor and a
// drone's information.
std::vector<DialogCase> DialogsOfDialogsAndEditors()
{
    std::vector<DialogCase> rows = DialogsOfDialogs();
    rows.push_back({"CourseEditor", 0, CourseEditor});
    rows.push_back({"PlannerOfALargeMap", 1, PlannerOfALargeMap});
    rows.push_back({"AircraftInformation", 1,
                    [](CTalvex&) { CDroneAircraft::OpenAircraftDialog(new CDroneAircraft(3)); },
                    [] { CDroneAircraft::CloseAircraftDialog(); }});
    return rows;
}

std::string RacingRowName(const testing::TestParamInfo<RacingWindow>& info) { return info.param.opening.name; }

std::string RowName(const testing::TestParamInfo<DialogCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(OpenedByCommand, DialogOpeningTest, testing::ValuesIn(DialogsOfCommands()), RowName);
INSTANTIATE_TEST_SUITE_P(OfSceneObjects, DialogOpeningTest, testing::ValuesIn(DialogsOfSceneObjects()), RowName);
INSTANTIATE_TEST_SUITE_P(OfCommands, PlacedBeforeShownTest, testing::ValuesIn(DialogsOfCommands()), RowName);
INSTANTIATE_TEST_SUITE_P(OfObjects, PlacedBeforeShownTest, testing::ValuesIn(DialogsOfSceneObjects()), RowName);
INSTANTIATE_TEST_SUITE_P(OfDialogsAndEditors, PlacedBeforeShownTest, testing::ValuesIn(DialogsOfDialogsAndEditors()),
                         RowName);
INSTANTIATE_TEST_SUITE_P(OfCommands, OnTheWorkAreaTest, testing::ValuesIn(DialogsOfCommands()), RowName);
INSTANTIATE_TEST_SUITE_P(OfObjects, OnTheWorkAreaTest, testing::ValuesIn(DialogsOfSceneObjects()), RowName);
INSTANTIATE_TEST_SUITE_P(OfCommands, TypedNumberBoxTest, testing::ValuesIn(DialogsOfCommands()), RowName);
INSTANTIATE_TEST_SUITE_P(OfObjects, TypedNumberBoxTest, testing::ValuesIn(DialogsOfSceneObjects()), RowName);
INSTANTIATE_TEST_SUITE_P(OfDialogs, TypedNumberBoxTest, testing::ValuesIn(DialogsOfDialogs()), RowName);
INSTANTIATE_TEST_SUITE_P(OfCommands, TypedNumberKeysTest, testing::ValuesIn(DialogsOfCommands()), RowName);
INSTANTIATE_TEST_SUITE_P(OfObjects, TypedNumberKeysTest, testing::ValuesIn(DialogsOfSceneObjects()), RowName);
INSTANTIATE_TEST_SUITE_P(OfDialogsAndEditors, TypedNumberKeysTest, testing::ValuesIn(DialogsOfDialogsAndEditors()),
                         RowName);
INSTANTIATE_TEST_SUITE_P(OfDialogsAndEditors, OnTheWorkAreaTest, testing::ValuesIn(DialogsOfDialogsAndEditors()),
                         RowName);
INSTANTIATE_TEST_SUITE_P(OfTheRacingGame, RacingDialogPlaceTest, testing::ValuesIn(RacingWindows()), RacingRowName);

} // namespace dialogopening
