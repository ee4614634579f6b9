// The autonomy wizard on the offscreen platform: its task pages and level
// bands, navigation, the option dialogs, the banner's "Adaptive" box, the
// adaptive graph and the "Event options" dialog.
#include "aircraft/AdaptiveGraph.h"
#include "aircraft/AutonomyEvent.h"
#include "aircraft/AutonomyLevelPage.h"
#include "aircraft/AutonomyOptionsDialog.h"
#include "aircraft/AutonomyProfile.h"
#include "aircraft/AutonomyWizard.h"
#include "aircraft/EventOptionsDialog.h"
#include "aircraft/LevelDescriptions.h"
#include "platform/win/Window.h"
#include "support/DialogFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTextEdit>

#include <gmock/gmock.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Drives the wizard through its own widgets, found by numeric object names, and compares them with
// the shared profile behind GetAutonomyProfile. Step 0 is the welcome page 514, steps 1 to 5 are
// the task pages 507 to 511, and step 6 is the summary page 515; an adaptive task shows page 521
// instead. The profile outlives the wizard and is reset when a new one is created, so a test
// starts from level 3 throughout. The derived AdaptiveGraphTest sends mouse events to the graph,
// whose events form a linked list in the profile.
class AutonomyWizardTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_main = std::make_unique<QWidget>();
        m_main->setGeometry(100, 100, 900, 700);
        m_main->show();
        CreateAutonomyWizard(platform::HandleFromWidget(m_main.get()));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use Wizard()
        // without checking it.
        ASSERT_NE(nullptr, Wizard());
    }
    void TearDown() override
    {
        // Some tests close the wizard themselves, and the handle is then null.
        if (Wizard())
            Wizard()->close();
        QApplication::processEvents();
        m_main.reset();
    }

    static QWidget* Wizard() { return platform::WidgetFromHandle(GetAutonomyWizard()); }
    template <class T = QWidget>
    static T* Child(QWidget* parent, int id)
    {
        // Ids repeat between parents: 1523 is the wizard's Next, a task page's "Options..." and
        // the welcome page's "Create". Searching direct children keeps them apart.
        return parent->findChild<T*>(QString::number(id), Qt::FindDirectChildrenOnly);
    }
    // The wizard's own buttons: Back 1402, Next 1523, OK 1, Cancel 2.
    static QPushButton* Button(int id) { return Child<QPushButton>(Wizard(), id); }
    // Pages sit deeper inside the wizard, within its stack, so this search covers the whole tree.
    static QWidget* Page(int id) { return Wizard()->findChild<QWidget*>(QString::number(id)); }
    static QWidget* Shown() { return Wizard()->findChild<QStackedWidget*>("1600")->currentWidget(); }
    static void GoTo(int step)
    {
        auto* steps = Wizard()->findChild<QComboBox*>("1601");
        steps->setCurrentIndex(step);
        // QComboBox emits activated() for a user's choice but not for setCurrentIndex(), so it is
        // sent by hand to act as one.
        emit steps->activated(step);
    }
    // Task 1 is on page 507 and task 5 on page 511.
    static QSlider* LevelTrackbar(int task) { return Child<QSlider>(Page(506 + task), 1031); }
    static void SetLevel(int task, int level)
    {
        GoTo(task);
        // The trackbar runs downwards: a higher position means a lower level, with level 3 at 750.
        LevelTrackbar(task)->setSliderPosition(CAutonomyLevelPage::PositionOfLevel(level));
    }
    static QString LevelBox(QWidget* page) { return Child<QLabel>(page, 1613)->text(); }
    static QString Description(QWidget* page) { return Child<QTextEdit>(page, 1614)->toPlainText(); }

    std::unique_ptr<QWidget> m_main;
};

TEST_F(AutonomyWizardTest, aFreshProfileShowsEveryTaskAtLevelThree)
{
    for (int task = 1; task <= 5; ++task) {
        GoTo(task);
        QWidget* page = Page(506 + task);
        EXPECT_EQ(page, Shown());
        // The position, the level box and the description are three views of one level, so they
        // are checked together.
        EXPECT_EQ(750, LevelTrackbar(task)->value());
        EXPECT_EQ("3", LevelBox(page));
        EXPECT_EQ(GetLevelDescription(task, 3), Description(page));
        EXPECT_FALSE(Child<QPushButton>(page, 1523)->isEnabled()) << "Options... at task " << task;
        // The level-3-only interaction: 1612 on Coverage, 1616 on Analysis, 1611 elsewhere.
        const int onlyAtThree = task == 1 ? 1612 : task == 3 ? 1616 : 1611;
        EXPECT_TRUE(Child(page, onlyAtThree)->isEnabled()) << task;
    }
}

