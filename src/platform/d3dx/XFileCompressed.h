// The compressed forms of an X file ("tzip" for text, "bzip" for binary),
// expanded with zlib. After the 16-byte header comes the size of the whole
// file once expanded, header included (32 bits), then blocks of at most
// 32 KB of the expanded file each: its expanded size and its stored size
// (16 bits each), then the stored bytes, the signature "CK" and one whole
// deflate stream that may refer back into the 32 KB expanded before it.
// Sizes that do not add up, a missing signature or a stream that does not
// end where its block does refuse the whole file.
#pragma once

#include <cstddef>
#include <vector>

namespace platform::d3dx {

// data and size start after the 16-byte header; expanded receives the file
// without its header. False for anything damaged, expanded then empty.
bool ExpandCompressedXFile(const char* data, std::size_t size, std::vector<char>* expanded);

} // namespace platform::d3dx
