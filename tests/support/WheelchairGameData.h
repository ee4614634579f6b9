// The wheelchair game's models and records, written by the demo's own
// generator into a working folder ("Models" and "AnimatedMeshes"), and the
// records loaded from there: what a test needs to make a real wheelchair,
// apples and apple trees.
#pragma once

#include <filesystem>

namespace testsupport {

// Writes the files and loads every mesh and animated-mesh record of the
// folder, which must be the working directory.
bool LoadWheelchairGameData(const std::filesystem::path& folder);
// Deletes the records again.
void UnloadWheelchairGameData();

} // namespace testsupport