TEST_F(AutonomyWizardTest, eachFeatureLabelIsEnabledInItsBandOfLevels)
{
    // A row reads: at this task and level, the control with this id is or is not enabled. Pairs of
    // rows mark the edge of a band: on task 1, label 1604 is on at level 7 and off at level 8.
    const struct {
        int task, level, id;
        bool enabled;
    } kCases[] = {
        {3, 6, 1606, true},  {3, 6, 1605, false}, {3, 5, 1605, true},  {3, 5, 1606, false}, // cueing, then recognition
        {2, 7, 1602, true},  {2, 8, 1602, false}, {1, 2, 1602, true},  {1, 3, 1602, false},
        {4, 3, 1602, false}, {5, 1, 1602, true},  {1, 1, 1603, false}, {1, 7, 1604, true},
        {1, 8, 1604, false}, {1, 10, 1605, true}, {1, 2, 1605, false}, {1, 9, 1606, true},
        {1, 10, 1606, false}, {3, 6, 1610, true}, {3, 7, 1610, false}, {3, 4, 1612, true},
        {3, 5, 1612, false}, {5, 4, 1610, true},  {5, 5, 1610, false}, {1, 4, 1612, false},
        {1, 4, 1523, true},  {1, 3, 1523, false}, {3, 10, 1523, true}, // "Options..." from level 4
    };
    for (const auto& c : kCases) {
        // A row sets its own level, so rows do not depend on their order. The move goes through
        // the trackbar, which also tests the profile, the level box and the description.
        SetLevel(c.task, c.level);
        QWidget* page = Page(506 + c.task);
        EXPECT_EQ(c.level, GetTaskLevel(c.task));
        EXPECT_EQ(QString::number(c.level), LevelBox(page));
        EXPECT_EQ(GetLevelDescription(c.task, c.level), Description(page));
        EXPECT_EQ(c.enabled, Child(page, c.id)->isEnabled()) << c.task << " " << c.level << " " << c.id;
    }
}

TEST_F(AutonomyWizardTest, onlyPageStepsAndTheThumbMoveTheLevel)
{
    // Level 5 leaves room to move both ways.
    SetLevel(1, 5);
    QSlider* trackbar = LevelTrackbar(1);
    trackbar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    trackbar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(5, GetTaskLevel(1));
    trackbar->triggerAction(QAbstractSlider::SliderPageStepAdd); // down the trackbar: a lower level
    EXPECT_EQ(4, GetTaskLevel(1));
    trackbar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(5, GetTaskLevel(1));
}

TEST_F(AutonomyWizardTest, backNextAndOkFollowTheStep)
{
    // The first step has nothing before it, so Back is off, and OK waits for the last step.
    EXPECT_EQ(Page(514), Shown());
    EXPECT_FALSE(Button(1402)->isEnabled());
    EXPECT_TRUE(Button(1523)->isEnabled());
    EXPECT_FALSE(Button(1)->isEnabled());
    // Next passes the five task pages and ends on the summary at step 6. The step list must follow
    // the button, just as the pages follow the list in GoTo.
    for (int step = 1; step <= 6; ++step) {
        Button(1523)->click();
        EXPECT_EQ(step, GetAutonomyProfile().nStep);
        EXPECT_EQ(step, Wizard()->findChild<QComboBox*>("1601")->currentIndex());
    }
    EXPECT_EQ(Page(515), Shown());
    EXPECT_FALSE(Button(1523)->isEnabled());
    EXPECT_TRUE(Button(1)->isEnabled());
    EXPECT_TRUE(Button(1402)->isEnabled());
    Button(1402)->click();
    EXPECT_EQ(Page(511), Shown());
    // OK belongs to the last step and is switched off again on leaving it.
    EXPECT_FALSE(Button(1)->isEnabled());
}

