// The mission planner's window as a journey meets it: where its tools sit on
// the toolbar and where a point of the terrain shows on its map. The demo's
// terrains are 1001 grid units across and their maps 501 pixels, so at the
// planner's first zoom a map pixel stands for two grid units.
#pragma once

#include "support/Journey.h"

namespace testsupport {

// The planner's title begins so, followed by the current mission's name.
constexpr const char* kPlannerTitle = "^Mission Planner";

enum class PlannerTool { kSelect, kTree };

// A click on the tool's button, measured on the planner's toolbar.
inline void ClickPlannerTool(JourneyProgram& program, const JourneyRect& planner, PlannerTool tool)
{
    constexpr int kButtonRow = 14;
    const int x = tool == PlannerTool::kSelect ? 98 : 461;
    program.Click(planner.x + x, planner.y + kButtonRow);
}

// A click on the map where a terrain point (grid units) shows; the map
// begins under the toolbar, whose buttons take two rows across the map's
// width.
inline void ClickPlannerMap(JourneyProgram& program, const JourneyRect& planner, float x, float y, int button = 1)
{
    constexpr int kToolbarHeight = 55;
    constexpr float kPixelsPerUnit = 501.0f / 1001.0f;
    program.Click(planner.x + int(x * kPixelsPerUnit + 0.5f),
                  planner.y + kToolbarHeight + int(y * kPixelsPerUnit + 0.5f), button);
}

} // namespace testsupport
