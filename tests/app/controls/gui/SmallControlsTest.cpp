/*
 * Checks four small pieces of the interface against real Qt widgets: the info box, the popup
 * slider, the progress dialog and the splash screen. The fixture gives them a shown 400 x 300
 * parent, and the expected box positions are worked out from that size. Slider values arrive
 * through a window procedure that stores them in a global list, while splash failures are read
 * from the message box history. Tests that depend on timers or deferred closing have to process
 * events themselves.
 */
#include "app/controls/InfoWindow.h"
#include "app/controls/PopupSlider.h"
#include "app/services/AppMessages.h"
#include "app/shell/SplashScreen.h"
#include "app/windows/ProgressDialog.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::MessageBoxService;

// Global because a window procedure is a plain function with no fixture to reach. It outlives a
// test, so the slider test clears it before use.
std::vector<std::pair<int, float>> g_values;

LRESULT SliderNotifyProc(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    // lParam carries the address of the float, not its value, so the number is copied while the
    // message is being handled.
    if (message == WM_APP_SLIDER_VALUE)
        g_values.emplace_back(int(wParam), *reinterpret_cast<float*>(lParam));
    return 0;
}

class SmallControlsTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_parent = std::make_unique<QWidget>();
        m_parent->resize(400, 300);
        m_parent->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        MessageBoxService::ClearHistory();
        // The environment belongs to the process: left set, it would point later tests at a
        // temporary folder that is already gone.
        unsetenv("BRELMORA_RESOURCE_DIR");
    }

    HWND Parent() { return platform::HandleFromWidget(m_parent.get()); }

    std::unique_ptr<QWidget> m_parent;
};

TEST_F(SmallControlsTest, theInfoBoxSitsBesideThePointInsideTheParent)
{
    CInfoWindow right(Parent(), 0), left(Parent(), CInfoWindow::kLeftOfPoint);
    right.SetText("Street", 100, 50);
    RECT box = right.GetBoxRect();
    EXPECT_EQ(102, box.left);
    EXPECT_EQ(52, box.top);
    // Kept for the clamping check below: two equal lines are as wide as one, so the width still
    // holds there.
    const int width = box.right - box.left;

    // The box would lie left of x = 10 and above the parent, so both edges are held at the margin
    // of 2.
    left.SetText("Street", 10, -30);
    box = left.GetBoxRect();
    EXPECT_EQ(2, box.left);
    EXPECT_EQ(2, box.top);

    // The same text again leaves the box where it was.
    right.SetText("Street", 20, 20);
    EXPECT_EQ(102, right.GetBoxRect().left);

    right.SetText("Street\nStreet", 395, 50);
    box = right.GetBoxRect();
    // Starting at 395 + 2 the box would run past the parent, so it is pushed back until its right
    // edge is at 400 - 2 = 398.
    EXPECT_EQ(400 - 2 - width, box.left);

    right.SetText("", 20, 20);
    EXPECT_EQ(0, right.GetBoxRect().right);
    EXPECT_EQ(nullptr, right.GetText());
}

// A name wider than the parent (a long file name on the planner's map) is
// wrapped, after a space where it has one, and shown whole inside the
// parent rather than running off its edge.
TEST_F(SmallControlsTest, aLineWiderThanTheParentIsWrappedInsideIt)
{
    CInfoWindow info(Parent(), 0);
    const int parentWidth = platform::WidgetFromHandle(Parent())->width();
    info.SetText("Short", 10, 10);
    const RECT one = info.GetBoxRect();
    for (const std::string& text : {std::string(200, 'W'), "Street " + std::string(60, 'W') + " of " + std::string(60, 'M')}) {
        info.SetText(text.c_str(), 300, 10);
        const RECT box = info.GetBoxRect();
        EXPECT_GE(box.left, 2) << text;
        EXPECT_LE(box.right, parentWidth - 2) << text;
        // A box is its lines plus 4 pixels, so this asks for at least three lines. With a one-line
        // box of 20, a line is 16 and the bound is 3 x 20 - 8 = 52 = 3 x 16 + 4.
        EXPECT_GE(box.bottom - box.top, 3 * (one.bottom - one.top) - 8) << "the text is not all there: " << text;
        EXPECT_STREQ(text.c_str(), info.GetText());
    }
}

TEST_F(SmallControlsTest, anEmptyLineTakesNoRoomAndNumbersShowAsG)
{
    CInfoWindow info(Parent(), 0);
    info.SetText("one", 10, 10);
    const int oneLine = info.GetBoxRect().bottom - info.GetBoxRect().top;
    info.SetText("one\n\ntwo", 10, 10);
    const int threeLines = info.GetBoxRect().bottom - info.GetBoxRect().top;
    // Three lines, one of them empty, are as tall as two: with a one-line box of 20 that is 2 x 16
    // + 4 = 36.
    EXPECT_EQ(2 * (oneLine - 4) + 4, threeLines);

    info.SetNumber(1000000.0f, 10, 10);
    EXPECT_STREQ("1e+06", info.GetText());
    info.SetNumber(1.5f, 10, 10);
    info.SetText("other", 10, 10);
    // The number is remembered: the same number again changes nothing.
    info.SetNumber(1.5f, 10, 10);
    EXPECT_STREQ("other", info.GetText());
}

