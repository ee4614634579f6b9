/*
 * Drives platform windows through Qt events and Win32 calls and checks which messages reach their
 * procedure. The procedure logs what it receives in g_seen, and Messages picks the kinds a test
 * asks about in order of arrival. The fixture gives each of its tests a new window that is already
 * on screen and an emptied log, so what the log holds was caused by the test. The last test works
 * without the fixture because its window must start hidden. The log and the switch that refuses
 * closing are globals, so they have to be reset before a test relies on them.
 */
#include "platform/win/MessageQueue.h"
#include "platform/win/SizeMoveBracket.h"
#include "platform/win/Window.h"
#include "platform/win/WindowManagerMoves.h"
#include "platform/win/Windows.h"
#include "support/OnScreen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The parameters are kept as raw numbers. Where lParam carries a pointer, as with
// WM_GETMINMAXINFO, it is good only during the call and must not be followed from the log later.
struct SeenMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<SeenMessage> g_seen;
bool g_closeRefused = false;

// Logs before handling, so a message sent from within DefWindowProc is listed after the one that
// led to it: WM_SYSCOMMAND, then WM_CLOSE, then WM_DESTROY.
LRESULT MessageRecordingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_seen.push_back({message, wParam, lParam});
    if (message == WM_GETMINMAXINFO) {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize = POINT{120, 110};
        return 0;
    }
    // Answering without DefWindowProc is what keeps the window alive, since the default handling
    // of WM_CLOSE destroys it.
    if (message == WM_CLOSE && g_closeRefused)
        return 0;
    return DefWindowProc(hWnd, message, wParam, lParam);
}

// The text decides whether a character message comes between down and up: "a" brings a WM_CHAR,
// while F2 is sent with none.
void Key(QWidget* widget, int key, const QString& text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &down);
    QApplication::sendEvent(widget, &up);
}

// The held buttons are given as they stand after each event, as Qt does: left on the press, none
// on the release. The press must carry it for MK_LBUTTON to show up in wParam.
void Click(QWidget* widget, QPoint at)
{
    const QPointF local(at), global(widget->mapToGlobal(at));
    QMouseEvent down(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
    QApplication::sendEvent(widget, &up);
}

// The result follows the order of arrival, not the order of the wanted list, and keeps repeats, so
// comparing it with a vector checks order and number at once.
std::vector<UINT> Messages(std::initializer_list<UINT> wanted)
{
    std::vector<UINT> found;
    for (const SeenMessage& seen : g_seen)
        for (UINT w : wanted)
            if (seen.message == w)
                found.push_back(seen.message);
    return found;
}

// Runs the event loop for a while, or until the procedure has seen the message.
void RunEventsFor(int milliseconds, UINT until = WM_NULL)
{
    QElapsedTimer waited;
    waited.start();
    // A message already in the log ends the wait at once, so clear g_seen first when a fresh one
    // is meant. WM_NULL stands for no early end. The sleep lets timers fall due before
    // processEvents runs them.
    while (waited.elapsed() < milliseconds && (until == WM_NULL || Messages({until}).empty())) {
        QThread::msleep(20);
        QApplication::processEvents();
    }
}

class WindowMessagesTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_seen.clear();
        g_closeRefused = false;
        WNDCLASS windowClass{CS_DBLCLKS, MessageRecordingProc, nullptr, nullptr, "Test Window"};
        RegisterClass(&windowClass);
        m_hWnd = CreateWindow("Test Window", "Test", WS_POPUP | WS_VISIBLE, 20, 30, 300, 200, nullptr, nullptr,
            nullptr, nullptr);
        ASSERT_NE(nullptr, m_hWnd);
        testsupport::WaitUntilOnScreen(Widget());
        // Emptied a second time, to drop the messages that creating and showing the window
        // brought.
        g_seen.clear();
    }
    void TearDown() override
    {
        DestroyWindow(m_hWnd);
        QApplication::processEvents();
        // Comes last, so that messages posted while the window went away are dropped too and none
        // waits in the queue for the next test.
        platform::ClearMessageQueue();
    }

    QWidget* Widget() { return platform::WidgetFromHandle(m_hWnd); }

    HWND m_hWnd = nullptr;
};

