// The X-file reader on its own: the binary form reads as the text form does,
// materials referenced by name keep the list's order, polygons become fans,
// separate normal indices split vertices, and damaged files are refused.
#include "platform/d3dx/XFileReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "BuildPaths.h"
#include "XFileWriter.h"

using platform::d3dx::ReadXFileFromMemory;
using platform::d3dx::XFileFrame;
using platform::d3dx::XFileMesh;
using platform::d3dx::XFileScene;
using xfiles::Binary;

namespace {

// The length goes along with the pointer because the binary form holds zero bytes, which would cut
// a C string short.
bool ReadScene(const std::string& bytes, XFileScene* scene)
{
    return ReadXFileFromMemory(bytes.data(), bytes.size(), scene);
}

// Every mesh of the scene in file order.
void Collect(const XFileFrame& frame, std::vector<const XFileMesh*>* out)
{
    // A frame's own meshes come before those of its children, depth first, and the tests below
    // rely on that order when they index the result.
    for (const XFileMesh& mesh : frame.meshes)
        out->push_back(&mesh);
    for (const auto& child : frame.children)
        Collect(*child, out);
}

// The pointers lead into the scene, so it has to outlive the list and keep its frames unchanged.
std::vector<const XFileMesh*> Meshes(const XFileScene& scene)
{
    std::vector<const XFileMesh*> meshes;
    // A scene without a root gives an empty list, so a caller can ask for the meshes before it
    // knows that the read succeeded.
    if (scene.root)
        Collect(*scene.root, &meshes);
    return meshes;
}

// One triangle and one quad, two materials listed blue then red, the
// triangle red; the red one names a texture.
const char* const kText = R"(xof 0303txt 0032
Frame Body {
 FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 5.0,6.0,7.0,1.0;; }
 Mesh M {
  5; 0.0;0.0;0.0;, 0.0;1.0;0.0;, 2.0;0.0;0.0;, 2.0;1.0;0.0;, 3.0;0.0;0.0;;
  2; 3;0,1,2;, 4;1,3,4,2;;
  MeshMaterialList { 2; 2; 1, 0;;
   Material { 0.0;0.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }
   Material { 1.0;0.0;0.0;0.5;; 8.0; 0.25;0.25;0.25;; 0.0;0.1;0.0;; TextureFilename { "Crate.png"; } }
  }
 }
}
)";

// Must hold the same values as kText, since one set of expectations checks both. The separators of
// the text have no counterpart here: lists of numbers run on across members, and the counts alone
// tell where each one ends.
Binary BinaryOfText()
{
    Binary b;
    b.Name("Frame").Name("Body").Open();
    b.Name("FrameTransformMatrix").Open().Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1}).Close();
    // Five vertices take fifteen floats, three to each. The count is an integer token of its own
    // because a float list cannot carry it.
    b.Name("Mesh").Name("M").Open().Integer(5).Floats({0, 0, 0, 0, 1, 0, 2, 0, 0, 2, 1, 0, 3, 0, 0});
    // One list spans the face count and both faces: 2 faces, then 3 corners 0, 1, 2, then 4
    // corners 1, 3, 4, 2.
    b.Integers({2, 3, 0, 1, 2, 4, 1, 3, 4, 2});
    b.Name("MeshMaterialList").Open().Integers({2, 2, 1, 0});
    // Eleven floats make a material: four of diffuse colour, one of power, three of specular and
    // three of emissive.
    b.Name("Material").Open().Floats({0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0}).Close();
    b.Name("Material").Open().Floats({1, 0, 0, 0.5f, 8, 0.25f, 0.25f, 0.25f, 0, 0.1f, 0});
    b.Name("TextureFilename").Open().String("Crate.png").Close();
    // Closes the second material, the material list, the mesh and the frame, in that order.
    b.Close().Close().Close().Close();
    return b;
}

} // namespace

