// The map image of an elevation grid: a 24-bit BMP, one pixel per sample,
// row 0 of the grid at the top (as the map overlay and the planner lay the
// terrain's rows downwards), coloured by height and lit from the north-west
// so the hills read at a glance.
#pragma once

#include "semgen/SemWriter.h"

#include <string>

namespace semgen {

// The whole file or nothing.
bool WriteMapImage(const std::string& path, const ElevationGrid& grid);

} // namespace semgen
