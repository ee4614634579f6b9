// The mission planner's command tables: toolbar buttons with their images,
// the two context menus, the accelerator keys and the tool tips.
#pragma once

namespace planner {

// A command of 0 is a separator.
struct ToolbarButton {
    int nImage;
    int nCommand;
};
struct MenuItem {
    int nCommand;
    const char* pszText;
};
struct Accelerator {
    int nKey; // a Qt key code; every one is pressed with Ctrl, Delete alone
    bool bCtrl;
    int nCommand;
};

constexpr int kMenuItemHit = 189;
constexpr int kMenuNothingHit = 258;

const ToolbarButton* ToolbarButtons(int* pCount);
// Null for an unknown menu id.
const MenuItem* MenuItems(int nMenuId, int* pCount);
const Accelerator* Accelerators(int* pCount);
// Null for a command without a tip.
const char* ToolTip(int nCommand);

} // namespace planner
