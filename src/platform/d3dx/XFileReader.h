// Reading X files (text and binary, plain or compressed) into an
// XFileScene with a reader of our own. Nothing is reported here: a missing
// file or one that is not a well-formed X file gives false and an empty
// scene; the caller who words a message may ask why.
#pragma once

#include "platform/d3dx/XFileCompressed.h"
#include "platform/d3dx/XFileScene.h"

#include <cstddef>
#include <string>

namespace platform::d3dx {

enum class XFileRefusal {
    kNone,
    kUnreadable, // missing, damaged or not an X file
    kTooLarge,   // compressed, and expands to more than kMaxExpandedXFileBytes
};

// A program path ("Models\\Truck.x"), resolved without regard to case.
bool ReadXFile(const std::string& programPath, XFileScene* scene, XFileRefusal* why = nullptr);
bool ReadXFileFromMemory(const void* data, std::size_t size, XFileScene* scene, XFileRefusal* why = nullptr);

} // namespace platform::d3dx
