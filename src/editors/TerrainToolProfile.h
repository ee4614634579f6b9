// How the terrain tools read the editor's profile curve: one step along it,
// and the bounds the round tools clamp their disc's reading to.
#pragma once

#include "editors/TerrainEditor.h"

// One step along the profile curve.
inline const float kProfileStep = 1.0f / float(CTerrainEditor::kProfileLength);

// Profile parameters of the cursor disc: the centre reads just past the
// curve's peak, the rim runs out towards its end.
constexpr float kDiscInner = 0.49f;
constexpr float kDiscOuter = 1.0f;
