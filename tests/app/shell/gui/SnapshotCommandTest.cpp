// The "Snapshots" commands: the debug photo, deleting the current photo and
// deleting them all.
#include "TalvexFixture.h"
#include "aircraft/Snapshot.h"
#include "app/services/MessageService.h"
#include "app/shell/CommandIds.h"
#include "mission/PhotoOp.h"
#include "platform/win/Window.h"
#include "support/OnScreen.h"
#include "view/Camera.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <functional>

namespace {

class SnapshotCommandTest : public testsupport::TalvexFixture {
protected:
    void Command(int id) { SendMessage(m_app->GetHwnd(), WM_COMMAND, WPARAM(id), 0); }
    bool Enabled(int id) { return (m_app->GetCommandState(id) & CTalvex::kCommandEnabled) != 0; }

    // The application in game mode 2 with one debug photo taken; null
    // when none was.
    CSnapshot* MakeWithADebugPhoto()
    {
        Make(2).TakeDebugPhoto();
        Frame();
        return CSnapshot::GetFirst();
    }

    // Ctrl+Q, then frames until the camera has flown to the first photo.
    void ShowFirstPhoto()
    {
        CCamera* camera = CCamera::GetMainCamera();
        Type(Qt::Key_Q, Qt::ControlModifier);
        for (int i = 0; i < 80 && camera->GetMode() == CCamera::kModeTransition; ++i)
            Frame();
    }
};

TEST_F(SnapshotCommandTest, ctrlCInModeTwoMakesTheNextFrameAPhotoOfNoAircraft)
{
    CTalvex& app = Make(2);
    EXPECT_TRUE(Enabled(cmd::kChipSnapshot));
    Command(cmd::kChipSnapshot);
    EXPECT_TRUE(app.IsPhotoPending());
    Frame();
    ASSERT_EQ(1, CSnapshot::GetCount());
    EXPECT_EQ(-1, CSnapshot::GetFirst()->GetAircraftId());
    EXPECT_EQ(-1, CSnapshot::GetFirst()->GetPhotoOpId());
}

TEST_F(SnapshotCommandTest, deletingPhotosTakesBackTheirRedFlagsAndLetsThemFade)
{
    CTalvex& app = Make(2);
    auto* photoOp = new CPhotoOp(10, 10, 0, 0, 0, 1, 50);
    EXPECT_FALSE(Enabled(cmd::kDeleteAllSnapshots));
    app.TakeDebugPhoto();
    Frame();
    CSnapshot* debug = CSnapshot::GetFirst();
    ASSERT_NE(nullptr, debug);
    CSnapshot* red = CSnapshot::Create(1.0f, 3, photoOp->GetId());
    ASSERT_NE(nullptr, red);
    red->Judge(CSnapshot::kRedFlag);
    EXPECT_FALSE(Enabled(cmd::kDeleteSnapshot)) << "no current photo";
    CSnapshot::SetCurrent(debug);
    EXPECT_TRUE(Enabled(cmd::kDeleteSnapshot));
    Command(cmd::kDeleteSnapshot);
    EXPECT_TRUE(debug->IsDeleted());
    EXPECT_EQ(red, CSnapshot::GetCurrent()) << "its neighbour";

    EXPECT_TRUE(Enabled(cmd::kDeleteAllSnapshots));
    Command(cmd::kDeleteAllSnapshots);
    EXPECT_EQ(0, photoOp->GetRedFlagCount());
    EXPECT_EQ(2, CSnapshot::GetCount()) << "they fade first";
    for (int i = 0; i < 12; ++i)
        Frame();
    EXPECT_EQ(0, CSnapshot::GetCount());
}

TEST_F(SnapshotCommandTest, ctrlQFliesToTheFirstPhotoAndOpensItsBarAsAClickOnItDoes)
{
    CSnapshot* photo = MakeWithADebugPhoto();
    ASSERT_NE(nullptr, photo);
    CTalvex& app = *m_app;
    CCamera* camera = CCamera::GetMainCamera();
    Type(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(photo, CSnapshot::GetCurrent());
    EXPECT_EQ(CCamera::kModeTransition, camera->GetMode());
    // Selected on the way, as a click selects it: the camera arrives in
    // front of it and the bar opens.
    EXPECT_EQ(photo, CGameObject::GetSelected());
    for (int i = 0; i < 80 && camera->GetMode() == CCamera::kModeTransition; ++i)
        Frame();
    EXPECT_EQ(CCamera::kModePhotoView, camera->GetMode());
    EXPECT_NE(nullptr, CSnapshot::GetPhotoDialog());

    CGameObject::SetSelected(photo);
    Command(cmd::kFirstPhoto);
    for (int i = 0; i < 80 && camera->GetMode() == CCamera::kModeTransition; ++i)
        Frame();
    EXPECT_EQ(CCamera::kModePhotoView, camera->GetMode());
    QWidget* bar = platform::WidgetFromHandle(CSnapshot::GetPhotoDialog());
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ(photo, CSnapshot::GetCurrent());

    // A click on the photo in the view only holds the mouse.
    SendMessage(app.GetHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, LPARAM(300 << 16 | 400));
    SendMessage(app.GetHwnd(), WM_LBUTTONUP, 0, LPARAM(300 << 16 | 400));
    EXPECT_EQ(CCamera::kModePhotoView, camera->GetMode());

    // The bar moves with the main window and goes when it is resized; a
    // minimise takes it down with the main window, and the restore to its
    // size after it brings it back where it was.
    const QPoint before = bar->pos();
    QWidget* main = platform::WidgetFromHandle(app.GetHwnd());
    main->move(main->pos() + QPoint(30, 20));
    QApplication::processEvents();
    SendMessage(app.GetHwnd(), WM_MOVE, 0, 0);
    ASSERT_EQ(bar, platform::WidgetFromHandle(CSnapshot::GetPhotoDialog())) << "a move keeps the bar";
    EXPECT_EQ(before + QPoint(30, 20), bar->pos());
    RECT client{};
    GetClientRect(app.GetHwnd(), &client);
    const LPARAM sameSize = MAKELPARAM(client.right - client.left, client.bottom - client.top);
    struct Case {
        const char* what;
        WPARAM kind;
        LPARAM size;
        bool kept;
        bool minimised;
    } cases[] = {
        {"minimised", SIZE_MINIMIZED, 0, true, true},
        {"restored to its size", SIZE_RESTORED, sameSize, true, false},
        {"resized", SIZE_RESTORED, 0, false, false},
    };
    for (const Case& c : cases) {
        SendMessage(app.GetHwnd(), WM_SIZE, c.kind, c.size);
        QApplication::processEvents();
        EXPECT_EQ(c.kept ? bar : nullptr, platform::WidgetFromHandle(CSnapshot::GetPhotoDialog())) << c.what;
        EXPECT_EQ(c.kept ? photo : nullptr, CSnapshot::GetCurrent()) << c.what;
        if (c.kept) {
            EXPECT_EQ(before + QPoint(30, 20), bar->pos()) << c.what;
            // The window manager tells of the minimising a while later,
            // and of the restore after it.
            testsupport::HandleEventsUntil([&] { return bar->isMinimized() == c.minimised; });
            EXPECT_EQ(c.minimised, bar->isMinimized()) << c.what;
        }
    }
}

TEST_F(SnapshotCommandTest, ctrlQBringsBackABarTheUserMinimised)
{
    CTalvex& app = Make(2);
    app.TakeDebugPhoto();
    Frame();
    CCamera* camera = CCamera::GetMainCamera();
    ShowFirstPhoto();
    QWidget* bar = platform::WidgetFromHandle(CSnapshot::GetPhotoDialog());
    ASSERT_NE(nullptr, bar);
    // Minimised through the window manager, the main window staying up:
    // once the bar stands on the screen, or the manager's mapping of it
    // would bring it back.
    testsupport::WaitUntilOnScreen(bar);
    bar->showMinimized();
    ASSERT_TRUE(testsupport::HandleEventsUntil([bar] { return bar->isMinimized(); }));
    ShowFirstPhoto();
    EXPECT_EQ(CCamera::kModePhotoView, camera->GetMode());
    ASSERT_EQ(bar, platform::WidgetFromHandle(CSnapshot::GetPhotoDialog()));
    EXPECT_FALSE(bar->isMinimized());
    EXPECT_TRUE(bar->isVisible());
}

// Space detaches the camera wherever the keys are, the photo's bar too once
// a click on its empty part has them, and Alt+1 to Alt+5 choose another
// camera: the camera leaves the photo, and the viewer with it, so that
// nothing is left open that no longer answers. The next showing answers as
// the first did: a drag over the photo makes a chip.
TEST_F(SnapshotCommandTest, aCameraCommandLeavesTheViewerAndTheNextShowingAnswers)
{
    CSnapshot* photo = MakeWithADebugPhoto();
    ASSERT_NE(nullptr, photo);
    CTalvex& app = *m_app;
    CCamera* camera = CCamera::GetMainCamera();
    // The keys into the bar, as a click on its empty part (left of the
    // serial number and the time stamp) gives them to it.
    const auto typeIntoTheBar = [](int key) {
        QWidget* bar = platform::WidgetFromHandle(CSnapshot::GetPhotoDialog());
        testsupport::WaitUntilOnScreen(bar);
        const QPoint empty(bar->width() / 2, bar->height() - 2);
        bar->activateWindow();
        testsupport::HandleEventsUntil([bar] { return bar->isActiveWindow(); });
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent click(type, empty, bar->mapToGlobal(empty), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(bar, &click);
        }
        QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : bar;
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent press(type, key, Qt::NoModifier, key == Qt::Key_Space ? " " : "");
            QApplication::sendEvent(keys, &press);
        }
    };
    const struct {
        const char* what;
        std::function<void()> press;
        int mode;
    } commands[] = {
        {"Space in the bar", [&] { typeIntoTheBar(Qt::Key_Space); }, cmd::kFlywheel},
        {"Space in the view", [&] { Type(Qt::Key_Space); }, cmd::kFlywheel},
        {"Alt+2", [&] { Type(Qt::Key_2, Qt::AltModifier); }, cmd::kChaseFixed},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.what);
        ShowFirstPhoto();
        ASSERT_NE(nullptr, CSnapshot::GetPhotoDialog());
        c.press();
        DispatchPosted();
        Frame();
        EXPECT_EQ(c.mode, camera->GetMode());
        EXPECT_EQ(nullptr, CSnapshot::GetPhotoDialog()) << "the bar of a viewer that no longer shows the photo";
        EXPECT_EQ(nullptr, CSnapshot::GetCurrent());
    }

    ShowFirstPhoto();
    ASSERT_EQ(CCamera::kModePhotoView, camera->GetMode());
    const RECT v = CSnapshot::GetViewerRect();
    const LPARAM from = MAKELPARAM(v.left + (v.right - v.left) / 4, v.top + (v.bottom - v.top) / 4);
    const LPARAM to = MAKELPARAM(v.left + (v.right - v.left) / 2, v.top + (v.bottom - v.top) / 2);
    SendMessage(app.GetHwnd(), WM_MOUSEMOVE, 0, from);
    SendMessage(app.GetHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, from);
    Frame();
    SendMessage(app.GetHwnd(), WM_MOUSEMOVE, MK_LBUTTON, to);
    Frame();
    SendMessage(app.GetHwnd(), WM_LBUTTONUP, 0, to);
    Frame();
    EXPECT_TRUE(photo->HasChips());
}

} // namespace
