/*
 * Filters a list's key presses and turns Return or Enter into the list's own double-click signal,
 * so whatever is connected to that signal handles both.
 */
#include "app/controls/ListEnterKey.h"

#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>

namespace {

// Lives with its list.
class EnterChooses : public QObject {
public:
    explicit EnterChooses(QListWidget* pList) : QObject(pList), m_pList(pList) {}

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(pEvent)->key();
        QListWidgetItem* item = m_pList->currentItem();
        // Without a current line there is nothing to choose, so the key goes on to the list as
        // usual.
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !item)
            return false;
        emit m_pList->itemDoubleClicked(item);
        return true;
    }

private:
    QListWidget* m_pList;
};

} // namespace

void ChooseOnEnter(QListWidget* pList) { pList->installEventFilter(new EnterChooses(pList)); }
