// A small grey map image for scenarios that start a scene: the mission
// planner, made at scene start, ends the program without one. Returns the
// path it wrote, for the scenario's "Map" element.
#pragma once

#include <string>

namespace testsupport {

std::string WriteMapImage(const std::string& path);

} // namespace testsupport
