/*
 * Fills a pop-up menu from a table of items, asking stateOf once for each command as it goes, then
 * blocks in exec until the user chooses or dismisses it.
 */
#include "editors/EditorCommandMenu.h"

#include "editors/PlannerMenus.h"
#include "platform/win/ShownText.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace editormenu {

int Track(QWidget* pParent, const planner::MenuItem* pItems, int nCount, const std::function<int(int)>& stateOf,
          const QPoint& at)
{
    if (!pItems)
        return 0;
    QMenu menu(pParent);
    for (int i = 0; i < nCount; ++i) {
        if (!pItems[i].nCommand) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(platform::ShownText(pItems[i].pszText));
        action->setData(pItems[i].nCommand);
        const int state = stateOf(pItems[i].nCommand);
        action->setEnabled(state & kEnabled);
        // Only a ticked item shows a mark: a checkable item shows an empty
        // box while unticked.
        action->setCheckable(state & kChecked);
        action->setChecked(state & kChecked);
    }
    // exec returns null on dismissal; 0 can stand for that because items with command 0 became
    // separators. The action belongs to menu, so its number is read here.
    const QAction* chosen = menu.exec(pParent->mapToGlobal(at));
    return chosen ? chosen->data().toInt() : 0;
}

} // namespace editormenu
