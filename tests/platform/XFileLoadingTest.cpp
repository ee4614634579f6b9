// X files into meshes: the file's own coordinates, winding and texture rows,
// subsets in material order, frames with their local matrices, and refusal
// of files that are missing or broken.
#include "NullDevice.h"
#include "TestAllocator.h"

#include "platform/d3dx/D3DX.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using nulltest::NullDevice;
using Allocator = nulltest::TestAllocator;

namespace {

// Two triangles of different sizes, a frame placing them, a child frame, and
// two materials listed in the order green, red while face 0 uses red.
const char* const kAsymmetric = R"(xof 0303txt 0032
Frame Body {
 FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 5.0,6.0,7.0,1.0;; }
 Frame Wheel_FL {
  FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 1.0,2.0,3.0,1.0;; }
 }
 Mesh BodyMesh {
  4;
  0.0;0.0;0.0;, 0.0;1.0;0.0;, 2.0;0.0;0.0;, 0.0;0.0;3.0;;
  2;
  3;0,1,2;, 3;0,2,3;;
  MeshMaterialList { 2; 2; 1, 0;;
   Material { 0.0;1.0;0.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }
   Material { 1.0;0.0;0.0;0.5;; 8.0; 0.25;0.25;0.25;; 0.0;0.1;0.0;; TextureFilename { "Crate.png"; } }
  }
  MeshTextureCoords { 4; 0.0;0.0;, 0.0;1.0;, 1.0;0.0;, 0.5;0.25;; }
 }
}
)";

// Vertices casts the locked buffer to this type, so it must match D3DFVF_XYZ | D3DFVF_TEX1
// exactly: five floats, 20 bytes, position before texture coordinates.
struct Vertex {
    float x, y, z, u, v;
};

// The temporary stream closes before the path is returned, so the loader sees the whole text.
// Binary mode keeps line ends as written. A second file of the same name replaces the first.
std::string WriteFile(const testsupport::TempFolder& folder, const std::string& name, const std::string& text)
{
    std::ofstream(folder.File(name), std::ios::binary) << text;
    return folder.File(name);
}

// Returns a copy, which stays valid after the buffer is unlocked. The format is checked first
// because the cast to Vertex means nothing for another layout.
std::vector<Vertex> Vertices(ID3DXMesh* mesh)
{
    EXPECT_EQ(DWORD(D3DFVF_XYZ | D3DFVF_TEX1), mesh->GetFVF());
    void* data = nullptr;
    mesh->LockVertexBuffer(D3DLOCK_READONLY, &data);
    std::vector<Vertex> out(static_cast<Vertex*>(data), static_cast<Vertex*>(data) + mesh->GetNumVertices());
    mesh->UnlockVertexBuffer();
    return out;
}

} // namespace