TEST_F(AutonomyWizardTest, theWelcomePageCreatesAfreshOrKeepsTheProfile)
{
    // A level other than the default 3 tells keeping the profile from starting afresh.
    SetLevel(2, 7);
    GoTo(0);
    Child<QPushButton>(Page(514), 1402)->click(); // Edit an existing autonomy profile
    EXPECT_EQ(1, GetAutonomyProfile().nStep);
    EXPECT_EQ(7, GetTaskLevel(2));
    GoTo(0);
    Child<QPushButton>(Page(514), 1523)->click(); // Create a new autonomy profile
    EXPECT_EQ(Page(507), Shown());
    EXPECT_EQ(3, GetTaskLevel(2));
    // The page of task 2 is not the one on show, yet its trackbar and level box must be reset as
    // well.
    EXPECT_EQ(750, LevelTrackbar(2)->value());
    EXPECT_EQ("3", LevelBox(Page(508)));
}

TEST_F(AutonomyWizardTest, closingKeepsTheValuesButNotTheEventsAndReopeningResets)
{
    SetLevel(4, 8);
    GetAutonomyProfile().dwFlags |= kThreatSpread;
    // Slot 3 belongs to task 4, as slots count from 0. The test does not delete the event: closing
    // the wizard takes it off the profile.
    GetAutonomyProfile().pEvents[3] = new AUTONOMYEVENT;
    Button(2)->click(); // Cancel
    QApplication::processEvents();
    EXPECT_EQ(nullptr, GetAutonomyWizard());
    // The profile can still be read after the wizard is gone, so a caller can take the chosen
    // values from it.
    EXPECT_EQ(8, GetTaskLevel(4));
    EXPECT_NE(0u, GetAutonomyProfile().dwFlags & kThreatSpread);
    EXPECT_EQ(nullptr, GetAutonomyProfile().pEvents[3]);
    // Creating the wizard is what resets the profile: level 8 returns to 3 and the flags and the
    // step to zero.
    CreateAutonomyWizard(platform::HandleFromWidget(m_main.get()));
    EXPECT_EQ(3, GetTaskLevel(4));
    EXPECT_EQ(0u, GetAutonomyProfile().dwFlags);
    EXPECT_EQ(0, GetAutonomyProfile().nStep);
}

TEST_F(AutonomyWizardTest, optionDialogsSetTheProfileAndApplyTheTimeoutToAll)
{
    // "Options..." is enabled from level 4 upwards, so the level comes before the click.
    SetLevel(1, 4);
    Child<QPushButton>(Page(507), 1523)->click();
    QWidget* dialog = GetAutonomyOptionsDialog();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("Coverage Autonomy Options", dialog->windowTitle());
    // The wizard is disabled while its options dialog is open and must be enabled again once that
    // closes.
    EXPECT_FALSE(Wizard()->isEnabled());
    EXPECT_EQ(500, dialog->findChild<QSlider*>("1031")->value()); // 2.5 of 0 to 5
    // Position 999 is the top of the range, 5.0. The change reaches the profile at once, with no
    // OK needed.
    dialog->findChild<QSlider*>("1031")->setSliderPosition(999);
    EXPECT_FLOAT_EQ(5.0f, GetAutonomyProfile().fBranchingDepth);
    dialog->findChild<QCheckBox*>("1016")->setChecked(true); // Window
    EXPECT_EQ(kCoverageWindow, GetAutonomyProfile().dwFlags);
    // Position 0 is the shortest timeout, 5, and 999 below gives 20. Slot 0 alone changes here;
    // slot 1 keeps its starting 12.
    dialog->findChild<QSlider*>("1588")->setSliderPosition(0);
    EXPECT_FLOAT_EQ(5.0f, GetAutonomyProfile().fTimeout[0]);
    EXPECT_FLOAT_EQ(12.0f, GetAutonomyProfile().fTimeout[1]); // not applied to all yet
    dialog->close();
    QApplication::processEvents();
    EXPECT_EQ(nullptr, GetAutonomyOptionsDialog());
    EXPECT_TRUE(Wizard()->isEnabled());

    SetLevel(4, 5);
    Child<QPushButton>(Page(510), 1523)->click();
    dialog = GetAutonomyOptionsDialog();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("Threat Assessment Level", dialog->windowTitle());
    // Ticked before the slider moves, so the new timeout must reach each task's slot and not just
    // the one of task 4.
    dialog->findChild<QCheckBox*>("1572")->setChecked(true); // Apply to all
    dialog->findChild<QSlider*>("1588")->setSliderPosition(999);
    for (float timeout : GetAutonomyProfile().fTimeout)
        EXPECT_FLOAT_EQ(20.0f, timeout);
    dialog->findChild<QCheckBox*>("1625")->setChecked(true); // Threat decay
    EXPECT_NE(0u, GetAutonomyProfile().dwFlags & kThreatDecay);
}

