// The wheelchair game's models: the skinned chair with its driver (record
// class 31, nine animation sets, the hand, head and two wheel bones the
// program needs), the three apples and the three apple trees with their 23
// attachment frames "Dummy00" to "Dummy22".
#pragma once

#include "meshgen/Models.h"
#include "meshgen/SkinnedModels.h"

#include <string>
#include <vector>

namespace meshgen {

SkinnedModel Wheelchair();
// Apples and trees, with their records.
std::vector<DemoModel> WheelchairGameModels();
// Wheelchair.x and its record "Wheelchair.amp" into the folder.
bool WriteWheelchair(const std::string& folder);

} // namespace meshgen