TEST(XFileLoading, KeepsTheFilesCoordinatesWindingAndTextureRows)
{
    NullDevice device;
    testsupport::TempFolder folder;
    const std::string path = WriteFile(folder, "Wedge.x", kAsymmetric);
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer* materials = nullptr;
    DWORD count = 0;
    ASSERT_EQ(D3D_OK, D3DXLoadMeshFromXA(path.c_str(), D3DXMESH_SYSTEMMEM, device.Get(), nullptr, &materials, nullptr,
                                         &count, &mesh));
    ASSERT_EQ(2u, count);
    ASSERT_EQ(2u, mesh->GetNumFaces());

    // Subset 0 is the file's first material (green) with the file's second face.
    DWORD ranges = 0;
    // Called with null the table call only reports the number of ranges. It must be 2 before the
    // second call fills the two-element array.
    mesh->GetAttributeTable(nullptr, &ranges);
    ASSERT_EQ(2u, ranges);
    D3DXATTRIBUTERANGE table[2];
    mesh->GetAttributeTable(table, &ranges);
    EXPECT_EQ(0u, table[0].AttribId);
    EXPECT_EQ(1u, table[1].AttribId);

    // The records stay in the file's order, green then red, and AttribId indexes them. They live
    // in the buffer, so they are read before it is released.
    const auto* records = static_cast<const D3DXMATERIAL*>(materials->GetBufferPointer());
    EXPECT_EQ(1.0f, records[0].MatD3D.Diffuse.g);
    EXPECT_EQ(nullptr, records[0].pTextureFilename);
    EXPECT_EQ(1.0f, records[1].MatD3D.Diffuse.r);
    EXPECT_EQ(0.5f, records[1].MatD3D.Diffuse.a);
    EXPECT_EQ(8.0f, records[1].MatD3D.Power);
    EXPECT_EQ(0.1f, records[1].MatD3D.Emissive.g);
    EXPECT_STREQ("Crate.png", records[1].pTextureFilename);

    // Each face keeps its corners in the file's order, placed by the frame.
    const std::vector<Vertex> v = Vertices(mesh);
    void* indexData = nullptr;
    mesh->LockIndexBuffer(D3DLOCK_READONLY, &indexData);
    const WORD* indices = static_cast<WORD*>(indexData);
    // The material list 1, 0 gives face 0 the second material and face 1 the first, so sorting by
    // subset puts file face 1 in front. Positions have the frame's (5, 6, 7) added: the corner (2,
    // 0, 0) becomes (7, 6, 7), and (0, 0, 3) becomes (5, 6, 10).
    const float expected[2][3][5] = {
        {{5, 6, 7, 0, 0}, {7, 6, 7, 1, 0}, {5, 6, 10, 0.5f, 0.25f}}, // file face 1, green
        {{5, 6, 7, 0, 0}, {5, 7, 7, 0, 1}, {7, 6, 7, 1, 0}},         // file face 0, red
    };
    for (int f = 0; f < 2; ++f) {
        for (int k = 0; k < 3; ++k) {
            // Looking corners up through the index buffer keeps the check independent of how the
            // loader orders or duplicates vertices. The indices are 16-bit, as the mesh was not
            // asked for 32-bit ones.
            const Vertex& got = v[indices[3 * f + k]];
            const float* e = expected[f][k];
            EXPECT_EQ(e[0], got.x) << f << k;
            EXPECT_EQ(e[1], got.y) << f << k;
            EXPECT_EQ(e[2], got.z) << f << k;
            EXPECT_EQ(e[3], got.u) << f << k;
            EXPECT_EQ(e[4], got.v) << f << k;
        }
    }
    mesh->UnlockIndexBuffer();
    materials->Release();
    mesh->Release();
}

TEST(XFileLoading, HierarchyKeepsFrameNamesAndLocalMatrices)
{
    NullDevice device;
    testsupport::TempFolder folder;
    const std::string path = WriteFile(folder, "Wedge.x", kAsymmetric);
    Allocator allocator;
    D3DXFRAME* root = nullptr;
    ASSERT_EQ(D3D_OK, D3DXLoadMeshHierarchyFromXA(path.c_str(), D3DXMESH_SYSTEMMEM, device.Get(), &allocator, nullptr,
                                                  &root, nullptr));
    const D3DXFRAME* body = root;
    // The loader may put a frame of its own above Body, so the search goes down the first children
    // instead of expecting Body at the root. It ends with null if no name matches.
    while (body && std::strcmp(body->Name, "Body") != 0)
        body = body->pFrameFirstChild;
    ASSERT_NE(nullptr, body);
    EXPECT_EQ(7.0f, body->TransformationMatrix._43);
    ASSERT_NE(nullptr, body->pMeshContainer);
    EXPECT_EQ(2u, body->pMeshContainer->MeshData.pMesh->GetNumFaces());
    const D3DXFRAME* wheel = body->pFrameFirstChild;
    ASSERT_NE(nullptr, wheel);
    EXPECT_STREQ("Wheel_FL", wheel->Name);
    // These are the child's own values. Had the parent's (5, 6, 7) been worked in, they would be 6
    // and 10 instead of 1 and 3.
    EXPECT_EQ(1.0f, wheel->TransformationMatrix._41);
    EXPECT_EQ(3.0f, wheel->TransformationMatrix._43);
    // The tree goes back through the same allocator that built it, since only that one knows how
    // its frames and containers were made.
    EXPECT_EQ(D3D_OK, D3DXFrameDestroy(root, &allocator));
    EXPECT_GE(allocator.destroyed, 2);
}

