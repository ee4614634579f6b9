// The compressed forms of an X file ("tzip" for text, "bzip" for binary),
// expanded with zlib. After the 16-byte header comes the size of the whole
// file once expanded, header included (32 bits), then blocks of at most
// 32 KB of the expanded file each: its expanded size and its stored size
// (16 bits each), then the stored bytes, the signature "CK" and one whole
// deflate stream that may refer back into the 32 KB expanded before it.
// Sizes that do not add up, a missing signature or a stream that does not
// end where its block does refuse the whole file.
//
// Deflate expands up to about a thousandfold, so a file of a few megabytes
// could claim gigabytes. The declared size is held to kMaxExpandedXFileBytes
// before anything is inflated: the text form of a mesh of a million
// vertices with normals and texture coordinates is about 60 MB, far more
// than a scene of this program draws, and the expanded file is held whole
// while the scene is built from it.
#pragma once

#include <cstddef>
#include <vector>

namespace platform::d3dx {

constexpr std::size_t kMaxExpandedXFileBytes = std::size_t(64) << 20;

enum class XFileExpansion {
    kExpanded,
    kDamaged,
    kTooLarge, // it declares more than kMaxExpandedXFileBytes
};

// data and size start after the 16-byte header; expanded receives the file
// without its header. Anything but kExpanded leaves expanded empty.
XFileExpansion ExpandCompressedXFile(const char* data, std::size_t size, std::vector<char>* expanded);

} // namespace platform::d3dx
