// X files as other exporters write them: binary files that declare their
// templates before the data, and the compressed forms of text and binary
// files, which read as the plain files they expand to. Damaged compressed
// files are refused whole, and so is one that would expand past the limit.
#include "platform/d3dx/XFileReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>
#include "BuildPaths.h"
#include "XFileWriter.h"

using platform::d3dx::ExpandCompressedXFile;
using platform::d3dx::kMaxExpandedXFileBytes;
using platform::d3dx::ReadXFileFromMemory;
using platform::d3dx::XFileExpansion;
using platform::d3dx::XFileRefusal;
using platform::d3dx::XFileFrame;
using platform::d3dx::XFileScene;
using namespace xfiles;

namespace {

bool Read(const std::string& bytes, XFileScene* scene)
{
    return ReadXFileFromMemory(bytes.data(), bytes.size(), scene);
}

// One block of blanks as the compressed form stores it: a few dozen bytes
// for up to 64 KB, which is what makes a small file claim a huge one.
std::string BlanksBlock(std::size_t count)
{
    const std::string blanks(count, ' ');
    // No earlier data goes in with the block, so it can be repeated or placed anywhere in a file.
    return CompressedBlock(blanks.data(), count, nullptr, 0);
}

// A compressed text file whose blocks expand to body blanks, with a size
// field that says so.
std::string CompressedBlanks(std::size_t body)
{
    constexpr std::size_t kBlock = 65535;
    // A full block is compressed once and appended as often as needed. A body of 100000 becomes
    // one full block and one of 34465.
    const std::string full = BlanksBlock(kBlock);
    // The size field counts the 16 header bytes as well as the expanded body. It takes four bytes,
    // so the first block starts at offset 20.
    std::string out = "xof 0303tzip0032" + Dword(std::uint32_t(body + 16));
    // The step is limited to what is left, because left is unsigned and would wrap past zero. A
    // body of 0 gives no blocks.
    for (std::size_t left = body; left > 0; left -= std::min(left, kBlock))
        out += left >= kBlock ? full : BlanksBlock(left);
    return out;
}

// What a scene holds, as text, so two readings compare whole.
void Describe(const XFileFrame& frame, std::ostream& out)
{
    // Of the matrix only _41 and _42 are written, so two readings that differ elsewhere in it
    // still compare equal. Meshes come before children, and children follow depth first in their
    // stored order.
    out << "frame " << frame.name << " at " << frame.transform._41 << ',' << frame.transform._42 << '\n';
    for (const auto& mesh : frame.meshes) {
        out << " mesh of material " << mesh.material << ':';
        for (const auto& p : mesh.positions)
            out << ' ' << p.x << ',' << p.y << ',' << p.z;
        for (const auto& face : mesh.faces)
            for (std::uint32_t index : face)
                out << ' ' << index;
        out << '\n';
    }
    for (const auto& child : frame.children)
        Describe(*child, out);
}

// Puts the materials, by red diffuse value and texture name, ahead of the frame tree. A scene
// without a root yields the materials alone, so two empty scenes describe alike and callers must
// check the root as well.
std::string Describe(const XFileScene& scene)
{
    std::ostringstream out;
    for (const auto& material : scene.materials)
        out << "material " << material.material.Diffuse.r << ' ' << material.textureFileName << '\n';
    if (scene.root)
        Describe(*scene.root, out);
    return out.str();
}

// The declarations an exporter writes ahead of its data, some under the
// names of the objects they describe.
Binary DeclaringTemplates()
{
    // Each template gets its own small number as its identifier. ColorRGBA and MeshFace are used
    // as member types without being declared, so the reader must not need a declaration for every
    // name it meets.
    Binary b;
    b.Template("Header", 1).Member(kWordType, "major").Member(kWordType, "minor").Member(kDwordType, "flags").Close();
    b.Template("Vector", 2).Member(kFloatType, "x").Member(kFloatType, "y").Member(kFloatType, "z").Close();
    b.Template("Matrix4x4", 3).Array(kFloatType, "matrix", 16).Close();
    b.Template("FrameTransformMatrix", 4).Member("Matrix4x4", "frameMatrix").Close();
    b.Template("Frame", 5).OpenRestriction().Close();
    b.Template("Mesh", 6).Member(kDwordType, "nVertices").Array("Vector", "vertices", "nVertices");
    b.Member(kDwordType, "nFaces").Array("MeshFace", "faces", "nFaces").OpenRestriction().Close();
    b.Template("Material", 7).Member("ColorRGBA", "faceColor").Member(kFloatType, "power");
    b.Token(kOpenBracket).Name("TextureFilename").Guid(8).Token(kCloseBracket).Close();
    // This is data, not a declaration, though it bears the name of the first template. The reader
    // has to tell the two apart.
    b.Name("Header").Open().Integers({1, 0, 1}).Close();
    return b;
}

// A frame moved to (5, 6) holding a textured triangle.
Binary& AddFrame(Binary& b)
{
    b.Name("Frame").Name("Body").Open();
    // The last four floats are the matrix's bottom row, which makes _41 5 and _42 6.
    b.Name("FrameTransformMatrix").Open().Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1}).Close();
    // After the three positions, the integers read as one face of 3 corners with the indices 0, 1,
    // 2.
    b.Name("Mesh").Name("M").Open().Integer(3).Floats({0, 0, 0, 0, 1, 0, 2, 0, 0}).Integers({1, 3, 0, 1, 2});
    // One material, one face entry, and that face uses material 0.
    b.Name("MeshMaterialList").Open().Integers({1, 1, 0});
    // Eleven floats: four of face colour, the power 8, three of specular and three of emissive
    // colour.
    b.Name("Material").Open().Floats({1, 0, 0, 1, 8, 0, 0, 0, 0, 0, 0});
    b.Name("TextureFilename").Open().String("Crate.png").Close();
    // The four closes end Material, MeshMaterialList, Mesh and Frame, in that order.
    // TextureFilename was closed on its own line.
    return b.Close().Close().Close().Close();
}

