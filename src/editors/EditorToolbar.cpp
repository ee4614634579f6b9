/*
 * Lays out a wrapping row of tool buttons and separators, kept in m_items in the order they were
 * added. Arrange does all the geometry: heightForWidth runs it only for the height, sizeHint at an
 * unlimited width, and resizeEvent at the real width to place the children. Because these share
 * one calculation, the height reported for a width matches the rows drawn at it. Each button
 * mirrors its action, so callers change the action and not the button.
 */
#include "editors/EditorToolbar.h"

#include <QAction>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>

#include <algorithm>

namespace {

// The line between two groups of buttons, drawn as the style draws a
// toolbar's.
class CToolbarSeparator : public QWidget {
public:
    explicit CToolbarSeparator(QWidget* pParent) : QWidget(pParent) {}

    QSize sizeHint() const override
    {
        const int extent = style()->pixelMetric(QStyle::PM_ToolBarSeparatorExtent, nullptr, this);
        return QSize(extent, extent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QStyleOption option;
        option.initFrom(this);
        // State_Horizontal describes the toolbar, not the line: the style then draws an upright
        // line.
        option.state |= QStyle::State_Horizontal;
        style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &option, &painter, this);
    }
};

} // namespace

CEditorToolbar::CEditorToolbar(QWidget* pParent, int nIconSize) : QWidget(pParent), m_nIconSize(nIconSize) {}

QAction* CEditorToolbar::AddButton(const QIcon& icon, const QString& text)
{
    auto* action = new QAction(icon, text, this);
    action->setCheckable(true);
    action->setToolTip(text);
    addAction(action);
    auto* button = new QToolButton(this);
    button->setAutoRaise(true);
    // Without focus a clicked button leaves the keyboard with the widget that had it.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(m_nIconSize, m_nIconSize));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setDefaultAction(action);
    m_items.push_back(button);
    return action;
}

void CEditorToolbar::AddSeparator() { m_items.push_back(new CToolbarSeparator(this)); }

QToolButton* CEditorToolbar::ButtonFor(const QAction* pAction) const
{
    for (QWidget* item : m_items)
        if (auto* button = qobject_cast<QToolButton*>(item); button && button->defaultAction() == pAction)
            return button;
    return nullptr;
}

int CEditorToolbar::heightForWidth(int nWidth) const { return Arrange(nWidth, nullptr); }

QSize CEditorToolbar::sizeHint() const
{
    std::vector<QRect> places;
    const int height = Arrange(QWIDGETSIZE_MAX, &places);
    // QRect::right() is left + width - 1, hence the + 1 below; an empty place has right() of -1
    // and so counts as 0.
    int right = 0;
    for (const QRect& place : places)
        right = std::max(right, place.right() + 1);
    return QSize(right + Margin(), height);
}

void CEditorToolbar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    std::vector<QRect> places;
    Arrange(width(), &places);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        m_items[i]->setGeometry(places[i]);
        // An empty place marks a separator skipped by Arrange; it is shown again once a new width
        // puts it inside a row.
        m_items[i]->setVisible(!places[i].isEmpty());
    }
}

// The margins and gaps of the style's own toolbars, so that the bar looks
// like one.
int CEditorToolbar::Margin() const
{
    return style()->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, this) +
           style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, this);
}

int CEditorToolbar::Arrange(int nWidth, std::vector<QRect>* pPlaces) const
{
    const int margin = Margin();
    const int spacing = style()->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, this);
    // All rows share the tallest item's height, and lower items are centred in it.
    int rowHeight = 0;
    for (const QWidget* item : m_items)
        rowHeight = std::max(rowHeight, item->sizeHint().height());
    int x = margin, y = margin;
    for (const QWidget* item : m_items) {
        const QSize size = item->sizeHint();
        const bool separator = !qobject_cast<const QToolButton*>(item);
        // With width 100, margin 4, spacing 2 and items 24 wide, x runs 4, 30, 56, 82; 82 + 24
        // passes 96, so the fourth item starts a new row. The x > margin test keeps an item wider
        // than the bar from leaving a blank row above itself.
        if (x > margin && x + size.width() > nWidth - margin) {
            x = margin;
            y += rowHeight + spacing;
        }
        // A separator that would begin a row separates nothing.
        if (separator && x == margin) {
            // The empty rectangle keeps pPlaces in step with m_items, which resizeEvent reads by
            // the same index.
            if (pPlaces)
                pPlaces->push_back(QRect());
            continue;
        }
        if (pPlaces)
            pPlaces->push_back(QRect(QPoint(x, y + (rowHeight - size.height()) / 2), size));
        x += size.width() + spacing;
    }
    return y + rowHeight + margin;
}
