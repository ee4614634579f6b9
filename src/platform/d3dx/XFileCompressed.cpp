/*
 * Inflates the body of a compressed X file block by block into one growing buffer.
 * ExpandCompressedXFile judges the declared size, ExpandBlocks walks the block headers, and a
 * single BlockInflater expands each stream with the end of that buffer as its dictionary. Blocks
 * must therefore go in file order into the same vector. A failure in any block travels up as
 * false, and the partly filled buffer is then cleared.
 */
#include "platform/d3dx/XFileCompressed.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <cstdint>

namespace platform::d3dx {
namespace {

constexpr std::size_t kXFileHeaderSize = 16;
constexpr std::size_t kSizeField = 4;
constexpr std::size_t kBlockHeader = 4;
constexpr std::size_t kSignatureSize = 2;
// How far back a block may refer into those before it.
constexpr std::size_t kHistory = 32768;

// Reads a little-endian number from its last byte to its first: the hex bytes 34 12 give 0x12,
// then 0x1234. The cast keeps bytes above 127 from being sign-extended.
std::uint32_t Little(const char* bytes, std::size_t count)
{
    std::uint32_t value = 0;
    for (std::size_t i = count; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

const Bytef* AsBytes(const char* bytes) { return reinterpret_cast<const Bytef*>(bytes); }

// One raw deflate decoder for all blocks: reset for each, with what came
// before it as its dictionary.
class BlockInflater {
public:
    // Negative window bits tell zlib to expect bare deflate data, without its own header and
    // checksum.
    BlockInflater() { m_ready = inflateInit2(&m_stream, -MAX_WBITS) == Z_OK; }
    ~BlockInflater()
    {
        if (m_ready)
            inflateEnd(&m_stream);
    }
    // A copy would share zlib's state and end it twice.
    BlockInflater(const BlockInflater&) = delete;
    BlockInflater& operator=(const BlockInflater&) = delete;

    // Appends exactly expandedSize bytes to out, or gives false.
    bool Expand(const char* stored, std::size_t storedSize, std::size_t expandedSize, std::vector<char>* out)
    {
        if (!m_ready || inflateReset(&m_stream) != Z_OK)
            return false;
        // Taken before out grows, while its end is still the history: with 40000 bytes out, the
        // dictionary is the 32768 from offset 7232 on.
        const std::size_t history = std::min(out->size(), kHistory);
        if (history > 0 &&
            inflateSetDictionary(&m_stream, AsBytes(out->data() + out->size() - history), uInt(history)) != Z_OK)
            return false;
        const std::size_t start = out->size();
        out->resize(start + expandedSize);
        m_stream.next_in = AsBytes(stored);
        m_stream.avail_in = uInt(storedSize);
        m_stream.next_out = reinterpret_cast<Bytef*>(out->data() + start);
        m_stream.avail_out = uInt(expandedSize);
        // The stream must end, and end having filled the block exactly.
        return inflate(&m_stream, Z_FINISH) == Z_STREAM_END && m_stream.avail_out == 0;
    }

private:
    z_stream m_stream{};
    bool m_ready = false;
};

bool ExpandBlocks(const char* data, std::size_t size, std::size_t bodySize, std::vector<char>* expanded)
{
    BlockInflater inflater;
    for (std::size_t pos = kSizeField; pos < size;) {
        if (size - pos < kBlockHeader)
            return false;
        const std::size_t expandedSize = Little(data + pos, 2);
        const std::size_t storedSize = Little(data + pos + 2, 2);
        pos += kBlockHeader;
        // The buffer never outgrows bodySize, as each block passes this test before it is
        // expanded, so the subtraction cannot wrap. The stored size counts the signature: 100
        // stored bytes are 98 of deflate data.
        if (expandedSize > bodySize - expanded->size() || storedSize < kSignatureSize || storedSize > size - pos ||
            data[pos] != 'C' || data[pos + 1] != 'K')
            return false;
        if (!inflater.Expand(data + pos + kSignatureSize, storedSize - kSignatureSize, expandedSize, expanded))
            return false;
        pos += storedSize;
    }
    return expanded->size() == bodySize;
}

} // namespace

XFileExpansion ExpandCompressedXFile(const char* data, std::size_t size, std::vector<char>* expanded)
{
    expanded->clear();
    if (size < kSizeField)
        return XFileExpansion::kDamaged;
    const std::size_t wholeSize = Little(data, kSizeField);
    // Keeps the subtractions below from wrapping; a size of exactly 16 declares an empty body.
    if (wholeSize < kXFileHeaderSize)
        return XFileExpansion::kDamaged;
    if (wholeSize - kXFileHeaderSize > kMaxExpandedXFileBytes)
        return XFileExpansion::kTooLarge;
    if (ExpandBlocks(data, size, wholeSize - kXFileHeaderSize, expanded))
        return XFileExpansion::kExpanded;
    expanded->clear();
    return XFileExpansion::kDamaged;
}

} // namespace platform::d3dx
