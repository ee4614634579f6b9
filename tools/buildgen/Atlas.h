// The building texture atlas of the demo: its image "Building.tga", its
// description "BuildingTextures.xml" and the doorway outlines
// "DoorwayTemplate.bmp", all laid out from one table of tiles.
#pragma once

#include <string>

namespace buildgen {

// The texel that colours every dome.
constexpr int kDomeColorX = 769;
constexpr int kDomeColorY = 772;

// Writes the three files into the folder; false when one cannot be written.
bool WriteAtlas(const std::string& folder);

} // namespace buildgen
