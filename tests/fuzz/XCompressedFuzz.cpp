// Feeds arbitrary bytes to the expander of compressed X files, and through
// the reader to the parser behind it. What the expander accepts is exactly
// as long as the file's own size field says and never more than the limit;
// what it refuses leaves nothing behind, and a file over the limit is
// refused for its size alone.
#include "platform/d3dx/XFileCompressed.h"
#include "platform/d3dx/XFileReader.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    if (size >= 20) {
        using platform::d3dx::XFileExpansion;
        std::vector<char> body;
        const XFileExpansion result = platform::d3dx::ExpandCompressedXFile(bytes + 16, size - 16, &body);
        const bool expanded = result == XFileExpansion::kExpanded;
        const std::uint32_t wholeSize = std::uint32_t(data[16] | data[17] << 8 | data[18] << 16 | std::uint32_t(data[19]) << 24);
        const bool overLimit = wholeSize >= 16 && wholeSize - 16 > platform::d3dx::kMaxExpandedXFileBytes;
        if (expanded ? body.size() + 16 != wholeSize : !body.empty())
            std::abort();
        if (overLimit != (result == XFileExpansion::kTooLarge))
            std::abort();
    }
    platform::d3dx::XFileScene scene;
    if (!platform::d3dx::ReadXFileFromMemory(data, size, &scene) && scene.root)
        std::abort();
    return 0;
}
