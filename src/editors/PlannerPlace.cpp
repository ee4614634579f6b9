#include "editors/PlannerPlace.h"

#include "app/windows/ClearOfReadouts.h"

#include <algorithm>
#include <optional>

namespace planner {

namespace {

// Moved into the work area as far as its size lets it, its top-left corner
// kept on it.
QPoint InsideArea(const QRect& area, const QPoint& topLeft, const QSize& frame)
{
    return QPoint(std::max(area.left(), std::min(topLeft.x(), area.right() + 1 - frame.width())),
                  std::max(area.top(), std::min(topLeft.y(), area.bottom() + 1 - frame.height())));
}

// Round the view's centre, where the chase camera holds the player's
// vehicle: a tenth of the view's width and height.
constexpr int kMiddleShare = 10;

QRect MiddleOf(const QRect& view)
{
    const QSize middle(view.width() / kMiddleShare, view.height() / kMiddleShare);
    return QRect(view.center() - QPoint(middle.width() / 2, middle.height() / 2), middle);
}

bool MeetsNone(const QRect& place, const std::vector<QRect>& keepClear)
{
    return std::none_of(keepClear.begin(), keepClear.end(), [&](const QRect& r) { return place.intersects(r); });
}

// The view's top-left corner, free of read-outs in the racing game: there
// where the frame covers nothing the view shows nor its middle, else none.
std::optional<QPoint> AtViewsTopLeft(const QRect& workArea, const QRect& view, const QSize& frame)
{
    const QRect place(InsideArea(workArea, view.topLeft(), frame), frame);
    std::vector<QRect> keepClear = readouts::ShownReadoutsOnScreen(view);
    keepClear.push_back(MiddleOf(view));
    if (!workArea.contains(place) || !MeetsNone(place, keepClear))
        return std::nullopt;
    return place.topLeft();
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

QPoint PlaceBesideMainView(const QRect& workArea, const QRect& mainFrame, const QRect& view, const QSize& frame)
{
    if (!view.isValid())
        return PlaceBesideMainWindow(workArea, mainFrame, frame);
    const QPoint beside = PlaceBesideMainWindow(workArea, mainFrame, frame, ViewReadoutsOnScreen(view));
    // The racing game's standings hang under the course map at the top
    // right, too far down for a place there of the planner's size to pass.
    const std::optional<QRect> standings = readouts::StandingsOnScreen(view);
    if (!standings || !QRect(beside, frame).intersects(*standings))
        return beside;
    return AtViewsTopLeft(workArea, view, frame).value_or(beside);
}

} // namespace planner
