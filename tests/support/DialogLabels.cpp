#include "support/DialogJudges.h"

#include "support/DialogFit.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <QWidget>

#include <optional>

namespace testsupport {

namespace {

bool IsNumber(const QString& text)
{
    static const QRegularExpression number(R"(^\s*[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?\s*$)");
    return number.match(text).hasMatch();
}

// A number standing as a label's whole text: a read-out.
bool IsReadOut(const QWidget* pWidget)
{
    const auto* label = qobject_cast<const QLabel*>(pWidget);
    return label && IsNumber(label->text());
}

// What a user sets or reads a value in.
bool IsValue(const QWidget* pWidget)
{
    if (qobject_cast<const QScrollBar*>(pWidget))
        return false;
    return qobject_cast<const QAbstractSlider*>(pWidget) || qobject_cast<const QAbstractSpinBox*>(pWidget) ||
           qobject_cast<const QComboBox*>(pWidget) || qobject_cast<const QLineEdit*>(pWidget) ||
           IsReadOut(pWidget);
}

// Words that name what stands beside them: a label's text, or a check box's.
bool IsCaption(const QWidget* pWidget)
{
    if (const auto* label = qobject_cast<const QLabel*>(pWidget))
        return !label->text().trimmed().isEmpty() && !IsNumber(label->text());
    const auto* button = qobject_cast<const QAbstractButton*>(pWidget);
    return button && button->isCheckable() && !button->text().trimmed().isEmpty();
}

bool IsCommandButton(const QWidget* pWidget)
{
    const auto* button = qobject_cast<const QAbstractButton*>(pWidget);
    return button && !button->isCheckable();
}

// A control rather than a panel holding controls.
bool IsControl(const QWidget* pWidget)
{
    if (IsValue(pWidget) || IsCaption(pWidget) || qobject_cast<const QAbstractButton*>(pWidget))
        return true;
    if (pWidget->layout() || qobject_cast<const QGroupBox*>(pWidget))
        return false;
    for (const QObject* child : pWidget->children())
        if (const auto* widget = qobject_cast<const QWidget*>(child); widget && !widget->isWindow())
            return false;
    return true;
}

class LabelJudge {
public:
    explicit LabelJudge(QWidget* pWindow) : m_pWindow(pWindow)
    {
        for (QWidget* widget : OwnWidgets<QWidget>(pWindow))
            if (widget->isVisibleTo(pWindow) && !widget->isWindow() && !IsPartOfControl(widget) && IsControl(widget))
                m_shown.push_back(widget);
    }

    const std::vector<QWidget*>& Shown() const { return m_shown; }

    bool IsLabelled(const QWidget* pValue, int nDepth = 0) const
    {
        if (HasBuddy(pValue) || Names(Beside(pValue, true), pValue, nDepth) || HeadsItsColumn(pValue, nDepth) ||
            FollowedByItsCaption(pValue))
            return true;
        // A group, or a whole window, with a title and one value names it.
        return IsTheOneValueOf(GroupOf(pValue)) || IsTheOneValueOf(m_pWindow);
    }

private:
    QRect Rect(const QWidget* pWidget) const
    {
        return QRect(pWidget->mapTo(m_pWindow, QPoint(0, 0)), pWidget->size());
    }

    // The nearest control left of the value on its row, or above it in its
    // column.
    const QWidget* Beside(const QWidget* pValue, bool bLeft) const
    {
        const QRect value = Rect(pValue);
        const QWidget* nearest = nullptr;
        int nearestEdge = 0;
        for (const QWidget* other : m_shown) {
            const QRect r = Rect(other);
            if (other == pValue || r.contains(value))
                continue;
            const bool inLine = bLeft ? r.top() <= value.center().y() && value.center().y() <= r.bottom()
                                      : r.left() <= value.center().x() && value.center().x() <= r.right();
            const int edge = bLeft ? r.right() : r.bottom();
            const int limit = bLeft ? value.left() : value.top();
            if (inLine && edge < limit && (!nearest || edge > nearestEdge)) {
                nearest = other;
                nearestEdge = edge;
            }
        }
        return nearest;
    }

