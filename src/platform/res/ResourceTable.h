// The program's embedded resources (textures and other data files), found by
// number as the program's code names them.
//
// Offers: registering a block of bytes under a resource number, and finding
// it again. Does not offer: resource types, languages, or resources named by
// text; the effect programs have their own table (platform/gfx/effects).
#pragma once

#include <cstddef>

namespace platform::res {

struct ResourceData {
    const void* data = nullptr;
    std::size_t size = 0;
};

// The bytes must outlive the program's use of them (they are static data).
void RegisterResource(unsigned id, const void* data, std::size_t size);
// Empty (null data) when nothing is registered under that number.
ResourceData FindResourceData(unsigned id);

} // namespace platform::res
