// A line of a sorted list box. The program's sorted lists order their lines
// by text without regard to case ("alice" before "Bob"), where a Qt list
// with sorting on orders plain items by their code points ("Bob" first).
#pragma once

#include <QListWidgetItem>
#include <QStringList>

class CSortedListItem : public QListWidgetItem {
public:
    // Joins the list, when one is given, once it is whole: a list item made
    // with its list joins it inside the base constructor, where the list
    // sorts it by the base's own comparison.
    explicit CSortedListItem(const QString& text, QListWidget* pList = nullptr);

    bool operator<(const QListWidgetItem& other) const override;

    // The row a sorted list of these texts gives a new line: after every
    // line that does not come after it, so equal lines keep their order.
    static int RowFor(const QStringList& texts, const QString& text);
};