    // A caption names its neighbour; a set value names the read-out that
    // follows it; a command names the list it acts on ("Follow path
    // [Trucks]").
    bool Names(const QWidget* pNeighbour, const QWidget* pValue, int nDepth) const
    {
        if (!pNeighbour)
            return false;
        if (IsCaption(pNeighbour))
            return true;
        if (qobject_cast<const QComboBox*>(pValue) && IsCommandButton(pNeighbour))
            return true;
        return IsReadOut(pValue) && IsValue(pNeighbour) && !IsReadOut(pNeighbour) && nDepth < 2 &&
               IsLabelled(pNeighbour, nDepth + 1);
    }

    bool HasBuddy(const QWidget* pValue) const
    {
        for (const QLabel* label : m_pWindow->findChildren<QLabel*>())
            if (label->buddy() == pValue && label->isVisibleTo(m_pWindow))
                return true;
        return false;
    }

    // A caption right of the value, past the value's own buttons ("[10]
    // [+] [-] Particles").
    bool FollowedByItsCaption(const QWidget* pValue) const
    {
        const QRect value = Rect(pValue);
        const QWidget* nearest = nullptr;
        for (const QWidget* other : m_shown) {
            const QRect r = Rect(other);
            const bool inLine = r.top() <= value.center().y() && value.center().y() <= r.bottom();
            if (other != pValue && inLine && r.left() > value.right() && !IsCommandButton(other) &&
                (!nearest || r.left() < Rect(nearest).left()))
                nearest = other;
        }
        return nearest && IsCaption(nearest);
    }

    // A caption above the value, or above the column of values like it
    // that the value stands in (a table's heading); a read-out may also
    // stand under the value it shows.
    bool HeadsItsColumn(const QWidget* pValue, int nDepth) const
    {
        const QWidget* above = Beside(pValue, false);
        while (above && IsValue(above) && above->metaObject() == pValue->metaObject())
            above = Beside(above, false);
        // A line across several columns (a name over a row of numbers)
        // heads none of them.
        if (above && IsCaption(above) && SpansOtherValuesOfTheRow(above, pValue))
            return false;
        return Names(above, pValue, nDepth);
    }

    bool SpansOtherValuesOfTheRow(const QWidget* pCaption, const QWidget* pValue) const
    {
        const QRect caption = Rect(pCaption), value = Rect(pValue);
        for (const QWidget* other : m_shown) {
            const QRect r = Rect(other);
            const bool inRow = r.top() <= value.center().y() && value.center().y() <= r.bottom();
            if (other != pValue && inRow && IsValue(other) && r.left() <= caption.right() && caption.left() <= r.right())
                return true;
        }
        return false;
    }

    const QGroupBox* GroupOf(const QWidget* pValue) const
    {
        for (const QWidget* p = pValue->parentWidget(); p && p != m_pWindow; p = p->parentWidget())
            if (const auto* group = qobject_cast<const QGroupBox*>(p))
                return group;
        return nullptr;
    }

    // A titled group or window holding one value that is set (its read-out
    // aside); a window with pages does not count.
    bool IsTheOneValueOf(const QWidget* pHolder) const
    {
        const auto* group = qobject_cast<const QGroupBox*>(pHolder);
        // A window's title names no value of one of its pages.
        if (!pHolder || (!group && pHolder->findChild<QTabBar*>()))
            return false;
        const QString title = group ? group->title() : pHolder->windowTitle();
        int values = 0;
        for (const QWidget* widget : m_shown)
            values += pHolder->isAncestorOf(widget) && IsValue(widget) && !IsReadOut(widget) ? 1 : 0;
        return !title.trimmed().isEmpty() && values == 1;
    }

    QWidget* m_pWindow;
    std::vector<QWidget*> m_shown;
};

} // namespace

void UnlabelledValues(QWidget* pWindow, std::vector<std::string>* faults)
{
    const LabelJudge judge(pWindow);
    for (const QWidget* widget : judge.Shown())
        if (IsValue(widget) && !judge.IsLabelled(widget) && !widget->property(kNeedsNoLabel).isValid())
            faults->push_back(ControlName(widget) + " has no label");
}

} // namespace testsupport
