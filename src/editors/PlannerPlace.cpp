#include "editors/PlannerPlace.h"

#include "app/windows/ClearOfReadouts.h"

#include <algorithm>

namespace planner {

namespace {

// Moved into the work area as far as its size lets it, its top-left corner
// kept on it.
QPoint InsideArea(const QRect& area, const QPoint& topLeft, const QSize& frame)
{
    return QPoint(std::max(area.left(), std::min(topLeft.x(), area.right() + 1 - frame.width())),
                  std::max(area.top(), std::min(topLeft.y(), area.bottom() + 1 - frame.height())));
}

} // namespace

std::vector<QRect> ViewReadoutsOnScreen(const QRect& view) { return readouts::ViewReadoutsOnScreen(view); }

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
    return readouts::BelowWhatItMeets(workArea, topRight, frame, keepClear);
}

} // namespace planner