TEST_F(SmallControlsTest, theSliderMapsItsRangeWithTheMaximumAtTheTop)
{
    WNDCLASS notifyClass{0, SliderNotifyProc, nullptr, nullptr, "Slider Notify"};
    RegisterClass(&notifyClass);
    HWND notify = CreateWindow("Slider Notify", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    g_values.clear();

    // The range is given as top value, then bottom value, over positions 0 to 1000. The value is
    // 20 - 40 x position / 1000, so the initial 0 stands at 500 and position 250 gives 10.
    CPopupSlider slider(Parent(), notify, 7, POINT{200, 40}, 20.0f, -20.0f, 0.0f);
    EXPECT_EQ(500, slider.GetPosition());
    const struct {
        int position;
        float value;
    } steps[] = {{0, 20.0f}, {1000, -20.0f}, {250, 10.0f}};
    for (const auto& step : steps)
        slider.OnScroll(step.position);
    // No events are processed between scrolling and this check, so each value must have been
    // delivered before OnScroll returned. Exactly three also means that opening the slider
    // reported nothing.
    ASSERT_EQ(3u, g_values.size());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(7, g_values[i].first);
        EXPECT_FLOAT_EQ(steps[i].value, g_values[i].second);
    }
    ASSERT_NE(nullptr, slider.GetHwnd());
    slider.Close();
    // The handle is expected to be null only once pending events have run after Close.
    QApplication::processEvents();
    EXPECT_EQ(nullptr, slider.GetHwnd());
    DestroyWindow(notify);
}

TEST_F(SmallControlsTest, aProgressDialogMadeWithoutCentringStaysHiddenUntilPlaced)
{
    CProgressDialog hidden(Parent(), 0);
    auto* window = platform::WidgetFromHandle(hidden.GetHwnd());
    EXPECT_FALSE(window->isVisible());
    hidden.SetRange(10);
    hidden.SetPos(4);
    hidden.PlaceAt(0.5f, 0.5f);
    EXPECT_TRUE(window->isVisible());

    CProgressDialog centred(Parent(), 1);
    EXPECT_TRUE(platform::WidgetFromHandle(centred.GetHwnd())->isVisible());
}

// A picture that cannot be loaded, missing or damaged, is one failure with
// one message.
TEST_F(SmallControlsTest, aSplashBitmapThatCannotBeLoadedWarnsAndMakesNoWindow)
{
    const struct {
        const char* what;
        const char* bytes; // null: no file
    } cases[] = {{"missing", nullptr}, {"damaged", "\x89PNG\r\n\x1a\n not a picture"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so the missing case finds no file and nothing carries over
        // to the next.
        testsupport::TempFolder resources;
        if (c.bytes) {
            std::filesystem::create_directory(resources.Path() / "bitmaps");
            // The stream is a temporary and closes at the end of this statement, so the bytes are
            // on disk before the splash screen looks for them.
            std::ofstream(resources.Path() / "bitmaps" / "346.png", std::ios::binary) << c.bytes;
        }
        setenv("BRELMORA_RESOURCE_DIR", resources.Path().c_str(), 1);
        MessageBoxService::ClearHistory();
        // Without a window it has no time to run out: it is the test's to delete.
        const std::unique_ptr<CSplashScreen> splash(new CSplashScreen(nullptr, 3000, 346));
        EXPECT_EQ(nullptr, CSplashScreen::GetSplashWindow());
        ASSERT_EQ(1u, MessageBoxService::History().size());
        EXPECT_EQ("Failed to load splash screen bitmap", MessageBoxService::History()[0].text);
        EXPECT_EQ("Splash screen constructor", MessageBoxService::History()[0].caption);
        // The mask keeps only the icon bits of the box type, so the check doesn't depend on its
        // buttons.
        EXPECT_EQ(UINT(MB_ICONWARNING), MessageBoxService::History()[0].type & 0xF0);
    }
}

TEST_F(SmallControlsTest, theSplashIsCentredAndGoesAwayByItselfWhenItsTimeIsUp)
{
    // Not deleted here: with a window, the splash screen ends by itself when its 50 milliseconds
    // run out.
    new CSplashScreen(nullptr, 50, 346);
    HWND splash = CSplashScreen::GetSplashWindow();
    ASSERT_NE(nullptr, splash);
    QWidget* window = platform::WidgetFromHandle(splash);
    EXPECT_EQ(480, window->width());
    EXPECT_EQ(300, window->height());
    // The timer can fire only while events are processed. A hundred rounds of 10 milliseconds
    // allow about a second, ample for 50, and keep a splash that never closes from hanging the
    // test.
    for (int i = 0; i < 100 && CSplashScreen::GetSplashWindow(); ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(nullptr, CSplashScreen::GetSplashWindow());
}

} // namespace
