// The demo models' textures, drawn pixel by pixel and written as PNG files.
#pragma once

#include <string>

namespace meshgen {

// Writes every texture into the folder; false when one cannot be written.
bool WriteTextures(const std::string& folder);

} // namespace meshgen
