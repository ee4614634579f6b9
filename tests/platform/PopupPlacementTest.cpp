// Where a pop-up menu opens for a click: at the pointer wherever it fits,
// else against it from above or the left, else slid only as far as the
// screen's edge needs.
#include "platform/win/PopupPlacement.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* what;
    QPoint pointer;
    QSize size;
    QPoint corner;
};

TEST(PopupPlacement, opensAtThePointerWhereItFitsAndSlidesNoFurtherThanTheScreenNeeds)
{
    const QRect screen(0, 0, 1600, 1000);
    const Case cases[] = {
        {"room below and right", {300, 150}, {200, 604}, {300, 150}},
        {"exactly to the bottom edge", {300, 396}, {200, 604}, {300, 396}},
        {"no room below, room above", {300, 850}, {200, 604}, {300, 246}},
        {"room on neither side", {300, 500}, {200, 604}, {300, 396}},
        {"no room right, room left", {1500, 150}, {200, 604}, {1300, 150}},
        {"taller than the screen", {300, 500}, {200, 1200}, {300, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.corner, platform::PlacePopup(c.pointer, c.size, screen)) << c.what;
}

TEST(PopupPlacement, keepsToAScreenThatDoesNotStartAtTheOrigin)
{
    const QRect second(1600, 200, 1024, 768);
    EXPECT_EQ(QPoint(1700, 300), platform::PlacePopup({1700, 300}, {200, 400}, second));
    EXPECT_EQ(QPoint(1700, 368), platform::PlacePopup({1700, 600}, {200, 600}, second));
    EXPECT_EQ(QPoint(2400, 300), platform::PlacePopup({2600, 300}, {200, 400}, second));
}

} // namespace