TEST(XFileLoading, MissingOrBrokenFilesAreRefused)
{
    NullDevice device;
    testsupport::TempFolder folder;
    const std::string cases[] = {
        "",                                                  // empty
        "xof 0303txt 0032\n",                                // header only
        "xof 0303txt 0032\nMesh M { 3; 0;0;0;, 1;0;0;;",     // cut short
        "xof 0303txt 0032\nMesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,7;; }\n", // index past the end
        "xof 0303bin 0032garbage",                           // binary nonsense
        "solid cube\nfacet normal 0 0 1\nendsolid\n",        // another format
    };
    for (const std::string& text : cases) {
        const std::string path = WriteFile(folder, "Bad.x", text);
        // Both outputs start with values a failed load must overwrite, null for the mesh and 0 for
        // the count. Left at null and 0 they would pass without the loader touching them.
        ID3DXMesh* mesh = reinterpret_cast<ID3DXMesh*>(1);
        DWORD count = 7;
        EXPECT_TRUE(FAILED(D3DXLoadMeshFromXA(path.c_str(), 0, device.Get(), nullptr, nullptr, nullptr, &count, &mesh)))
            << text;
        EXPECT_EQ(nullptr, mesh);
        EXPECT_EQ(0u, count);
    }
    ID3DXMesh* mesh = nullptr;
    // A missing file has to give this exact code, while the broken ones above may fail with any.
    // The material count is passed as null here.
    EXPECT_EQ(D3DXERR_INVALIDDATA, D3DXLoadMeshFromXA(folder.File("Absent.x").c_str(), 0, device.Get(), nullptr, nullptr,
                                                      nullptr, nullptr, &mesh));
}

// With the edges (0, 1, 0) and (1, 0, 0) from the first corner, the cross product is (0, 0, -1),
// the direction expected below. Swapping two corners would turn the sign.
TEST(XFileLoading, ComputedNormalsFaceTheViewerOfAClockwiseFace)
{
    NullDevice device;
    testsupport::TempFolder folder;
    // Clockwise seen from -z: the face looks towards -z.
    const std::string path = WriteFile(folder, "Tri.x",
        "xof 0303txt 0032\nMesh T { 3; 0.0;0.0;0.0;, 0.0;1.0;0.0;, 1.0;0.0;0.0;; 1; 3;0,1,2;; }\n");
    ID3DXMesh* mesh = nullptr;
    // Starts at 5 so that the 0 below must have been written by the loader.
    DWORD count = 5;
    ASSERT_EQ(D3D_OK, D3DXLoadMeshFromXA(path.c_str(), 0, device.Get(), nullptr, nullptr, nullptr, &count, &mesh));
    EXPECT_EQ(0u, count); // a file without materials has none
    ID3DXMesh* withNormals = nullptr;
    // The file has no normals, so the mesh is cloned into a format with room for them before
    // D3DXComputeNormals fills them in.
    ASSERT_EQ(D3D_OK, mesh->CloneMeshFVF(0, D3DFVF_XYZ | D3DFVF_NORMAL, nullptr, &withNormals));
    ASSERT_EQ(D3D_OK, D3DXComputeNormals(withNormals, nullptr));
    void* data = nullptr;
    withNormals->LockVertexBuffer(0, &data);
    // Floats 0 to 2 of a vertex are its position and 3 to 5 its normal. One vertex is enough, as
    // the single flat face gives all three the same.
    const float* first = static_cast<const float*>(data);
    EXPECT_FLOAT_EQ(0.0f, first[3]);
    EXPECT_FLOAT_EQ(0.0f, first[4]);
    EXPECT_FLOAT_EQ(-1.0f, first[5]);
    withNormals->UnlockVertexBuffer();
    withNormals->Release();
    mesh->Release();
}