TEST(XFileReader, BinaryFormReadsAsTheTextFormDoes)
{
    for (const std::string& bytes : {std::string(kText), BinaryOfText().Bytes()}) {
        // Characters 8 to 11 of the header are "txt " or "bin ", so a failure tells which form it
        // came from.
        SCOPED_TRACE(bytes.substr(8, 4));
        XFileScene scene;
        ASSERT_TRUE(ReadScene(bytes, &scene));
        EXPECT_EQ("Body", scene.root->name);
        // _43 is the fifteenth of the sixteen numbers, the z of the translation 5, 6, 7. Reading
        // the matrix by columns would put another value here.
        EXPECT_EQ(7.0f, scene.root->transform._43);
        ASSERT_EQ(2u, scene.materials.size());
        EXPECT_EQ(1.0f, scene.materials[0].material.Diffuse.b);
        EXPECT_EQ("", scene.materials[0].textureFileName);
        EXPECT_EQ(0.5f, scene.materials[1].material.Diffuse.a);
        EXPECT_EQ(8.0f, scene.materials[1].material.Power);
        EXPECT_EQ("Crate.png", scene.materials[1].textureFileName);
        // One mesh per material: the quad (blue) as a fan of two, the triangle (red).
        const auto meshes = Meshes(scene);
        // The face list "1, 0" gives the triangle material 1 and the quad material 0. The meshes
        // come out in the order of the materials, not of the faces.
        ASSERT_EQ(2u, meshes.size());
        EXPECT_EQ(0u, meshes[0]->material);
        ASSERT_EQ(2u, meshes[0]->faces.size());
        // Four of the file's five vertices: number 0 belongs to the triangle alone and is left
        // out. Vertices 1 and 2 serve both faces, so each mesh has its own copy.
        EXPECT_EQ(4u, meshes[0]->positions.size());
        const auto& fan = meshes[0]->faces;
        // The quad 1, 3, 4, 2 becomes the triangles 1, 3, 4 and 1, 4, 2. They share their first
        // corner, and the last corner of one is the second of the next. The indices count within
        // the split mesh, so the checks below go through the positions: file vertex 1 is (0, 1,
        // 0), 4 is (3, 0, 0) and 2 is (2, 0, 0).
        EXPECT_EQ(fan[0][0], fan[1][0]);
        EXPECT_EQ(fan[0][2], fan[1][1]);
        EXPECT_EQ(D3DXVECTOR3(0, 1, 0), meshes[0]->positions[fan[0][0]]);
        EXPECT_EQ(D3DXVECTOR3(3, 0, 0), meshes[0]->positions[fan[1][1]]);
        EXPECT_EQ(D3DXVECTOR3(2, 0, 0), meshes[0]->positions[fan[1][2]]);
        EXPECT_EQ(1u, meshes[1]->material);
        EXPECT_EQ(1u, meshes[1]->faces.size());
    }
}

TEST(XFileReader, MaterialsReferencedByNameKeepTheListsOrder)
{
    // Red is declared before Blue but listed after it, so the order of declaration and the order
    // of the list give different answers. The references are written with and without blanks
    // inside the braces, and both meshes stand outside any frame.
    const std::string text = R"(xof 0303txt 0032
template Unused { <01234567-89AB-CDEF-0123-456789ABCDEF> DWORD n; }
Material Red { 1.0;0.0;0.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; TextureFilename { "Red.png"; } }
Material Blue { 0.0;0.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }
Mesh M { 3; 0.0;0.0;0.0;, 0.0;1.0;0.0;, 1.0;0.0;0.0;; 1; 3;0,1,2;;
 MeshMaterialList { 2; 1; 1;; {Blue} { Red } }
}
Mesh Plain { 3; 0.0;0.0;1.0;, 0.0;1.0;1.0;, 1.0;0.0;1.0;; 1; 3;0,1,2;; }
)";
    XFileScene scene;
    ASSERT_TRUE(ReadScene(text, &scene));
    // Blue, Red, then a white one for the mesh that names none.
    ASSERT_EQ(3u, scene.materials.size());
    EXPECT_EQ(1.0f, scene.materials[0].material.Diffuse.b);
    EXPECT_EQ("Red.png", scene.materials[1].textureFileName);
    // Neither Red nor Blue has any green, so a green of one can only belong to the added white
    // material.
    EXPECT_EQ(1.0f, scene.materials[2].material.Diffuse.g);
    const auto meshes = Meshes(scene);
    ASSERT_EQ(2u, meshes.size());
    // The mesh's only face has index 1, which is Red in the list's order; by order of declaration
    // it would be Blue.
    EXPECT_EQ(1u, meshes[0]->material);
    EXPECT_EQ(2u, meshes[1]->material);
}

