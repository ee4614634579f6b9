// The right-click command menu of the 3-D view on a 1600x1000 screen: it
// opens at the pointer, its corner on the click, wherever it fits there
// (below the pointer, or above it near the screen's bottom); a click where
// it fits on neither side shows it as near the pointer as the screen
// allows, never at the top of the screen.
#include "support/Journey.h"
#include "support/OperatorDemo.h"
#include "support/XConnection.h"

#include <gtest/gtest.h>

#include <QColor>

#include <thread>

namespace {

using namespace std::chrono_literals;
using testsupport::JourneyOptions;
using testsupport::JourneyProgram;
using testsupport::JourneyRect;
using testsupport::OperatorDemo;
using testsupport::XConnection;

constexpr int kScreenWidth = 1600;
constexpr int kScreenHeight = 1000;

// The pop-up windows shown on the display (a menu is one: the window
// manager does not frame it).
std::vector<JourneyRect> ShownPopups(const JourneyProgram& program)
{
    std::vector<JourneyRect> popups;
    XConnection x(program.Display());
    if (!x)
        return popups;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(*x, DefaultRootWindow(*x), &root, &parent, &children, &count))
        return popups;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(*x, children[i], &a) && a.override_redirect && a.map_state == IsViewable
            && a.width > 50 && a.height > 50)
            popups.push_back(JourneyRect{a.x, a.y, a.width, a.height});
    }
    if (children)
        XFree(children);
    return popups;
}

// The menu shown on the screen: a light panel in its window's place.
std::optional<JourneyRect> WaitForMenu(const JourneyProgram& program)
{
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::vector<JourneyRect> popups = ShownPopups(program);
        if (popups.size() == 1) {
            const JourneyRect& menu = popups.front();
            const QImage picture = program.Screenshot(JourneyRect{menu.x + 2, menu.y + 2, 4, menu.height - 4});
            if (!picture.isNull() && QColor(picture.pixel(1, 1)).lightness() > 200
                && QColor(picture.pixel(1, picture.height() - 2)).lightness() > 200)
                return menu;
        }
        std::this_thread::sleep_for(100ms);
    }
    return std::nullopt;
}

bool WaitUntilNoMenu(const JourneyProgram& program)
{
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!ShownPopups(program).empty())
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        else
            std::this_thread::sleep_for(100ms);
    return true;
}

TEST(CommandMenuJourney, aRightClickOpensTheMenuAtThePointerWhereverItFits)
{
    JourneyOptions options;
    options.screenWidth = kScreenWidth;
    options.screenHeight = kScreenHeight;
    OperatorDemo demo(options);
    ASSERT_TRUE(demo.Start()) << demo.Failure();
    JourneyProgram& program = demo.Program();
    const JourneyRect view = demo.View();
    ASSERT_TRUE(demo.FocusView());

    struct Case {
        const char* where;
        int y;
    };
    for (const Case& c : {Case{"high", 150}, Case{"middle", 500}, Case{"low", 850}}) {
        SCOPED_TRACE(c.where);
        const int x = view.x + view.width / 3;
        const int y = std::clamp(c.y, view.y + 10, view.y + view.height - 10);
        program.Click(x, y, 3);
        const std::optional<JourneyRect> menu = WaitForMenu(program);
        ASSERT_TRUE(menu) << "the right click showed no menu\n" << program.Log();
        ASSERT_LE(menu->height, kScreenHeight);
        EXPECT_EQ(x, menu->x) << "the menu's left edge is not at the pointer";
        if (y + menu->height <= kScreenHeight)
            EXPECT_EQ(y, menu->y) << "room below the pointer, yet the menu is elsewhere";
        else if (y - menu->height >= 0)
            EXPECT_EQ(y - menu->height, menu->y) << "room above the pointer, yet the menu is elsewhere";
        else
            EXPECT_EQ(kScreenHeight - menu->height, menu->y) << "the menu slid further than the screen needs";
        program.Key("Escape");
        ASSERT_TRUE(WaitUntilNoMenu(program)) << "Escape left the menu open";
    }
    EXPECT_TRUE(program.IsRunning()) << "the Escape meant for the menu ended the program";
}

} // namespace
