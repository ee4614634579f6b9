// The terrains the generator knows by name.
#pragma once

#include "semgen/SemWriter.h"

#include <string>
#include <vector>

namespace semgen {

// "flat", "sloped", "hills" (hills and a valley) or "demo" (a town-sized
// terrain of 1001 x 1001 samples, a flat town among hills with a level pad
// at the race course's start, ground above 0 m).
// False for an unknown name.
bool MakeShape(const std::string& name, ElevationGrid* grid);
std::vector<std::string> ShapeNames();

} // namespace semgen
