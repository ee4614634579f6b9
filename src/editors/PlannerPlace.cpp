#include "editors/PlannerPlace.h"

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

QPoint PlaceBesideMainWindow(const QRect& workArea, const QRect& mainFrame, const QSize& frame)
{
    if (mainFrame.isValid()) {
        if (workArea.right() - mainFrame.right() >= frame.width())
            return InsideArea(workArea, QPoint(mainFrame.right() + 1, mainFrame.top()), frame);
        if (workArea.bottom() - mainFrame.bottom() >= frame.height())
            return InsideArea(workArea, QPoint(mainFrame.right() + 1 - frame.width(), mainFrame.bottom() + 1), frame);
    }
    return InsideArea(workArea, QPoint(workArea.right() + 1 - frame.width(), workArea.top()), frame);
}

} // namespace planner
