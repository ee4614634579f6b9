// The particle systems' pictures: their two map icons and the demo's
// particle textures, all drawn here rather than kept in the repository.
#pragma once

#include <string>

namespace particlegen {

// 570.png (a flame) and 571.png (the same, selected) into the folder.
bool WriteMapIcons(const std::string& folder);
// Particle.tga (a soft round spot), Smoke.tga (a ragged puff) and
// Spark.tga (a bright point with a glow), white with their shape in alpha.
bool WriteTextures(const std::string& folder);

} // namespace particlegen
