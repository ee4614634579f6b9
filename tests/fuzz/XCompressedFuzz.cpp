// Feeds arbitrary bytes to the expander of compressed X files, and through
// the reader to the parser behind it. What the expander accepts is exactly
// as long as the file's own size field says; what it refuses leaves
// nothing behind.
#include "platform/d3dx/XFileCompressed.h"
#include "platform/d3dx/XFileReader.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    if (size >= 20) {
        std::vector<char> body;
        const bool expanded = platform::d3dx::ExpandCompressedXFile(bytes + 16, size - 16, &body);
        const std::uint32_t wholeSize = std::uint32_t(data[16] | data[17] << 8 | data[18] << 16 | std::uint32_t(data[19]) << 24);
        if (expanded ? body.size() + 16 != wholeSize : !body.empty())
            std::abort();
    }
    platform::d3dx::XFileScene scene;
    if (!platform::d3dx::ReadXFileFromMemory(data, size, &scene) && scene.root)
        std::abort();
    return 0;
}