TEST_F(WindowMessagesTest, aUsersResizesAreBracketedAsOneDragThatEndsWhenTheyStop)
{
    Widget()->resize(320, 220);
    Widget()->resize(340, 240);
    testsupport::WaitUntilOnScreen(Widget());
    // Under a window manager the server may report a size again that Qt
    // has already passed; the sizes stay inside the one drag all the same.
    const std::vector<UINT> during = Messages({WM_ENTERSIZEMOVE, WM_SIZE, WM_EXITSIZEMOVE});
    // At least the start and the two sizes. The next two checks then leave room for nothing but
    // sizes after the start: with three messages, two must be WM_SIZE, so neither an end nor a
    // second start has come yet.
    ASSERT_GE(during.size(), 3u);
    EXPECT_EQ(WM_ENTERSIZEMOVE, during.front());
    EXPECT_EQ(during.size() - 1, size_t(std::count(during.begin(), during.end(), UINT(WM_SIZE))));
    QElapsedTimer waited;
    waited.start();
    while (Messages({WM_EXITSIZEMOVE}).empty() && waited.elapsed() < 3000)
    {
        QThread::msleep(20);
        QApplication::processEvents();
    }
    EXPECT_EQ(1u, Messages({WM_EXITSIZEMOVE}).size());
    // A reference into g_seen, valid only until another message is logged; no events run from here
    // to the end of the test. The first size must be 320 by 220 and the last 340 by 240, with the
    // width in the low word.
    const SeenMessage& size = *std::find_if(g_seen.begin(), g_seen.end(), [](const SeenMessage& s) { return s.message == WM_SIZE; });
    EXPECT_EQ(SIZE_RESTORED, size.wParam);
    EXPECT_EQ(320, LOWORD(size.lParam));
    EXPECT_EQ(220, HIWORD(size.lParam));
    const auto last = std::find_if(g_seen.rbegin(), g_seen.rend(), [](const SeenMessage& s) { return s.message == WM_SIZE; });
    EXPECT_EQ(340, LOWORD(last->lParam));
    EXPECT_EQ(240, HIWORD(last->lParam));
}

