// The program's sorted lists order their lines without regard to case,
// whether a line joins the list when it is made or is added later, and a
// list kept by hand in the same order puts a new line where they do.
#include "app/controls/SortedListItem.h"

#include <QListWidget>

#include <gtest/gtest.h>

namespace {

QStringList Lines(const QListWidget& list)
{
    QStringList lines;
    for (int i = 0; i < list.count(); ++i)
        lines << list.item(i)->text();
    return lines;
}

TEST(SortedListItemTest, linesStandInTheOrderOfTheirTextsWithoutRegardToCase)
{
    const struct Case {
        QStringList arrival;
        QStringList sorted;
    } cases[] = {
        {{"Bob", "alice", "Spectator", "carl"}, {"alice", "Bob", "carl", "Spectator"}},
        {{"zeta", "Alpha", "beta", "ALPHA2"}, {"Alpha", "ALPHA2", "beta", "zeta"}},
        {{"Truck", "quad", "Quad2", "buggy"}, {"buggy", "quad", "Quad2", "Truck"}},
    };
    for (const Case& c : cases) {
        QListWidget made, added;
        made.setSortingEnabled(true);
        added.setSortingEnabled(true);
        QStringList byHand;
        for (const QString& text : c.arrival) {
            new CSortedListItem(text, &made);
            added.addItem(new CSortedListItem(text));
            byHand.insert(CSortedListItem::RowFor(byHand, text), text);
        }
        EXPECT_EQ(c.sorted, Lines(made)) << c.arrival.join(", ").toStdString();
        EXPECT_EQ(c.sorted, Lines(added)) << c.arrival.join(", ").toStdString();
        EXPECT_EQ(c.sorted, byHand) << c.arrival.join(", ").toStdString();
    }
}

} // namespace
