#include "PhotoViewerScreen.h"

#include "support/ProgramClock.h"
#include "support/ToolWindows.h"

#include <QColor>

#include <algorithm>
#include <thread>

namespace aircraftjourney {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testsupport::JourneyRect;
using testsupport::OperatorDemo;

// A photo on show fills the view but for this fraction at each edge.
constexpr double kViewerMargin = 0.075;
// The bar's height, and its "X" from the bar's top left.
constexpr int kBarHeight = 28;
constexpr int kLeaveX = 12;
constexpr int kLeaveY = 14;
// The green light, from the bar's top right.
constexpr int kClearedFromRight = 14;
constexpr int kClearedY = 13;
// The camera's flight to a photo takes at most 3 s of the program's clock,
// and its bar shows on arrival.
constexpr std::chrono::milliseconds kFlightToAPhoto = 5s;

// The frame is saturated, with little blue, unlike the grey streets and the
// sky.
bool IsFrameColour(const QColor& c)
{
    const int strongest = std::max(c.red(), c.green());
    return c.blue() < 90 && strongest > 170 && strongest - c.blue() > 110;
}

// The frame glows a few pixels either side of the photo's edge.
bool FrameAt(const QImage& view, int x, int y, bool bVerticalEdge)
{
    for (int d = -6; d <= 6; ++d) {
        const int px = bVerticalEdge ? x + d : x, py = bVerticalEdge ? y : y + d;
        if (view.valid(px, py) && IsFrameColour(view.pixelColor(px, py)))
            return true;
    }
    return false;
}

} // namespace

JourneyRect PhotoViewerScreen::Viewer() const
{
    const JourneyRect view = m_demo.View();
    const int dx = int(view.width * kViewerMargin), dy = int(view.height * kViewerMargin);
    return JourneyRect{view.x + dx, view.y + dy, view.width - 2 * dx, view.height - 2 * dy};
}

JourneyRect PhotoViewerScreen::PhotoMiddle() const
{
    const JourneyRect v = Viewer();
    return JourneyRect{v.x + v.width * 3 / 10, v.y + v.height * 3 / 10, v.width * 2 / 5, v.height * 2 / 5};
}

bool PhotoViewerScreen::PhotoFillsTheViewer() const
{
    const JourneyRect view = m_demo.View();
    const QImage shot = m_demo.Program().Screenshot(view);
    const JourneyRect v = Viewer();
    const int left = v.x - view.x, top = v.y - view.y;
    // The bar covers the lower edge and the mission planner the right one.
    return FrameAt(shot, left, top + v.height * 3 / 10, true) && FrameAt(shot, left, top + v.height * 6 / 10, true)
        && FrameAt(shot, left + v.width * 3 / 10, top, false) && FrameAt(shot, left + v.width / 2, top, false);
}

bool PhotoViewerScreen::WaitUntilPhotoFillsTheViewer(std::chrono::milliseconds timeout) const
{
    return testsupport::WaitUntil([this] { return PhotoFillsTheViewer(); }, timeout);
}

bool PhotoViewerScreen::CtrlQUntilThereIsAPhoto(std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        m_demo.FocusView();
        m_demo.Program().Key("ctrl+q");
        // From the frame that read the key.
        m_demo.Program().WaitForFrames(2);
        if (testsupport::WaitForProgramTime(m_demo.Program(), Clock::now(), kFlightToAPhoto,
                                            [this] { return Bar() != 0 || PhotoFillsTheViewer(); }))
            return true;
    }
    return false;
}

unsigned long PhotoViewerScreen::Bar() const
{
    // The bar has no caption to search by: its height tells it. It shows as
    // a window the window manager manages and a child of the same height,
    // which is on the screen a moment before or after the bar itself while
    // the bar is restored: only the managed window is the bar.
    const testsupport::JourneyProgram& program = m_demo.Program();
    for (unsigned long window : program.FindWindows("")) {
        const std::optional<JourneyRect> rect = program.WindowRect(window);
        if (rect && rect->height == kBarHeight && testsupport::IsManagedByTheWindowManager(program, window))
            return window;
    }
    return 0;
}

unsigned long PhotoViewerScreen::WaitForBar(std::chrono::milliseconds timeout) const
{
    unsigned long bar = 0;
    testsupport::WaitUntil([&] { return (bar = Bar()) != 0; }, timeout);
    return bar;
}

bool PhotoViewerScreen::WaitUntilNoBar(std::chrono::milliseconds timeout) const
{
    return testsupport::WaitUntil([this] { return Bar() == 0; }, timeout);
}

void PhotoViewerScreen::ClickLeave(unsigned long bar)
{
    if (const std::optional<JourneyRect> rect = m_demo.Program().WindowRect(bar))
        m_demo.Program().Click(rect->x + kLeaveX, rect->y + kLeaveY);
}

void PhotoViewerScreen::ClickCleared(unsigned long bar)
{
    if (const std::optional<JourneyRect> rect = m_demo.Program().WindowRect(bar))
        m_demo.Program().Click(rect->x + rect->width - kClearedFromRight, rect->y + kClearedY);
}

} // namespace aircraftjourney