// A window manager that drags the window for the user tells only when the
// drag begins and when the user lets go: the window stays in one move
// however long the hand stands still, and the place that comes after the
// user let go opens no second one.
TEST_F(WindowMessagesTest, aWindowManagersDragIsOneMoveUntilTheUserLetsGo)
{
    platform::WindowManagerMove begins(true), ends(false);
    QApplication::sendEvent(Widget(), &begins);
    Widget()->resize(320, 220);
    // Several settle times pass without a change, long enough for an ordinary run of resizes to be
    // closed. An end in the log here would mean that the pause had ended the drag.
    RunEventsFor(4 * platform::SizeMoveBracket::kSettleMilliseconds);
    EXPECT_EQ((std::vector<UINT>{WM_ENTERSIZEMOVE}), Messages({WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}))
        << "the window is still held";
    QApplication::sendEvent(Widget(), &ends);
    Widget()->move(Widget()->pos() + QPoint(30, 20));
    RunEventsFor(3000, WM_EXITSIZEMOVE);
    // The wait before stops at the first end. This one gives a second move, opened by the late
    // change of place, time to show itself in the log.
    RunEventsFor(2 * platform::SizeMoveBracket::kSettleMilliseconds);
    EXPECT_EQ((std::vector<UINT>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}), Messages({WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
}

TEST_F(WindowMessagesTest, aSizeTheProgramAsksForIsNoDrag)
{
    SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
    testsupport::WaitUntilOnScreen(Widget());
    // One size and no start of a drag. Two WM_SIZE for the one call would fail as well.
    EXPECT_EQ((std::vector<UINT>{WM_SIZE}), Messages({WM_ENTERSIZEMOVE, WM_SIZE}));
    RECT client{};
    GetClientRect(m_hWnd, &client);
    EXPECT_EQ(400, client.right);
    EXPECT_EQ(300, client.bottom);
}

TEST_F(WindowMessagesTest, theMinimumSizeComesFromTheProcedure)
{
    // Asks for 10 by 10, below the 120 by 110 the procedure names in WM_GETMINMAXINFO. The window
    // has no caption, so the client area shows the raised size directly.
    SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOZORDER);
    testsupport::WaitUntilOnScreen(Widget());
    RECT client{};
    GetClientRect(m_hWnd, &client);
    EXPECT_EQ(120, client.right);
    EXPECT_EQ(110, client.bottom);
}

TEST_F(WindowMessagesTest, theCloseBoxIsTheSystemCloseCommandAndTheDefaultClosesAndDestroys)
{
    g_closeRefused = true;
    Widget()->close();
    // WM_DESTROY is in the filter to prove that it did not come.
    EXPECT_EQ((std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE}), Messages({WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
    EXPECT_TRUE(IsWindow(m_hWnd));

    g_seen.clear();
    g_closeRefused = false;
    Widget()->close();
    EXPECT_EQ((std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}),
        Messages({WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(IsWindow(m_hWnd));
}

TEST_F(WindowMessagesTest, keysAndMouseBecomeTheirMessages)
{
    Key(Widget(), Qt::Key_F2, QString());
    Key(Widget(), Qt::Key_A, "a");
    Click(Widget(), QPoint(15, 25));
    std::vector<SeenMessage> input;
    // The range takes in key, character and button messages. Mouse moves lie inside it too and are
    // left out, since they would shift the fixed positions checked below.
    for (const SeenMessage& s : g_seen)
        if (s.message >= WM_KEYDOWN && s.message <= WM_MBUTTONUP && s.message != WM_MOUSEMOVE)
            input.push_back(s);
    ASSERT_EQ(7u, input.size()); // F2 down, up; A down, char, up; button down, up
    EXPECT_EQ(WM_KEYDOWN, input[0].message);
    EXPECT_EQ(0x71u, input[0].wParam);
    EXPECT_EQ(WM_KEYUP, input[1].message);
    // The key message carries the key's code, a capital 'A' even without Shift, while WM_CHAR
    // carries the typed letter 'a'.
    EXPECT_EQ(WPARAM('A'), input[2].wParam);
    EXPECT_EQ(WM_CHAR, input[3].message);
    EXPECT_EQ(WPARAM('a'), input[3].wParam);
    EXPECT_EQ(WM_KEYUP, input[4].message);
    EXPECT_EQ(WM_LBUTTONDOWN, input[5].message);
    EXPECT_EQ(MK_LBUTTON, input[5].wParam);
    EXPECT_EQ(15, GET_X_LPARAM(input[5].lParam));
    EXPECT_EQ(25, GET_Y_LPARAM(input[5].lParam));
    EXPECT_EQ(WM_LBUTTONUP, input[6].message);
}

TEST_F(WindowMessagesTest, postedMessagesWaitForTheLoopAndQuitEndsIt)
{
    EXPECT_TRUE(platform::PostWindowMessage(m_hWnd, WM_APP + 1, 7, 8));
    EXPECT_FALSE(platform::PostWindowMessage(reinterpret_cast<HWND>(0x10), WM_APP, 0, 0));
    // Posting only queues: the procedure sees nothing until DispatchMessage below.
    EXPECT_TRUE(Messages({WM_APP + 1}).empty());
    // Quit is asked for before the posted message is fetched, yet GetMessage must hand out that
    // message first and report the quit, by returning FALSE, only on the second call. The exit
    // code 3 arrives in wParam.
    PostQuitMessage(3);
    MSG msg{};
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(WM_APP + 1, msg.message);
    DispatchMessage(&msg);
    EXPECT_EQ(1u, Messages({WM_APP + 1}).size());
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_APP, WM_APP + 10, PM_REMOVE));
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(WM_QUIT, msg.message);
    EXPECT_EQ(3u, msg.wParam);
}

} // namespace

namespace {

// The window is made without WS_VISIBLE, resized while hidden and only then shown. Events run
// between the two steps, so that what the resize causes is logged before the showing, and the last
// WM_SIZE must say SIZE_RESTORED.
TEST(HiddenWindowMessages, aWindowSizedWhileHiddenReportsItselfRestoredOnceShown)
{
    g_seen.clear();
    WNDCLASS windowClass{CS_DBLCLKS, MessageRecordingProc, nullptr, nullptr, "Hidden Test Window"};
    RegisterClass(&windowClass);
    HWND hWnd = CreateWindow("Hidden Test Window", "Test", WS_POPUP, 20, 30, 300, 200, nullptr, nullptr, nullptr,
        nullptr);
    ASSERT_NE(nullptr, hWnd);
    SetWindowPos(hWnd, HWND_TOP, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
    QApplication::processEvents();
    ShowWindow(hWnd, SW_SHOWNORMAL);
    QApplication::processEvents();
    // The last size message decides whether the program thinks it is shown.
    const auto last = std::find_if(g_seen.rbegin(), g_seen.rend(), [](const SeenMessage& s) { return s.message == WM_SIZE; });
    ASSERT_NE(g_seen.rend(), last);
    EXPECT_EQ(SIZE_RESTORED, last->wParam);
    DestroyWindow(hWnd);
    QApplication::processEvents();
    platform::ClearMessageQueue();
}

} // namespace
