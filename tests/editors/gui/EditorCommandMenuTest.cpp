// The editors' right-click menu: an item carries a mark only while it is
// ticked, as the program's menus look; an unticked item shows no empty box.
#include "editors/EditorCommandMenu.h"
#include "editors/PlannerMenus.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace editorcommandmenu {

const planner::MenuItem kItems[] = {{101, "Delete"}, {102, "Properties..."}, {0, nullptr}, {103, "Snap to grid"}};

struct Shown {
    std::string text;
    bool checkable, checked, enabled;
};

// The items of the menu as it shows, read while it is open, then closed
// without a choice.
std::vector<Shown> ShownItems(const std::function<int(int)>& stateOf)
{
    QWidget owner;
    owner.resize(200, 200);
    owner.show();
    std::vector<Shown> shown;
    QTimer::singleShot(0, [&shown] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                shown.push_back({action->text().toStdString(), action->isCheckable(), action->isChecked(),
                                 action->isEnabled()});
        menu->close();
    });
    EXPECT_EQ(0, editormenu::Track(&owner, kItems, int(std::size(kItems)), stateOf, QPoint(10, 10)));
    return shown;
}

TEST(EditorCommandMenuTest, onlyTickedItemsCarryAMark)
{
    const std::vector<Shown> shown = ShownItems([](int command) {
        return command == 103 ? editormenu::kEnabled | editormenu::kChecked
                              : command == 102 ? 0 : editormenu::kEnabled;
    });
    ASSERT_EQ(3u, shown.size());
    const Shown expected[] = {{"Delete", false, false, true},
                              {"Properties...", false, false, false},
                              {"Snap to grid", true, true, true}};
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(expected[i].text, shown[i].text);
        EXPECT_EQ(expected[i].checkable, shown[i].checkable) << "a box shows before a checkable item";
        EXPECT_EQ(expected[i].checked, shown[i].checked);
        EXPECT_EQ(expected[i].enabled, shown[i].enabled);
    }
}

} // namespace editorcommandmenu
