// The right-click command menu of the 3-D view on a 1600x1000 screen: it
// opens at the pointer, its corner on the click, wherever it fits there
// (below the pointer, or above it near the screen's bottom); a click where
// it fits on neither side shows it as near the pointer as the screen
// allows, never at the top of the screen.
#include "support/JourneyMenu.h"
#include "support/OperatorDemo.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testsupport::JourneyOptions;
using testsupport::JourneyProgram;
using testsupport::JourneyRect;
using testsupport::OperatorDemo;
using testsupport::WaitForMenu;
using testsupport::WaitUntilNoMenu;

constexpr int kScreenWidth = 1600;
constexpr int kScreenHeight = 1000;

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