std::string BinaryWithTemplates()
{
    Binary b = DeclaringTemplates();
    return AddFrame(b).Bytes();
}

// A fan of many triangles: over 32 KB of text, so that blocks refer back
// across whole blocks.
std::string LargeText()
{
    const int vertices = 2400;
    std::ostringstream text;
    text << "xof 0303txt 0032\nMesh Fan {\n " << vertices << ";\n";
    for (int i = 0; i < vertices; ++i)
        text << ' ' << i % 97 << ".5;" << i % 13 << ".25;" << i << ".0;" << (i + 1 < vertices ? ",\n" : ";\n");
    text << ' ' << vertices - 2 << ";\n";
    // The fan shares vertex 0 and has 2400 - 2 = 2398 faces, the count written above. The last
    // face, at i = 2398, ends the list with two semicolons instead of a comma.
    for (int i = 1; i + 1 < vertices; ++i)
        text << " 3;0," << i << ',' << i + 1 << (i + 2 < vertices ? ";,\n" : ";;\n");
    text << "}\n";
    return text.str();
}

// The same frame and triangle as AddFrame writes, but as text and without a material. It must stay
// longer than two 40-byte blocks, as the damage test reaches into the second one.
const char* const kSmallText = R"(xof 0303txt 0032
template Mesh { <3D82AB44-62DA-11cf-AB39-0020AF71E433> DWORD nVertices; array Vector vertices[nVertices]; [...] }
Frame Body {
 FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 5.0,6.0,7.0,1.0;; }
 Mesh M { 3; 0.0;0.0;0.0;, 0.0;1.0;0.0;, 2.0;0.0;0.0;; 1; 3;0,1,2;; }
}
)";

