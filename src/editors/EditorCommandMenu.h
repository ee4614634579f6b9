// The pop-up menu of commands the planner and the terrain editor show on a
// right click: each item enabled and checked as its editor's command state
// says, separators where an item has no command.
#pragma once

#include <functional>

class QPoint;
class QWidget;

namespace planner {
struct MenuItem;
}

namespace editormenu {

// The command state bits both editors report.
constexpr int kEnabled = 0x1;
constexpr int kChecked = 0x2;

// Shown at a point of pParent until the user chooses; the command chosen,
// 0 for none or for no items.
int Track(QWidget* pParent, const planner::MenuItem* pItems, int nCount, const std::function<int(int)>& stateOf,
          const QPoint& at);

} // namespace editormenu
