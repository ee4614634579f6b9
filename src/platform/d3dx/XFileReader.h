// Reading X files (text and binary, plain or compressed) into an
// XFileScene with a reader of our own. Nothing is reported here: a missing
// file or one that is not a well-formed X file gives false and an empty
// scene.
#pragma once

#include "platform/d3dx/XFileScene.h"

#include <cstddef>
#include <string>

namespace platform::d3dx {

// A program path ("Models\\Truck.x"), resolved without regard to case.
bool ReadXFile(const std::string& programPath, XFileScene* scene);
bool ReadXFileFromMemory(const void* data, std::size_t size, XFileScene* scene);

} // namespace platform::d3dx