// A seed that cannot be opened gives an empty string, not an error, so callers must assert that
// the result reads.
std::string ReadSeed(const std::string& name)
{
    std::ifstream in(std::string(BRELMORA_SOURCE_DIR) + "/tests/fuzz/corpus/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

TEST(XFileForms, BinaryFilesDeclaringTemplatesBeforeTheirDataRead)
{
    XFileScene scene;
    ASSERT_TRUE(Read(BinaryWithTemplates(), &scene));
    ASSERT_NE(nullptr, scene.root);
    EXPECT_EQ("Body", scene.root->name);
    EXPECT_EQ(6.0f, scene.root->transform._42);
    ASSERT_EQ(1u, scene.root->meshes.size());
    EXPECT_EQ(3u, scene.root->meshes[0].positions.size());
    ASSERT_EQ(1u, scene.materials.size());
    EXPECT_EQ("Crate.png", scene.materials[0].textureFileName);
    // The same data without the declarations reads the same.
    Binary bare;
    XFileScene plain;
    ASSERT_TRUE(Read(AddFrame(bare).Bytes(), &plain));
    EXPECT_EQ(Describe(plain), Describe(scene));
}

TEST(XFileForms, CompressedFormsReadAsThePlainFilesTheyExpandTo)
{
    // blockSize is the number of plain bytes per block. The small sizes make blocks end in the
    // middle of names and numbers, which must not show in the result.
    const struct Case {
        const char* what;
        std::string plain;
        std::size_t blockSize;
    } cases[] = {
        {"text in one block", kSmallText, 32768},
        {"text in blocks of 40 bytes", kSmallText, 40},
        {"text of 32 KB blocks", LargeText(), 32768},
        {"binary with templates in one block", BinaryWithTemplates(), 32768},
        {"binary with templates in blocks of 64 bytes", BinaryWithTemplates(), 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XFileScene plain, compressed;
        ASSERT_TRUE(Read(c.plain, &plain));
        ASSERT_TRUE(Read(Compress(c.plain, c.blockSize), &compressed));
        EXPECT_EQ(Describe(plain), Describe(compressed));
        // Two scenes with nothing in them would also compare equal, so the root is checked too.
        EXPECT_NE(nullptr, compressed.root);
    }
    // The large text's blocks stand on their own only with what came before.
    EXPECT_GT(LargeText().size(), 2u * 32768u);
}

TEST(XFileForms, DamagedCompressedFilesAreRefusedWhole)
{
    const std::string good = Compress(kSmallText, 40);
    // Sixteen header bytes and the four of the whole size come before the first block.
    const std::size_t firstBlock = 20;
    // A block opens with two 16-bit words, low byte first: its expanded size, then its stored
    // size. This reads the second.
    const auto stored = [&](std::size_t block) {
        return std::size_t(static_cast<unsigned char>(good[block + 2]) | static_cast<unsigned char>(good[block + 3]) << 8);
    };
    // The stored size counts what follows the two words. With 30 stored bytes the second block
    // would start at 20 + 4 + 30 = 54.
    const std::size_t secondBlock = firstBlock + 4 + stored(firstBlock);
    // Copies the good file and adds change to one 16-bit word of it, so cases never build on each
    // other's damage. At offset 16 this reaches only the lower half of the whole size, which is
    // enough for so short a text.
    const auto withWord = [&](std::size_t at, int change) {
        std::string bytes = good;
        std::uint16_t value = 0;
        std::memcpy(&value, bytes.data() + at, 2);
        value = std::uint16_t(value + change);
        std::memcpy(bytes.data() + at, &value, 2);
        return bytes;
    };
    const auto withByte = [&](std::size_t at, char byte) {
        std::string bytes = good;
        bytes[at] = byte;
        return bytes;
    };
    // Each row breaks one thing. Taking off the text's length and adding 4 leaves a whole size of
    // 4, less than the 16 header bytes. A stored size of 1 cannot hold the two signature bytes.
    // The deflate stream starts after them, at offset 6 of the block, and 0x07 sets its block type
    // bits to the reserved value 3.
    const struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut inside a block", good.substr(0, good.size() - 3)},
        {"cut after a block", good.substr(0, secondBlock)},
        {"cut inside a block's sizes", good.substr(0, secondBlock + 3)},
        {"no blocks at all", good.substr(0, firstBlock)},
        {"whole size one more than the blocks", withWord(16, 1)},
        {"whole size one less than the blocks", withWord(16, -1)},
        {"whole size smaller than the header", withWord(16, -int(std::strlen(kSmallText)) + 4)},
        {"a block's expanded size one more", withWord(firstBlock, 1)},
        {"a block's expanded size one less", withWord(firstBlock, -1)},
        {"a block's stored size one less", withWord(firstBlock + 2, -1)},
        {"a block's stored size past the end", withWord(secondBlock + 2, 0x7000)},
        {"a block's stored size without room for the signature", withWord(firstBlock + 2, -int(stored(firstBlock)) + 1)},
        {"a block without its signature", withByte(secondBlock + 4, 'X')},
        {"a stream of the reserved block type", withByte(secondBlock + 6, '\x07')},
        {"bytes after the last block", good + std::string(6, '\0')},
    };
    for (const Case& c : cases) {
        XFileScene scene;
        EXPECT_FALSE(Read(c.bytes, &scene)) << c.what;
        // A refused file must leave no part of a scene behind, even when its first block was
        // sound.
        EXPECT_EQ(nullptr, scene.root) << c.what;
    }
    XFileScene scene;
    // The undamaged file reads, so the refusals above come from the damage and not from the file
    // they started with.
    EXPECT_TRUE(Read(good, &scene));
}

TEST(XFileForms, TheCompressedFuzzSeedsReadAsTheFilesTheyWereMadeFrom)
{
    // Each pair holds the same content twice. A change to a plain seed must be carried over to its
    // compressed partner, or the two descriptions part.
    const struct Seed {
        const char* compressed;
        const char* plain;
    } seeds[] = {
        {"xzip/frames_tzip.x", "x/frames.x"},
        {"xzip/binary_bzip.x", "x/binary.x"},
        {"xzip/binary_templates_bzip.x", "x/binary_templates.x"},
        {"xzip/skinned_animated_tzip.x", "x/skinned_animated.x"},
    };
    for (const Seed& seed : seeds) {
        XFileScene plain, compressed;
        ASSERT_TRUE(Read(ReadSeed(seed.plain), &plain)) << seed.plain;
        ASSERT_TRUE(Read(ReadSeed(seed.compressed), &compressed)) << seed.compressed;
        EXPECT_EQ(Describe(plain), Describe(compressed)) << seed.compressed;
    }
}

TEST(XFileForms, ACompressedFileThatWouldExpandPastTheLimitIsRefusedForItsSize)
{
    // The first two rows lie on either side of the limit, which applies to the expanded body
    // without its header. In the last row, substr(20) drops the header and size field of a small
    // file, so its one block of 100 blanks follows the false size.
    const struct Case {
        const char* what;
        std::string bytes;
        XFileExpansion expected;
    } cases[] = {
        {"blocks that expand to the limit", CompressedBlanks(kMaxExpandedXFileBytes), XFileExpansion::kExpanded},
        {"blocks that expand one byte past it", CompressedBlanks(kMaxExpandedXFileBytes + 1), XFileExpansion::kTooLarge},
        // Refused before anything is inflated: the blocks never add up to it.
        {"a size field of 4 GB before one small block",
            "xof 0303tzip0032" + Dword(0xffffffffu) + CompressedBlanks(100).substr(20), XFileExpansion::kTooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A few dozen bytes per 64 KB: the whole file is small.
        EXPECT_LT(c.bytes.size(), 100000u);
        std::vector<char> body;
        // The expander is given the data from the size field on, so the 16 header bytes are
        // skipped.
        EXPECT_EQ(c.expected, ExpandCompressedXFile(c.bytes.data() + 16, c.bytes.size() - 16, &body));
        // A refusal must leave the body empty, not partly filled.
        EXPECT_EQ(c.expected == XFileExpansion::kExpanded ? kMaxExpandedXFileBytes : 0u, body.size());
        // The body that does expand is nothing but blanks, so there is no scene to check and only
        // refused files go on to the reader.
        if (c.expected != XFileExpansion::kTooLarge)
            continue;
        XFileScene scene;
        XFileRefusal why = XFileRefusal::kNone;
        EXPECT_FALSE(ReadXFileFromMemory(c.bytes.data(), c.bytes.size(), &scene, &why));
        EXPECT_EQ(XFileRefusal::kTooLarge, why);
        EXPECT_EQ(nullptr, scene.root);
    }
    // A damaged file is refused as such, not for its size.
    XFileScene scene;
    XFileRefusal why = XFileRefusal::kNone;
    // A thousand blanks fit one block, so taking off three bytes cuts inside it while the size
    // stays far below the limit.
    const std::string cut = CompressedBlanks(1000);
    EXPECT_FALSE(ReadXFileFromMemory(cut.data(), cut.size() - 3, &scene, &why));
    EXPECT_EQ(XFileRefusal::kUnreadable, why);
}
