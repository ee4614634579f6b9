// The terrain editor's command tables: toolbar buttons with their images,
// the pop-up menu, the accelerator keys and the tool tips. The records are
// the planner's.
#pragma once

#include "editors/PlannerMenus.h"

namespace terraineditor {

constexpr int kToolbarStrip = 313;
constexpr int kPopupMenu = 314;

const planner::ToolbarButton* ToolbarButtons(int* pCount);
const planner::MenuItem* MenuItems(int* pCount);
const planner::Accelerator* Accelerators(int* pCount);
// Null for a command without a tip.
const char* ToolTip(int nCommand);
// The status bar's name of a tool; " " for the zoom tools.
const char* ToolName(int nTool);

} // namespace terraineditor
