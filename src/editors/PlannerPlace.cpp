#include "editors/PlannerPlace.h"

#include "view/ViewReadouts.h"

#include <algorithm>
#include <cmath>

namespace planner {

namespace {

// Moved into the work area as far as its size lets it, its top-left corner
// kept on it.
QPoint InsideArea(const QRect& area, const QPoint& topLeft, const QSize& frame)
{
    return QPoint(std::max(area.left(), std::min(topLeft.x(), area.right() + 1 - frame.width())),
                  std::max(area.top(), std::min(topLeft.y(), area.bottom() + 1 - frame.height())));
}

// Every pixel the read-out touches, moved from view to screen pixels.
QRect ReadoutOnScreen(const QRect& view, const QUADLAYOUT& readout)
{
    const int left = int(std::floor(readout.left)), top = int(std::floor(readout.top));
    const int right = int(std::ceil(readout.right)), bottom = int(std::ceil(readout.bottom));
    return QRect(view.left() + left, view.top() + top, right - left, bottom - top);
}

// Down past each rectangle it meets; the top right itself where that leaves
// the work area.
QPoint BelowWhatItMeets(const QRect& area, const QPoint& topLeft, const QSize& frame,
                        const std::vector<QRect>& keepClear)
{
    QRect place(topLeft, frame);
    for (bool moved = true; moved;) {
        moved = false;
        for (const QRect& clear : keepClear) {
            if (place.intersects(clear)) {
                place.moveTop(clear.bottom() + 1);
                moved = true;
            }
        }
    }
    return area.contains(place) ? place.topLeft() : topLeft;
}

} // namespace

std::vector<QRect> ViewReadoutsOnScreen(const QRect& view)
{
    std::vector<QRect> readouts;
    for (const QUADLAYOUT& readout : ViewReadoutLayouts(float(view.width()), float(view.height())))
        readouts.push_back(ReadoutOnScreen(view, readout));
    return readouts;
}

QPoint PlaceBesideMainWindow(const QRect& workArea, const QRect& mainFrame, const QSize& frame,
                             const std::vector<QRect>& keepClear)
{
    if (mainFrame.isValid()) {
        if (workArea.right() - mainFrame.right() >= frame.width())
            return InsideArea(workArea, QPoint(mainFrame.right() + 1, mainFrame.top()), frame);
        if (workArea.bottom() - mainFrame.bottom() >= frame.height())
            return InsideArea(workArea, QPoint(mainFrame.right() + 1 - frame.width(), mainFrame.bottom() + 1), frame);
    }
    const QPoint topRight = InsideArea(workArea, QPoint(workArea.right() + 1 - frame.width(), workArea.top()), frame);
    return BelowWhatItMeets(workArea, topRight, frame, keepClear);
}

} // namespace planner
