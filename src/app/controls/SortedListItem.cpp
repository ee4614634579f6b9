/*
 * Compares texts without regard to case in both the item's sort operator and the row search, so
 * the two agree on order.
 */
#include "app/controls/SortedListItem.h"

#include <QListWidget>

CSortedListItem::CSortedListItem(const QString& text, QListWidget* pList) : QListWidgetItem(text)
{
    if (pList)
        pList->addItem(this);
}

bool CSortedListItem::operator<(const QListWidgetItem& other) const
{
    return QString::compare(text(), other.text(), Qt::CaseInsensitive) < 0;
}

int CSortedListItem::RowFor(const QStringList& texts, const QString& text)
{
    int row = 0;
    // Passes equal lines too: "bob" among "alice", "Bob", "carol" gets row 2. The texts must
    // already be in this order, as the scan stops at the first greater one.
    while (row < texts.size() && QString::compare(texts[row], text, Qt::CaseInsensitive) <= 0)
        ++row;
    return row;
}
