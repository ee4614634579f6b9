/*
 * Checks the 16-byte header of an X file, expands the body if its form is a compressed one, and
 * runs a lexer and parser over it to fill the scene. Loading by path only adds reading the bytes
 * and then joins the in-memory route. A refusal on either route leaves the scene empty.
 */
#include "platform/d3dx/XFileReader.h"

#include "platform/d3dx/XFileCompressed.h"
#include "platform/d3dx/XFileLexer.h"
#include "platform/d3dx/XFileParser.h"
#include "platform/fs/ReadFile.h"

#include <cstring>
#include <vector>

namespace platform::d3dx {
namespace {

// "xof ", the version, the form ("txt ", "bin ", or their compressed forms
// "tzip" and "bzip") and the size of floats ("0032" or "0064").
constexpr std::size_t kHeaderSize = 16;

XFileRefusal Parse(const char* body, std::size_t size, bool binary, bool doubles, XFileScene* scene)
{
    XFileLexer lexer(body, size, binary, doubles);
    // The parser keeps a reference to the lexer, so the lexer has to be declared first and outlive
    // it.
    XFileParser parser(lexer);
    if (parser.Parse(scene))
        return XFileRefusal::kNone;
    *scene = XFileScene();
    return XFileRefusal::kUnreadable;
}

XFileRefusal Read(const char* bytes, std::size_t size, XFileScene* scene)
{
    *scene = XFileScene();
    // The size is tested before any compare, so the fixed offsets 8 and 12 below stay inside the
    // data.
    if (!bytes || size < kHeaderSize || std::memcmp(bytes, "xof ", 4) != 0)
        return XFileRefusal::kUnreadable;
    const char* form = bytes + 8;
    const bool text = std::memcmp(form, "txt ", 4) == 0 || std::memcmp(form, "tzip", 4) == 0;
    const bool binary = std::memcmp(form, "bin ", 4) == 0 || std::memcmp(form, "bzip", 4) == 0;
    // Skipping the first letter matches "tzip" and "bzip" alike, while "txt " leaves "xt " and
    // does not match.
    const bool compressed = std::memcmp(form + 1, "zip", 3) == 0;
    const bool doubles = std::memcmp(bytes + 12, "0064", 4) == 0;
    if ((!text && !binary) || (!doubles && std::memcmp(bytes + 12, "0032", 4) != 0))
        return XFileRefusal::kUnreadable;
    if (!compressed)
        return Parse(bytes + kHeaderSize, size - kHeaderSize, binary, doubles, scene);
    std::vector<char> body;
    // The expanded bytes carry on from the outer header, which still decides binary and doubles.
    switch (ExpandCompressedXFile(bytes + kHeaderSize, size - kHeaderSize, &body)) {
    case XFileExpansion::kExpanded:
        return Parse(body.data(), body.size(), binary, doubles, scene);
    case XFileExpansion::kTooLarge:
        return XFileRefusal::kTooLarge;
    case XFileExpansion::kDamaged:
        break;
    }
    return XFileRefusal::kUnreadable;
}

} // namespace

bool ReadXFileFromMemory(const void* data, std::size_t size, XFileScene* scene, XFileRefusal* why)
{
    const XFileRefusal refusal = Read(static_cast<const char*>(data), size, scene);
    // Written on success too, as kNone.
    if (why)
        *why = refusal;
    return refusal == XFileRefusal::kNone;
}

bool ReadXFile(const std::string& programPath, XFileScene* scene, XFileRefusal* why)
{
    std::string bytes;
    if (!platform::fs::ReadWholeFile(programPath, &bytes, platform::fs::FileKind::kMesh)) {
        *scene = XFileScene();
        if (why)
            *why = XFileRefusal::kUnreadable;
        return false;
    }
    return ReadXFileFromMemory(bytes.data(), bytes.size(), scene, why);
}

} // namespace platform::d3dx
