/*
 * Finds a place for a window over the main view where it hides no read-out. OnScreen turns layouts
 * given in view pixels into screen rectangles, ShownReadoutsOnScreen gathers those that the
 * current game mode shows, and PastWhatItMeets slides a frame past them in one direction.
 * InCornerClearOfMainView starts from a corner, goes through ClearOfMainView and ClearOfView, and
 * corrects the title bar last. Nothing is kept between calls: the game mode and the main window
 * are asked for anew.
 */
#include "app/windows/ClearOfReadouts.h"

#include "platform/win/FramePlace.h"
#include "platform/win/Window.h"
#include "scene/objects/GameObject.h"
#include "view/MapOverlay.h"
#include "view/ViewReadouts.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace readouts {

namespace {

// The racing game's mode, the only one with standings.
constexpr int kRacingMode = 0;
constexpr int kWheelchairMode = 4;

// The place moved by step each time it meets a rectangle, until it meets
// none; the first place where that leaves the area.
template <class Step>
QPoint PastWhatItMeets(const QRect& area, const QPoint& topLeft, const QSize& frame,
                       const std::vector<QRect>& keepClear, Step step)
{
    QRect place(topLeft, frame);
    // A step past one rectangle can land on another already tested, so the whole list is gone
    // through again until a pass moves nothing. The loop ends because each caller's step moves a
    // meeting frame strictly one way, towards an edge of the area.
    for (bool moved = true; moved && area.contains(place);) {
        moved = false;
        for (const QRect& clear : keepClear) {
            if (place.intersects(clear)) {
                step(&place, clear);
                moved = true;
            }
        }
    }
    // All or nothing: a frame pushed out of the area goes back to where it began, even though it
    // covers a read-out there.
    return area.contains(place) ? place.topLeft() : topLeft;
}

} // namespace

QRect OnScreen(const QRect& view, const QUADLAYOUT& readout)
{
    // Rounded outwards so that partly covered pixels count: edges 10.4 and 20.2 become 10 and 21,
    // a width of 11.
    const int left = int(std::floor(readout.left)), top = int(std::floor(readout.top));
    const int right = int(std::ceil(readout.right)), bottom = int(std::ceil(readout.bottom));
    return QRect(view.left() + left, view.top() + top, right - left, bottom - top);
}

std::vector<QRect> ViewReadoutsOnScreen(const QRect& view)
{
    std::vector<QRect> onScreen;
    for (const QUADLAYOUT& readout : ViewReadoutLayouts(float(view.width()), float(view.height())))
        onScreen.push_back(OnScreen(view, readout));
    return onScreen;
}

std::vector<QRect> ShownReadoutsOnScreen(const QRect& view)
{
    const float width = float(view.width()), height = float(view.height());
    std::vector<QRect> onScreen = {OnScreen(view, NodLampLayout(width, height)),
                                   OnScreen(view, CompassLayout(width, height)),
                                   OnScreen(view, SpeedometerLayout(width, height))};
    if (CGameObject::GetGameMode() == kWheelchairMode)
        onScreen.push_back(OnScreen(view, CountdownFrameLayout(width, height)));
    if (const std::optional<QRect> standings = StandingsOnScreen(view))
        onScreen.push_back(*standings);
    return onScreen;
}

std::optional<QRect> StandingsOnScreen(const QRect& view)
{
    QUADLAYOUT map;
    if (CGameObject::GetGameMode() != kRacingMode || !CMapOverlay::GetLayoutFor(view.width(), view.height(), &map))
        return std::nullopt;
    // The map layout is read only here, after GetLayoutFor has succeeded.
    return OnScreen(view, StandingsLayout(map, CMapOverlay::kMarkerColors));
}

QPoint BelowWhatItMeets(const QRect& area, const QPoint& topLeft, const QSize& frame,
                        const std::vector<QRect>& keepClear)
{
    // QRect's bottom() is the last row inside, so a rectangle with top 100 and height 50 sends the
    // frame to row 150.
    return PastWhatItMeets(area, topLeft, frame, keepClear,
                           [](QRect* place, const QRect& clear) { place->moveTop(clear.bottom() + 1); });
}

QPoint LeftOfWhatItMeets(const QRect& area, const QPoint& topLeft, const QSize& frame,
                         const std::vector<QRect>& keepClear)
{
    // moveRight keeps the width: a 300 wide frame meeting a rectangle at 800 ends at 799 and
    // starts at 500.
    return PastWhatItMeets(area, topLeft, frame, keepClear,
                           [](QRect* place, const QRect& clear) { place->moveRight(clear.left() - 1); });
}

QPoint ClearOfMainView(const QPoint& topLeft, const QSize& frame)
{
    // Only the racing game draws in the view's bottom-right corner, where
    // these windows open: its speedometer, and above it the standings.
    const QWidget* main = platform::WidgetFromHandle(CGameObject::GetMainWindow());
    if (!main || CGameObject::GetGameMode() != kRacingMode)
        return topLeft;
    const QScreen* screen = main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return topLeft;
    return ClearOfView(screen->availableGeometry(), QRect(main->mapToGlobal(QPoint(0, 0)), main->size()), topLeft,
                       frame);
}

QPoint InCornerClearOfMainView(const QRect& area, const QSize& frame)
{
    // A window taller than the area (a properties dialog of the planner at
    // the screen's top) would put its title bar above the screen.
    const QPoint corner =
        ClearOfMainView(area.bottomRight() + QPoint(1, 1) - QPoint(frame.width(), frame.height()), frame);
    // Done after the sideways move, so a reachable title bar counts for more than clear read-outs.
    return platform::TitleInsideWorkArea(QRect(corner, frame));
}

QPoint ClearOfView(const QRect& area, const QRect& view, const QPoint& topLeft, const QSize& frame)
{
    return LeftOfWhatItMeets(area, topLeft, frame, ShownReadoutsOnScreen(view));
}

} // namespace readouts
