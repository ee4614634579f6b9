// The main window's saved rectangle, whatever the settings file holds, opens
// a window that lies on the work area and can be used.
#include "app/shell/SavedWindowRect.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// The first test's work area starts at the origin and kFirstStart lies wholly inside it, so a case
// that falls back to kFirstStart is expected back unchanged.
constexpr RECT kWorkArea{0, 0, 1600, 1000};
constexpr RECT kFirstStart{0, 0, 1440, 900};
constexpr LONG kLeastSize = 100;

// RECT is a plain struct without an equality operator, so the tests compare this text and a
// failure prints all four edges.
std::string Text(const RECT& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

TEST(SavedWindowRectTest, everySavedRectangleOpensOnTheWorkAreaAtAUsableSize)
{
    // A size that fits is kept and only moved: {1000, 800, 1600, 1300} is 600 by 500 and opens at
    // {1000, 500, 1600, 1000}. One short side is enough for the fallback, as with 50 wide by 490
    // high. The INT_MIN case has sides of exactly INT_MAX, the largest difference a LONG holds.
    struct Case {
        const char* what;
        RECT saved;
        RECT opened;
    } cases[] = {
        {"on the screen", {100, 50, 1100, 750}, {100, 50, 1100, 750}},
        {"as large as the work area", {0, 0, 1600, 1000}, {0, 0, 1600, 1000}},
        {"larger than the screen", {0, 0, 9000, 7000}, {0, 0, 1600, 1000}},
        {"wider than the screen, from its middle", {800, 100, 3000, 700}, {0, 100, 1600, 700}},
        {"past the right and bottom edges", {1000, 800, 1600, 1300}, {1000, 500, 1600, 1000}},
        {"right of and below every screen", {5000, 4000, 5800, 4600}, {800, 400, 1600, 1000}},
        {"left of and above the screen", {-500, -300, 500, 400}, {0, 0, 1000, 700}},
        {"far off to the left", {-90000, 200, -89000, 900}, {0, 200, 1000, 900}},
        {"zero-sized", {300, 300, 300, 300}, kFirstStart},
        {"inside out and off every screen", {-5000, 3000, -9000, 2000}, kFirstStart},
        {"narrower than the least window", {10, 10, 60, 500}, kFirstStart},
        {"corners at the ends of the stored words", {INT_MIN, INT_MIN, -1, -1}, {0, 0, 1600, 1000}},
        {"a sliver at the largest words", {INT_MAX - 10, 0, INT_MAX, 700}, kFirstStart},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(c.opened), Text(FitSavedWindowRect(c.saved, kWorkArea, kFirstStart, kLeastSize))) << c.what;
}

TEST(SavedWindowRectTest, aWorkAreaBelowAPanelKeepsTheWindowOffThePanel)
{
    // This leaves 970 of height: a window 900 high moves down whole to 30..930, while one 1000
    // high is also cut, to 30..1000.
    const RECT belowPanel{0, 30, 1600, 1000};
    EXPECT_EQ(Text(RECT{0, 30, 1440, 930}), Text(FitSavedWindowRect(RECT{0, 0, 1440, 900}, belowPanel, kFirstStart,
                                                                       kLeastSize)));
    EXPECT_EQ(Text(RECT{0, 30, 1600, 1000}), Text(FitSavedWindowRect(RECT{0, 0, 1600, 1000}, belowPanel,
                                                                        kFirstStart, kLeastSize)));
}

} // namespace