TEST(XFileReader, SeparateNormalIndicesGiveEachCornerItsOwnVertex)
{
    // A tent of two faces sharing an edge, each with its own face normal.
    const std::string text = R"(xof 0303txt 0032
Mesh Tent { 4; 0.0;0.0;0.0;, 0.0;1.0;1.0;, 1.0;0.0;1.0;, 1.0;1.0;0.0;; 2; 3;0,1,2;, 3;2,1,3;;
 MeshNormals { 2; 0.0;0.0;1.0;, 1.0;0.0;0.0;; 2; 3;0,0,0;, 3;1,1,1;; }
 MeshTextureCoords { 4; 0.0;0.0;, 0.0;1.0;, 1.0;0.0;, 1.0;1.0;; }
}
)";
    XFileScene scene;
    ASSERT_TRUE(ReadScene(text, &scene));
    // No mesh here names a material, so none is made up. In the test above the white one appears
    // beside materials that another mesh lists.
    EXPECT_TRUE(scene.materials.empty());
    const auto meshes = Meshes(scene);
    ASSERT_EQ(1u, meshes.size());
    const XFileMesh& mesh = *meshes[0];
    // The faces 0, 1, 2 and 2, 1, 3 share positions 1 and 2, but each face has its own normal. No
    // corner can be shared, so four positions become six vertices, and the other two arrays must
    // grow with them.
    ASSERT_EQ(6u, mesh.positions.size());
    ASSERT_EQ(6u, mesh.normals.size());
    ASSERT_EQ(6u, mesh.texCoords.size());
    for (int f = 0; f < 2; ++f)
        for (std::uint32_t corner : mesh.faces[f])
            EXPECT_EQ(f == 0 ? D3DXVECTOR3(0, 0, 1) : D3DXVECTOR3(1, 0, 0), mesh.normals[corner]);
    // Texture coordinates follow the position, not the normal.
    EXPECT_EQ(D3DXVECTOR2(1, 1), mesh.texCoords[mesh.faces[1][2]]);
}

TEST(XFileReader, DamagedFilesAreRefusedWhole)
{
    // Left without its closing brace, so that a case can add a child object and then close the
    // mesh itself. Used as it stands, it is the unclosed mesh.
    const std::string mesh = "xof 0303txt 0032\nMesh M { 3; 0.0;0.0;0.0;, 0.0;1.0;0.0;, 1.0;0.0;0.0;; 1; 3;0,1,2;;";
    // Opens a hundred frames inside one another and closes none of them.
    std::string deep = "xof 0303txt 0032\n";
    for (int i = 0; i < 100; ++i)
        deep += "Frame F {";
    // Each case names its damage, and that name is printed when the check fails. Where a literal
    // contains zero bytes its length is given, or the string would end at the first one. The
    // binary list, for example, is a float list token with a count of nine and no floats after it,
    // six bytes in all.
    const struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"compressed form of no size", "xof 0303tzip0032" + std::string(40, '\0')},
        {"unknown float size", "xof 0303txt 0016\n"},
        {"vertex count past the data", "xof 0303txt 0032\nMesh M { 4000000000; 0.0;0.0;0.0;; }"},
        {"face index past the vertices",
         "xof 0303txt 0032\nMesh M { 3; 0.0;0.0;0.0;, 0.0;1.0;0.0;, 1.0;0.0;0.0;; 1; 3;0,1,3;; }"},
        {"unclosed mesh", mesh},
        {"unclosed string", mesh + " MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; "
                                   "TextureFilename { \"a.png; } } } }"},
        {"material index past the list", mesh + " MeshMaterialList { 1; 1; 1;; Material { 1;1;1;1;; 0; 0;0;0;; "
                                                "0;0;0;; } } }"},
        {"fewer materials than counted", mesh + " MeshMaterialList { 2; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; "
                                                "0;0;0;; } } }"},
        {"reference to an undeclared material", mesh + " MeshMaterialList { 1; 1; 0;; { Missing } } }"},
        {"normals for other faces", mesh + " MeshNormals { 1; 0.0;0.0;1.0;; 2; 3;0,0,0;, 3;0,0,0;; } }"},
        {"texture coordinates for other vertices", mesh + " MeshTextureCoords { 2; 0.0;0.0;, 1.0;1.0;; } }"},
        {"matrix cut short", "xof 0303txt 0032\nFrame F { FrameTransformMatrix { 1.0, 0.0; } }"},
        {"nonsense number", "xof 0303txt 0032\nMesh M { 3; 0.0;--1;0.0;"},
        {"frames nested without end", deep},
        {"binary list cut short", Binary().Name("Mesh").Open().Integer(3).Bytes() + std::string("\x07\x00\x09\x00\x00\x00", 6)},
        {"bone weight past the vertices",
         mesh + " SkinWeights { \"B\"; 1; 3; 1.0; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; } }"},
        {"bone weights cut short", mesh + " SkinWeights { \"B\"; 2; 0, 1; 1.0; } }"},
        {"rotation key of three values", "xof 0303txt 0032\nAnimationSet S { Animation { { F } "
                                         "AnimationKey { 0; 1; 0;3;1,0,0;;; } } }"},
        {"unknown key type", "xof 0303txt 0032\nAnimationSet S { Animation { { F } AnimationKey { 7; 1; 0;1;1;;; } } }"},
        {"ticks per second of zero", "xof 0303txt 0032\nAnimTicksPerSecond { 0; }"},
        {"binary name longer than the file", Binary().Bytes() + std::string("\x01\x00\xff\xff\x00\x00M", 7)},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case, so nothing left by one read can hide or cause a failure in
        // the next.
        XFileScene scene;
        EXPECT_FALSE(ReadScene(c.bytes, &scene)) << c.what;
        // Refusal is all or nothing: the scene stays empty even where sound materials or vertices
        // come before the damage, as with the material index past the list.
        EXPECT_EQ(nullptr, scene.root) << c.what;
        EXPECT_TRUE(scene.materials.empty()) << c.what;
    }
}

