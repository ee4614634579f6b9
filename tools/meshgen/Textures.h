// The demo models' textures, drawn pixel by pixel and written as PNG files.
#pragma once

#include <string>

namespace meshgen {

// Writes every texture into the folder; false when one cannot be written.
bool WriteTextures(const std::string& folder);
// The animated walking figure's cloth.
bool WriteWalkerTexture(const std::string& path);
// The animated figures' map icons, normal (495) and selected (496).
bool WriteFigureIcons(const std::string& folder);
// The trees' map icons, normal (433) and selected (434).
bool WriteTreeIcons(const std::string& folder);

} // namespace meshgen
