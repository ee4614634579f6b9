// Missions and scenarios a journey writes into its copy of the demo: routes
// flown over the demo's terrain, under its map.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// A Type 0 mission of that many aircraft through the points (grid units),
// 100 m above the terrain in formation 0; each waypoint's Distance is the
// route's length up to it.
std::string UavMissionText(int aircraft, const std::vector<std::pair<float, float>>& points);

// A mode 1 scenario that may be edited, on the demo's terrain and map (and
// the map's lines when asked), opening the missions named as the scenario
// names them ("Missions\\Zigzag.mis").
std::string DemoTerrainScenario(const std::vector<std::string>& missions, bool withMapLines);

} // namespace testsupport