// A click on the banner, in its own coordinates.
void ClickBanner(QWidget* banner, int x, int y)
{
    const QPointF at(x, y);
    // A press without a release is enough, since the banner acts on the press.
    QMouseEvent press(QEvent::MouseButtonPress, at, banner->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(banner, &press);
}

TEST_F(AutonomyWizardTest, theBannersBoxMarksTheTaskAdaptive)
{
    QWidget* banner = Wizard()->findChild<QWidget*>("Banner Window");
    ASSERT_NE(nullptr, banner);
    const QImage start = banner->grab().toImage();
    // The generated picture, not a blank.
    EXPECT_NE(QColor(Qt::white).rgb(), start.pixel(3, 3));
    GoTo(1);
    const QImage coverage = banner->grab().toImage();
    // The tests take the box to begin 100 pixels from the right edge and to be centred on the
    // banner's height.
    const int boxX = banner->width() - 100, boxY = banner->height() / 2;
    EXPECT_EQ(QColor(Qt::white).rgb(), coverage.pixel(boxX + 3, boxY - 5)); // the empty box
    ClickBanner(banner, boxX - 5, boxY); // left of the box: nothing
    EXPECT_EQ(Page(507), Shown());
    // Seven pixels in from the box's left edge, well inside it. The adaptive page 521 then
    // replaces 507, with the level still at 3.
    ClickBanner(banner, boxX + 7, boxY);
    EXPECT_TRUE(IsCurrentTaskAdaptive());
    EXPECT_EQ(Page(521), Shown());
    EXPECT_EQ("3", LevelBox(Page(521)));
    const QImage marked = banner->grab().toImage();
    int dark = 0;
    // Counts dark pixels in a patch 11 wide and 13 high inside the box. That area was light when
    // empty, so a handful of dark ones is enough to show the mark.
    for (int y = boxY - 6; y <= boxY + 6; ++y)
        for (int x = boxX + 2; x <= boxX + 12; ++x)
            dark += qGray(marked.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(dark, 4) << "an X in the box";
    GoTo(6);
    // The summary shows "A" in place of a number for the adaptive task, while the next label keeps
    // its level 3.
    EXPECT_EQ("A", Child<QLabel>(Page(515), 1617)->text());
    EXPECT_EQ("3", Child<QLabel>(Page(515), 1618)->text());
    GoTo(1);
    // A second click on the box takes the mark away and brings the plain task page back.
    ClickBanner(banner, boxX + 7, boxY);
    EXPECT_EQ(Page(507), Shown());
}

// Whether the level line passes the point: a black pixel within two rows.
bool LineAt(const QImage& image, int x, int y)
{
    // The rows are clamped to the image, so y = 1 looks at rows 0 to 3. The column is not clamped:
    // x must lie inside the image.
    for (int row = std::max(y - 2, 0); row <= std::min(y + 2, image.height() - 1); ++row)
        if (qGray(image.pixel(x, row)) < 60)
            return true;
    return false;
}

// Starts with task 1 at level 3 and marked adaptive, so the graph on page 521 is ready for the
// mouse. Its tests work on the event list of that task.
class AdaptiveGraphTest : public AutonomyWizardTest {
protected:
    void SetUp() override
    {
        AutonomyWizardTest::SetUp();
        SetLevel(1, 3);
        GetAutonomyProfile().dwFlags |= AdaptiveBit(1);
        // The bit was set straight in the profile, behind the wizard's back, so the wizard has to
        // be told to show it.
        UpdateAutonomyWizard();
        // By name: the graph declares no meta-object of its own to cast by.
        m_graph = Page(521)->findChild<QWidget*>("Adaptive Graph Window");
        ASSERT_NE(nullptr, m_graph);
        m_graph->grab(); // lays out and paints
    }
    void Mouse(QEvent::Type type, int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPointF at(x, y);
        // Follows Qt's convention: a release no longer counts its button as held, and a move names
        // no button but reports the held one. A move sent with the default button is therefore a
        // drag with the left button.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, m_graph->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(m_graph, &event);
    }
    // On the level line this adds an event and opens its options, so callers close that dialog
    // before they go on.
    void Click(int x, int y)
    {
        Mouse(QEvent::MouseButtonPress, x, y);
        Mouse(QEvent::MouseButtonRelease, x, y);
    }
    // The head of the list for task 1. It changes when an event is added in front or when painting
    // sorts the list, so a kept pointer may stop being the head.
    static AUTONOMYEVENT* Events() { return GetAutonomyProfile().pEvents[0]; }
    static QWidget* EventDialog() { return platform::WidgetFromHandle(GetEventOptionsDialog()); }
    void CloseEventDialog()
    {
        CloseEventOptionsDialog();
        QApplication::processEvents();
    }
    int Y(int level) const { return GraphLevelY(level, m_graph->height()); }
    // An event's position is a fraction of the graph's width, so 0.5 is the middle.
    int X(float position) const { return int(float(m_graph->width()) * position); }

    QWidget* m_graph = nullptr;
};

TEST_F(AdaptiveGraphTest, withoutEventsOneFlatLineAtTheTasksLevel)
{
    const QImage image = m_graph->grab().toImage();
    // Sampled near both ends and in the middle, as the line must cross the whole width.
    for (int x : {5, m_graph->width() / 2, m_graph->width() - 5}) {
        EXPECT_TRUE(LineAt(image, x, Y(3))) << x;
        EXPECT_FALSE(LineAt(image, x, Y(5))) << x; // no line elsewhere
    }
}

TEST_F(AdaptiveGraphTest, aClickOnTheLineAddsAnEventAndOpensItsOptionsOnRelease)
{
    const int x = m_graph->width() / 2;
    // Four pixels below the line still counts as a click on it. The press already adds the event;
    // the release opens the dialog.
    Mouse(QEvent::MouseButtonPress, x, Y(3) + 4);
    ASSERT_NE(nullptr, Events());
    EXPECT_EQ(nullptr, GetEventOptionsDialog()); // not before the release
    EXPECT_NEAR(0.5f, Events()->fPosition, 0.01f);
    EXPECT_EQ(3, Events()->nLevel);
    Mouse(QEvent::MouseButtonRelease, x, Y(3) + 4);
    ASSERT_NE(nullptr, EventDialog());
    EXPECT_EQ("Event options", EventDialog()->windowTitle());
    EXPECT_FALSE(Wizard()->isEnabled());
    CloseEventDialog();
    EXPECT_EQ(nullptr, GetEventOptionsDialog());
    EXPECT_TRUE(Wizard()->isEnabled());
    // A click away from the line adds nothing.
    Click(m_graph->width() / 4, Y(8));
    EXPECT_EQ(nullptr, Events()->pNext);
    EXPECT_EQ(nullptr, GetEventOptionsDialog());
}

TEST_F(AdaptiveGraphTest, eventsAreDrawnLeftToRightAndStepsDragTheirLevel)
{
    Click(X(0.2f), Y(3));
    // The open dialog disables the wizard, and the graph with it, so it has to go before the next
    // click.
    CloseEventDialog();
    Click(X(0.8f), Y(3));
    ASSERT_NE(nullptr, Events());
    EXPECT_GT(Events()->fPosition, 0.5f); // the newest first, until a paint
    // Painting sorts the list by position. Before it the head is the event at 0.8, after it the
    // one at 0.2.
    m_graph->grab();
    CloseEventDialog();
    EXPECT_LT(Events()->fPosition, 0.5f);
    ASSERT_NE(nullptr, Events()->pNext);
    EXPECT_GT(Events()->pNext->fPosition, 0.5f);

    // Drag the second step up to level 8: the line then runs at 8 after it.
    AUTONOMYEVENT* second = Events()->pNext;
    const int stepX = X(second->fPosition);
    // Eight pixels above the line but at the step's own x, so the press takes hold of the step and
    // adds no event.
    Mouse(QEvent::MouseButtonPress, stepX, Y(3) - 8);
    Mouse(QEvent::MouseMove, stepX, Y(8));
    Mouse(QEvent::MouseButtonRelease, stepX, Y(8));
    EXPECT_EQ(8, second->nLevel);
    EXPECT_EQ(nullptr, GetEventOptionsDialog()); // not a new event
    const QImage image = m_graph->grab().toImage();
    // Halfway between the step and the right edge, where the line must run at the second event's
    // new level.
    const int after = (stepX + m_graph->width()) / 2;
    EXPECT_TRUE(LineAt(image, after, Y(8)));
    EXPECT_FALSE(LineAt(image, after, Y(3)));
    // Moving the mouse shows the level under it and its description.
    Mouse(QEvent::MouseMove, 10, Y(6));
    EXPECT_EQ("6", LevelBox(Page(521)));
    EXPECT_EQ(GetLevelDescription(1, 6), Description(Page(521)));
}

TEST_F(AdaptiveGraphTest, eventOptionsNameTheEventAfterItsTriggerAndDeleteOnlyIt)
{
    Click(X(0.3f), Y(3));
    CloseEventDialog();
    Click(X(0.7f), Y(3));
    CloseEventDialog();
    m_graph->grab(); // sorts and places the labels
    AUTONOMYEVENT* first = Events();
    // Painting fills in the label's rectangle. This copy is used again further down, when the
    // event may no longer have the same name.
    const RECT label = first->rcLabel;
    // A right press on the label opens the options of an event that already exists, with no
    // release needed.
    Mouse(QEvent::MouseButtonPress, (label.left + label.right) / 2, (label.top + label.bottom) / 2, Qt::RightButton);
    QWidget* dialog = EventDialog();
    ASSERT_NE(nullptr, dialog);
    auto* deadMan = dialog->findChild<QCheckBox*>("1632");
    auto* inactivity = dialog->findChild<QSpinBox*>("1077");
    auto* name = dialog->findChild<QLineEdit*>("1554");
    EXPECT_FALSE(inactivity->isEnabled());
    // Ticking a trigger names the event after it, enables its threshold box and writes its bit to
    // the event at once.
    deadMan->setChecked(true);
    EXPECT_EQ("DeadMan", name->text());
    EXPECT_EQ("DeadMan", first->name);
    EXPECT_TRUE(inactivity->isEnabled());
    EXPECT_EQ(0x40u, first->dwTriggers);
    // Unticking disables the threshold again but keeps the name given before.
    deadMan->setChecked(false);
    EXPECT_EQ("DeadMan", name->text());
    EXPECT_FALSE(inactivity->isEnabled());
    // The limits and starting values of the eight threshold boxes, by id.
    const struct {
        int id, min, max, value;
    } kRanges[] = {{1387, 0, 300, 60}, {1076, 0, 300, 60}, {1077, 1, 600, 60}, {1078, 1, 600, 60},
                   {1079, 1, 10, 5},   {1080, 1, 10, 5},   {1081, 1, 10, 3},   {1082, 1, 100, 30}};
    for (const auto& r : kRanges) {
        auto* spin = dialog->findChild<QSpinBox*>(QString::number(r.id));
        ASSERT_NE(nullptr, spin) << r.id;
        EXPECT_EQ(r.min, spin->minimum()) << r.id;
        EXPECT_EQ(r.max, spin->maximum()) << r.id;
        EXPECT_EQ(r.value, spin->value()) << r.id;
    }
    dialog->findChild<QCheckBox*>("1634")->setChecked(true); // Okays
    dialog->findChild<QSpinBox*>("1079")->setValue(9);
    EXPECT_EQ(9, first->nAcceptances);
    EXPECT_EQ(10, name->maxLength());
    // An event may not be left without a name: once the dialog is closed, the empty text has
    // become "Event".
    name->clear();
    CloseEventDialog();
    EXPECT_EQ("Event", first->name);

    // Delete the first event: the second stays.
    AUTONOMYEVENT* second = first->pNext;
    Mouse(QEvent::MouseButtonPress, (label.left + label.right) / 2, (label.top + label.bottom) / 2, Qt::RightButton);
    ASSERT_NE(nullptr, EventDialog());
    EventDialog()->findChild<QPushButton*>("1523")->click();
    QApplication::processEvents();
    EXPECT_EQ(nullptr, GetEventOptionsDialog());
    // The list's head must move on to the second event, whose own link stays null.
    EXPECT_EQ(second, Events());
    EXPECT_EQ(nullptr, second->pNext);
    EXPECT_TRUE(Wizard()->isEnabled());
}

TEST_F(AdaptiveGraphTest, eventThresholdsAreSteppedWithTheirArrowsNeverTyped)
{
    Click(X(0.5f), Y(3));
    QWidget* dialog = EventDialog();
    ASSERT_NE(nullptr, dialog);
    dialog->findChild<QCheckBox*>("1634")->setChecked(true); // Okays
    auto* okays = dialog->findChild<QSpinBox*>("1079");
    ASSERT_EQ(5, okays->value());
    // With the whole text selected, a typed 9 would replace the 5 if typing were accepted.
    okays->selectAll();
    QKeyEvent nine(QEvent::KeyPress, Qt::Key_9, Qt::NoModifier, "9");
    QApplication::sendEvent(okays, &nine);
    EXPECT_EQ("5", okays->text().toStdString());
    EXPECT_EQ(5, Events()->nAcceptances);
    // The Up arrow steps the value from 5 to 6 and passes it to the event at once.
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(okays, &up);
    EXPECT_EQ(6, Events()->nAcceptances);
    const QList<QSpinBox*> thresholds = dialog->findChildren<QSpinBox*>();
    EXPECT_EQ(8, thresholds.size());
    for (const QSpinBox* box : thresholds) {
        // The inner line edit is the read-only part. Making the spin box itself read-only would
        // stop its arrows as well.
        const auto* text = box->findChild<QLineEdit*>();
        ASSERT_NE(nullptr, text);
        EXPECT_TRUE(text->isReadOnly()) << box->objectName().toStdString();
    }
    CloseEventDialog();
}

TEST_F(AdaptiveGraphTest, closingTheWizardWithEventOptionsOpenLeavesNothingBehind)
{
    Click(X(0.5f), Y(3));
    ASSERT_NE(nullptr, GetEventOptionsDialog());
    // The dialog edits an event that goes away with the wizard, so closing the wizard has to take
    // the dialog with it.
    Wizard()->close();
    QApplication::processEvents();
    EXPECT_EQ(nullptr, GetEventOptionsDialog());
    EXPECT_EQ(nullptr, Events());
}

// Every task's options and an event's options open whole under a window
// manager's title bar: their titles, every control at its size and each
// value beside its label.
TEST_F(AdaptiveGraphTest, theWizardAndEveryOptionsDialogOpenWhole)
{
    EXPECT_THAT(testsupport::WholeWindowFaults(Wizard()), testing::IsEmpty());
    const int x = m_graph->width() / 2;
    Mouse(QEvent::MouseButtonPress, x, Y(3) + 4);
    Mouse(QEvent::MouseButtonRelease, x, Y(3) + 4);
    // Lets the dialog finish showing and laying out before it is measured.
    QApplication::processEvents();
    ASSERT_NE(nullptr, EventDialog());
    EXPECT_THAT(testsupport::WholeWindowFaults(EventDialog()), testing::IsEmpty());
    CloseEventDialog();
    for (int task = 1; task <= 5; ++task) {
        // Level 10 enables "Options..." on each task. Task 1 is adaptive in this fixture, but its
        // level page is still found by id.
        SetLevel(task, 10);
        Child<QPushButton>(Page(506 + task), 1523)->click();
        QApplication::processEvents();
        QWidget* dialog = GetAutonomyOptionsDialog();
        ASSERT_NE(nullptr, dialog) << "task " << task;
        EXPECT_THAT(testsupport::WholeWindowFaults(dialog), testing::IsEmpty())
            << '"' << dialog->windowTitle().toStdString() << "\" at " << dialog->width() << "x" << dialog->height();
        // The wizard is disabled while a dialog is open, and a disabled button ignores click(), so
        // the dialog is closed before the next task.
        CloseAutonomyOptionsDialog();
        QApplication::processEvents();
    }
}

} // namespace
