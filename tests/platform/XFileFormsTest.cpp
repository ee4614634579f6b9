// X files as other exporters write them: binary files that declare their
// templates before the data.
#include "platform/d3dx/XFileReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include "XFileWriter.h"

using platform::d3dx::ReadXFileFromMemory;
using platform::d3dx::XFileFrame;
using platform::d3dx::XFileScene;
using namespace xfiles;

namespace {

bool Read(const std::string& bytes, XFileScene* scene)
{
    return ReadXFileFromMemory(bytes.data(), bytes.size(), scene);
}

// What a scene holds, as text, so two readings compare whole.
void Describe(const XFileFrame& frame, std::ostream& out)
{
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
    b.Name("Header").Open().Integers({1, 0, 1}).Close();
    return b;
}

// A frame moved to (5, 6) holding a textured triangle.
Binary& AddFrame(Binary& b)
{
    b.Name("Frame").Name("Body").Open();
    b.Name("FrameTransformMatrix").Open().Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1}).Close();
    b.Name("Mesh").Name("M").Open().Integer(3).Floats({0, 0, 0, 0, 1, 0, 2, 0, 0}).Integers({1, 3, 0, 1, 2});
    b.Name("MeshMaterialList").Open().Integers({1, 1, 0});
    b.Name("Material").Open().Floats({1, 0, 0, 1, 8, 0, 0, 0, 0, 0, 0});
    b.Name("TextureFilename").Open().String("Crate.png").Close();
    return b.Close().Close().Close().Close();
}

std::string BinaryWithTemplates()
{
    Binary b = DeclaringTemplates();
    return AddFrame(b).Bytes();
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
