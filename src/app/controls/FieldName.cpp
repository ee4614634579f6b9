#include "app/controls/FieldName.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QRect>
#include <QWidget>

#include <climits>

namespace {

QString Bare(QString text)
{
    text = text.simplified();
    text.remove(u'&');
    if (text.endsWith(u':'))
        text.chop(1);
    return text.trimmed();
}

// A label's or a check box's own text; none for any other control.
QString CaptionOf(const QWidget* pWidget)
{
    if (const auto* label = qobject_cast<const QLabel*>(pWidget))
        return Bare(label->text());
    if (const auto* button = qobject_cast<const QAbstractButton*>(pWidget))
        return Bare(button->text());
    return {};
}

QString BuddyCaption(const QWidget* pField)
{
    for (const QLabel* label : pField->window()->findChildren<QLabel*>())
        if (label->buddy() == pField)
            return Bare(label->text());
    return {};
}

QRect PlaceIn(const QWidget* pWindow, const QWidget* pWidget)
{
    return {pWidget->mapTo(pWindow, QPoint(0, 0)), pWidget->size()};
}

// The caption nearest the field on the side the test admits (a distance,
// negative when not on that side), among the window's shown captions.
template <class Distance> const QWidget* NearestCaption(const QWidget* pField, Distance distance)
{
    const QWidget* window = pField->window();
    const QRect field = PlaceIn(window, pField);
    const QWidget* nearest = nullptr;
    int nearestDistance = INT_MAX;
    for (const QWidget* other : window->findChildren<QWidget*>()) {
        if (other == pField || !other->isVisibleTo(window) || CaptionOf(other).isEmpty())
            continue;
        const int d = distance(field, PlaceIn(window, other));
        if (d >= 0 && d < nearestDistance) {
            nearestDistance = d;
            nearest = other;
        }
    }
    return nearest;
}

// Left of the field, spanning the middle of its row.
const QWidget* CaptionOnTheLeft(const QWidget* pField)
{
    return NearestCaption(pField, [](const QRect& field, const QRect& place) {
        const bool bOnRow = place.top() <= field.center().y() && place.bottom() >= field.center().y();
        return bOnRow ? field.left() - place.right() : -1;
    });
}

// Above the field, over the middle of its column: a column's heading.
const QWidget* CaptionAbove(const QWidget* pField)
{
    return NearestCaption(pField, [](const QRect& field, const QRect& place) {
        const bool bOverColumn = place.left() <= field.center().x() && place.right() >= field.center().x();
        return bOverColumn ? field.top() - place.bottom() : -1;
    });
}

// Whether another spin box shares the field's row caption: a row of a
// table, whose column then names the field too ("Terrain, Red").
bool SharesRowCaption(const QWidget* pField, const QWidget* pCaption)
{
    for (const QAbstractSpinBox* other : pField->window()->findChildren<QAbstractSpinBox*>())
        if (other != pField && other->isVisibleTo(pField->window()) && CaptionOnTheLeft(other) == pCaption)
            return true;
    return false;
}

QString PlacedCaption(const QWidget* pField)
{
    const QWidget* left = CaptionOnTheLeft(pField);
    const QWidget* above = CaptionAbove(pField);
    if (left && above && SharesRowCaption(pField, left))
        return CaptionOf(left) + QStringLiteral(", ") + CaptionOf(above);
    if (left)
        return CaptionOf(left);
    return above ? CaptionOf(above) : QString();
}

QString GroupTitle(const QWidget* pField)
{
    for (const QWidget* parent = pField->parentWidget(); parent; parent = parent->parentWidget())
        if (const auto* group = qobject_cast<const QGroupBox*>(parent); group && !group->title().isEmpty())
            return Bare(group->title());
    return {};
}

} // namespace

QString FieldName(const QWidget* pField)
{
    for (const QString& name :
         {Bare(pField->accessibleName()), BuddyCaption(pField), PlacedCaption(pField), GroupTitle(pField)})
        if (!name.isEmpty())
            return name;
    return Bare(pField->window()->windowTitle());
}
