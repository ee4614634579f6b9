#include "support/DialogJudges.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace testsupport {

namespace {

// Room a layout may leave beyond its own spacing before its controls read
// as spread apart rather than set together; and how much taller than it
// asks a control may stand (a row's tallest neighbour lends it a little).
constexpr int kSpreadSlack = 12;
constexpr int kStretchSlack = 12;
// A button alone in its row more than twice as wide as it asks, and by more
// than this, spans room meant for something else; buttons side by side
// share a row's width by design.
constexpr int kWidenSlack = 40;
// A number box may line up with the fields of its column; one this much
// wider than it asks spans room no number needs.
constexpr int kNumberWidenSlack = 150;

std::string Px(int n) { return std::to_string(n) + " px"; }

// A control whose extra height shows: a bare label shows only its text,
// wherever it stands in its room; a list, a text or a view is meant to take
// all the room it gets, as are its scroll bar and a widget holding others.
bool ShowsItsHeight(const QWidget* pWidget)
{
    if (const auto* label = qobject_cast<const QLabel*>(pWidget))
        return label->frameShape() != QFrame::NoFrame;
    if (qobject_cast<const QAbstractScrollArea*>(pWidget) || qobject_cast<const QScrollBar*>(pWidget) ||
        pWidget->layout())
        return false;
    for (const QObject* child : pWidget->children())
        if (const auto* widget = qobject_cast<const QWidget*>(child); widget && !widget->isWindow())
            return false;
    return true;
}

// The height the control asks for, within its own limits; 0 for one that
// asks nothing.
int NaturalHeight(const QWidget* pWidget)
{
    const QSize hint = pWidget->sizeHint();
    if (!hint.isValid())
        return 0;
    int height = pWidget->hasHeightForWidth() ? pWidget->heightForWidth(pWidget->width()) : hint.height();
    height = std::max(height, pWidget->minimumHeight());
    return std::min(height, pWidget->maximumHeight());
}

int VerticalSpacing(const QLayout* pLayout)
{
    if (const auto* grid = qobject_cast<const QGridLayout*>(pLayout); grid && grid->verticalSpacing() >= 0)
        return grid->verticalSpacing();
    if (pLayout->spacing() >= 0)
        return pLayout->spacing();
    const QWidget* owner = pLayout->parentWidget();
    return owner ? owner->style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing) : 0;
}

// The rows of the owner's height that one item of the layout takes; none
// for an item that takes no room.
bool ItemBand(QLayoutItem* pItem, const QWidget* pWindow, std::pair<int, int>* band)
{
    QRect r;
    if (QWidget* widget = pItem->widget()) {
        if (widget->isWindow() || !widget->isVisibleTo(pWindow))
            return false;
        r = widget->geometry();
    } else if (const QLayout* inner = pItem->layout()) {
        if (inner->isEmpty())
            return false;
        r = inner->geometry();
    } else {
        r = pItem->geometry();
    }
    *band = {r.top(), r.bottom()};
    return r.height() > 0;
}

// The widest empty band across the layout's height, from its top to its
// bottom, between what its items take.
std::pair<int, int> WidestGap(const QLayout* pLayout, const QWidget* pWindow)
{
    std::vector<std::pair<int, int>> bands;
    for (int i = 0; i < pLayout->count(); ++i)
        if (std::pair<int, int> band; ItemBand(pLayout->itemAt(i), pWindow, &band))
            bands.push_back(band);
    if (bands.empty())
        return {0, 0};
    std::sort(bands.begin(), bands.end());
    const QRect contents = pLayout->contentsRect();
    std::pair<int, int> widest = {0, 0};
    int free = contents.top();
    auto gapUntil = [&](int end) {
        if (end - free > widest.second - widest.first)
            widest = {free, end};
    };
    for (const auto& band : bands) {
        gapUntil(band.first);
        free = std::max(free, band.second + 1);
    }
    gapUntil(contents.bottom() + 1);
    return widest;
}

// Whether the control stands on a page, or in a window, given more height
// than it asks for: a page as tall as the tallest of its stack, a window
// sized by hand. A control lined up with a taller neighbour on a page of
// its own height is not stretched by that.
bool OnPageTallerThanItsControls(const QWidget* pControl, const QWidget* pWindow)
{
    for (const QWidget* p = pControl->parentWidget(); p; p = p->parentWidget()) {
        if (p == pWindow || qobject_cast<const QStackedWidget*>(p->parentWidget()))
            return p->height() > p->sizeHint().height() + kStretchSlack;
    }
    return false;
}

// No other control of its parent stands beside it, level with it.
bool AloneInItsRow(const QWidget* pControl, const QWidget* pWindow)
{
    const QWidget* parent = pControl->parentWidget();
    for (const QObject* child : parent ? parent->children() : QObjectList()) {
        const auto* other = qobject_cast<const QWidget*>(child);
        if (!other || other == pControl || other->isWindow() || !other->isVisibleTo(pWindow))
            continue;
        const QRect a = pControl->geometry(), b = other->geometry();
        if (a.top() <= b.bottom() && b.top() <= a.bottom())
            return false;
    }
    return true;
}

} // namespace

void StretchedControls(QWidget* pWindow, std::vector<std::string>* faults)
{
    for (QWidget* control : OwnWidgets<QWidget>(pWindow)) {
        if (!control->isVisibleTo(pWindow) || control->isWindow() || IsPartOfControl(control) ||
            !ShowsItsHeight(control))
            continue;
        const int natural = NaturalHeight(control);
        if (natural > 0 && control->height() > natural + kStretchSlack && OnPageTallerThanItsControls(control, pWindow))
            faults->push_back(ControlName(control) + " stretched to " + Px(control->height()) + " high of " +
                              Px(natural));
    }
}

void WidenedControls(QWidget* pWindow, std::vector<std::string>* faults)
{
    for (QWidget* control : OwnWidgets<QWidget>(pWindow)) {
        const bool button = qobject_cast<QPushButton*>(control) != nullptr;
        if ((!button && !qobject_cast<QAbstractSpinBox*>(control)) || !control->isVisibleTo(pWindow) ||
            IsPartOfControl(control))
            continue;
        const int natural = std::max(control->sizeHint().width(), control->minimumWidth());
        const bool widened = button ? control->width() > 2 * natural && control->width() > natural + kWidenSlack &&
                                          AloneInItsRow(control, pWindow)
                                    : control->width() > natural + kNumberWidenSlack;
        if (natural > 0 && widened)
            faults->push_back(ControlName(control) + " widened to " + Px(control->width()) + " of " + Px(natural));
    }
}

void SpreadLayouts(QWidget* pWindow, std::vector<std::string>* faults)
{
    for (QLayout* layout : pWindow->findChildren<QLayout*>()) {
        const QWidget* owner = layout->parentWidget();
        if (!owner || owner->window() != pWindow || (owner != pWindow && !owner->isVisibleTo(pWindow)) ||
            IsPartOfControl(owner))
            continue;
        const auto [from, to] = WidestGap(layout, pWindow);
        if (to - from > VerticalSpacing(layout) + kSpreadSlack)
            faults->push_back("controls of " + ControlName(owner) + " spread: " + Px(to - from) +
                              " empty from y " + std::to_string(from));
    }
}

} // namespace testsupport