TEST(XFileReader, TheFuzzSeedsOfWholeFilesRead)
{
    const std::string folder = std::string(BRELMORA_SOURCE_DIR) + "/tests/fuzz/corpus/x/";
    for (const char* seed :
        {"plain.x", "materials.x", "frames.x", "binary.x", "binary_templates.x", "skinned_animated.x", "skinned_bar.x"}) {
        // Binary mode keeps the platform from translating line ends, which would alter the binary
        // seeds.
        std::ifstream in(folder + seed, std::ios::binary);
        // The parentheses around the first iterator are needed: without them the line would
        // declare a function instead of a string.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        XFileScene scene;
        EXPECT_TRUE(ReadScene(bytes, &scene)) << seed;
        // Also catches a seed that could not be opened, since it gives no bytes and so no mesh.
        // These checks do not stop the loop, so one run reports every seed that fails.
        EXPECT_FALSE(Meshes(scene).empty()) << seed;
    }
}

TEST(XFileReader, SkinWeightsFollowTheVerticesTheyNamedAndAnimationsKeepTheirKeys)
{
    const std::string folder = std::string(BRELMORA_SOURCE_DIR) + "/tests/fuzz/corpus/x/";
    std::ifstream in(folder + "skinned_animated.x", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    XFileScene scene;
    ASSERT_TRUE(ReadScene(bytes, &scene));
    const auto meshes = Meshes(scene);
    ASSERT_EQ(1u, meshes.size());
    const XFileMesh& tri = *meshes[0];
    ASSERT_EQ(2u, tri.bones.size());
    EXPECT_EQ("A", tri.bones[0].frameName);
    EXPECT_EQ("B", tri.bones[1].frameName);
    EXPECT_FLOAT_EQ(-1.0f, tri.bones[1].offset._41);
    // Each weight names the vertex at the position the file gave it.
    for (const auto& bone : tri.bones)
        for (const auto& [vertex, weight] : bone.weights) {
            // The reader may renumber vertices when it splits a mesh, so the expected weight is
            // worked out from the position and not from the index.
            const float x = tri.positions[vertex].x;
            // Bone A holds the vertex at x = 0 fully and bone B the one at x = 2; any other vertex
            // they name is shared, half to each.
            EXPECT_FLOAT_EQ(bone.frameName == "A" ? (x == 0 ? 1.0f : 0.5f) : (x == 2 ? 1.0f : 0.5f), weight) << x;
        }

    EXPECT_DOUBLE_EQ(100.0, scene.ticksPerSecond);
    ASSERT_EQ(1u, scene.animationSets.size());
    const auto& set = scene.animationSets[0];
    EXPECT_EQ("Swing", set.name);
    ASSERT_EQ(2u, set.animations.size());
    EXPECT_EQ("B", set.animations[0].frameName);
    ASSERT_EQ(3u, set.animations[0].rotations.size());
    // A key is a pair of its time in ticks and its value, so the middle rotation lies at tick 50,
    // half a second at 100 ticks per second.
    EXPECT_EQ(50u, set.animations[0].rotations[1].first);
    // Stored w, x, y, z in the file; x, y, z, w in the quaternion.
    EXPECT_FLOAT_EQ(0.7071f, set.animations[0].rotations[1].second.w);
    // The check on w alone would miss a wrong order. This quarter turn about z is stored as
    // 0.7071, 0, 0, 0.7071, and copied straight across it would still leave 0.7071 in w, but put
    // the other one in x and nothing in z.
    EXPECT_FLOAT_EQ(0.7071f, set.animations[0].rotations[1].second.z);
    EXPECT_EQ(1u, set.animations[0].translations.size());
    // The first animation has separate rotation and translation keys, the second has whole
    // matrices; each kind is kept in its own list.
    EXPECT_EQ(2u, set.animations[1].matrices.size());
}

TEST(XFileReader, TemplateDeclarationsInEveryFormAreSkipped)
{
    // The first template is open to any child, the second restricted to a list of names, one with
    // an identifier and one without. The names in that list must not be taken for objects, and the
    // header object is passed over as well.
    const std::string text = "xof 0303txt 0032\n"
                             "template Open { <00000000-0000-0000-0000-000000000001> DWORD n; [...] }\n"
                             "template Shut { <00000000-0000-0000-0000-000000000002> [Material <3D82AB4D-62DA-11cf-AB39-0020AF71E433>, "
                             "TextureFilename] }\n"
                             "// a comment\n"
                             "Header { 1; 0; 1; }\n"
                             "Mesh M { 3; 0.0;0.0;0.0;, 0.0;1.0;0.0;, 1.0;0.0;0.0;; 1; 3;0,1,2;; }\n";
    XFileScene scene;
    ASSERT_TRUE(ReadScene(text, &scene));
    EXPECT_EQ(1u, Meshes(scene).size());
    EXPECT_TRUE(scene.animationSets.empty());
}

// A comment ends with its line whether the lines end in a line feed, a
// carriage return and a line feed, or a carriage return alone (an old
// editor's), so what follows it is read.
TEST(XFileReader, ACommentEndsAtItsLineWhateverTheLineEnds)
{
    for (const char* lineEnd : {"\n", "\r\n", "\r"}) {
        // Printed in escaped form, so that a failure shows which line end was in use.
        SCOPED_TRACE(testing::PrintToString(std::string(lineEnd)));
        std::string text;
        // The last comment stands inside the mesh, between the vertices and the faces. If it ran
        // past its line it would swallow the face list and the closing brace. With a lone carriage
        // return, a reader that waits for a line feed would lose everything after the first
        // comment.
        for (const char* line : {"xof 0303txt 0032", "// made by hand", "# the only mesh",
                                 "Mesh M { 3; 0.0;0.0;0.0;, 0.0;1.0;0.0;, 1.0;0.0;0.0;; // corners",
                                 "1; 3;0,1,2;; }"})
            text += std::string(line) + lineEnd;
        XFileScene scene;
        ASSERT_TRUE(ReadScene(text, &scene));
        ASSERT_EQ(1u, Meshes(scene).size());
        EXPECT_EQ(3u, Meshes(scene)[0]->positions.size());
    }
}

TEST(XFileReader, AMeshEndingTheFileMayNameVerticesBeyondTheBytesLeft)
{
    // 300 vertices; the last face names the last one, with only the closing
    // brace after it.
    std::string text = "xof 0303txt 0032\nMesh M { 300;";
    for (int i = 0; i < 300; ++i)
        text += std::to_string(i) + ".0;0.0;0.0;" + (i < 299 ? "," : ";");
    // Index 299 is followed by a handful of characters, far fewer than 299. An index must be
    // checked against the vertex count: a limit taken from the bytes left, which suits a count of
    // items still to come, would refuse this sound file.
    text += " 1; 3;0,298,299;; }";
    Binary binary;
    // 900 floats make 300 vertices, all at the same point. In this form just the closing brace's
    // two-byte token follows the last index.
    binary.Name("Mesh").Open().Integer(300).Floats(std::vector<float>(900, 1.0f)).Integers({1, 3, 0, 298, 299}).Close();
    for (const std::string& bytes : {text, binary.Bytes()}) {
        XFileScene scene;
        ASSERT_TRUE(ReadScene(bytes, &scene)) << bytes.substr(8, 4);
        ASSERT_EQ(1u, Meshes(scene).size());
        // The 297 vertices that no face names are dropped. The three left stay apart even in the
        // binary form, where their positions are equal, so vertices are not merged by value.
        EXPECT_EQ(3u, Meshes(scene)[0]->positions.size());
    }
}
