// Skinned and animated X files through the hierarchy loader: the skin of
// each container, the indexed-blended mesh made from it, and the animation
// controller that poses the frames (keys, looping, clones, blending).
#include "NullDevice.h"
#include "TestAllocator.h"

#include "meshgen/SkinnedModels.h"
#include "platform/d3dx/D3DX.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include "BuildPaths.h"

using nulltest::NullDevice;
using Allocator = nulltest::TestAllocator;

namespace {

// Loads an X file from text into a frame tree and, where it has animation, a controller; the
// helpers then play sets and read the posed bones. Call Load once per test: a second call would
// overwrite both pointers without freeing what they hold.
class SkinnedHierarchy : public testing::Test {
protected:
    // The loader takes a path, so the text goes through a file. The stream is a temporary, closed
    // at the end of its statement and so complete before the load. A failed ASSERT leaves only
    // this method; the test body goes on.
    void Load(const std::string& text)
    {
        const std::string path = m_folder.File("model.x");
        std::ofstream(path, std::ios::binary) << text;
        ASSERT_EQ(D3D_OK, D3DXLoadMeshHierarchyFromXA(path.c_str(), 0, m_device.Get(), &m_allocator, nullptr, &m_root,
                              &m_controller));
    }
    void TearDown() override
    {
        // Null when the file had no animation. The controller goes before the frames, since it
        // writes into their matrices.
        if (m_controller)
            m_controller->Release();
        D3DXFrameDestroy(m_root, &m_allocator);
    }
    // Gives a borrowed pointer, good only while the controller holds the set. The name must be one
    // the loaded file has, as the result is used without a null check.
    ID3DXAnimationSet* Set(const char* name) const
    {
        ID3DXAnimationSet* set = nullptr;
        m_controller->GetAnimationSetByName(name, &set);
        set->Release(); // the controller keeps its own reference
        return set;
    }
    void Play(ID3DXAnimationController* controller, UINT track, const char* name, float weight = 1) const
    {
        controller->SetTrackAnimationSet(track, Set(name));
        controller->SetTrackEnable(track, TRUE);
        controller->SetTrackWeight(track, weight);
    }
    // The angle in degrees by which a bone's local matrix turns +x toward +y.
    float Bend(const char* bone) const
    {
        // With row vectors the first row is where +x ends up: a quarter turn has _11 = 0 and _12 =
        // 1, which gives 90 degrees.
        const D3DXMATRIX& m = D3DXFrameFind(m_root, bone)->TransformationMatrix;
        return std::atan2(m._12, m._11) * 180.0f / D3DX_PI;
    }
    D3DXMESHCONTAINER* Container() const { return m_root->pMeshContainer; }

    NullDevice m_device;
    testsupport::TempFolder m_folder;
    Allocator m_allocator;
    D3DXFRAME* m_root = nullptr;
    ID3DXAnimationController* m_controller = nullptr;
};

const std::string& BarText()
{
    // Built on the first call and shared by the tests after it.
    static const std::string text = meshgen::SkinnedXText(meshgen::ThreeBoneBar());
    return text;
}

std::string SeedText(const char* name)
{
    // A file that cannot be opened gives an empty string, with no error raised here.
    std::ifstream in(std::string(BRELMORA_SOURCE_DIR) + "/tests/fuzz/corpus/x/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// The advances add up to times 0, 0.25, 0.5, 0.75, 1, 2.5 and 3.25. With a period of 1 the last
// two fall at 0.5 and 0.25 of the loop, hence 90 and 45 degrees. The bend peaks halfway and is
// back at 0 by the end.
TEST_F(SkinnedHierarchy, KeysInterpolateAndTheSetLoopsOverItsPeriod)
{
    Load(BarText());
    ASSERT_NE(nullptr, m_controller);
    EXPECT_EQ(2u, m_controller->GetNumAnimationSets());
    EXPECT_DOUBLE_EQ(1.0, Set("Bend")->GetPeriod());
    Play(m_controller, 0, "Bend");
    const struct {
        double advance;
        float degrees;
    } steps[] = {{0.0, 0}, {0.25, 45}, {0.25, 90}, {0.25, 45}, {0.25, 0}, {1.5, 90}, {0.75, 45}};
    for (const auto& step : steps) {
        m_controller->AdvanceTime(step.advance, nullptr);
        EXPECT_NEAR(step.degrees, Bend("Bone1"), 0.05f) << m_controller->GetTime();
        EXPECT_NEAR(step.degrees, Bend("Bone2"), 0.05f) << m_controller->GetTime();
        // The bones keep their places along the bar.
        EXPECT_FLOAT_EQ(1.0f, D3DXFrameFind(m_root, "Bone2")->TransformationMatrix._41);
    }
}

// Both controllers write to the same frames, so the bones show whichever advanced last. Nothing is
// played on the clone itself: it has to bring the track's set, enable state and weight over from
// the original.
TEST_F(SkinnedHierarchy, ACloneKeepsItsOwnTimeAndPosesTheSameFrames)
{
    Load(BarText());
    Play(m_controller, 0, "Bend");
    ID3DXAnimationController* clone = nullptr;
    // The original's own limits, so the clone has room for all it copies.
    ASSERT_EQ(D3D_OK, m_controller->CloneAnimationController(m_controller->GetMaxNumAnimationOutputs(),
                          m_controller->GetMaxNumAnimationSets(), m_controller->GetMaxNumTracks(),
                          m_controller->GetMaxNumEvents(), &clone));
    clone->AdvanceTime(0.5, nullptr);
    EXPECT_NEAR(90, Bend("Bone1"), 0.05f);
    m_controller->AdvanceTime(0.25, nullptr);
    EXPECT_NEAR(45, Bend("Bone1"), 0.05f);
    // Advancing by zero moves no time but writes the pose again: the clone is still at 0.5, so the
    // bone returns to 90 from the original's 45.
    clone->AdvanceTime(0.0, nullptr);
    EXPECT_NEAR(90, Bend("Bone1"), 0.05f);
    EXPECT_DOUBLE_EQ(0.5, clone->GetTime());
    EXPECT_DOUBLE_EQ(0.25, m_controller->GetTime());
    clone->Release();
}

// At time 0.5 Bend gives 90 degrees and Straight gives 0. Equal weights of 1 give 45, an average
// and not a sum; weight 0 on Straight leaves 90, and disabling Bend leaves 0. The zero advances
// apply each change without moving the time.
TEST_F(SkinnedHierarchy, TracksBlendByWeightAndDisabledTracksCountForNothing)
{
    Load(BarText());
    Play(m_controller, 0, "Bend");
    Play(m_controller, 1, "Straight");
    m_controller->AdvanceTime(0.5, nullptr);
    EXPECT_NEAR(45, Bend("Bone1"), 0.05f);
    m_controller->SetTrackWeight(1, 0.0f);
    m_controller->AdvanceTime(0.0, nullptr);
    EXPECT_NEAR(90, Bend("Bone1"), 0.05f);
    m_controller->SetTrackWeight(1, 1.0f);
    m_controller->SetTrackEnable(0, FALSE);
    m_controller->AdvanceTime(0.0, nullptr);
    EXPECT_NEAR(0, Bend("Bone1"), 0.05f);
}

TEST_F(SkinnedHierarchy, AFileWithoutAnimationGivesNoController)
{
    // One triangle in one frame, with no skin and no keys.
    Load("xof 0303txt 0032\nFrame F { Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; } }\n");
    EXPECT_EQ(nullptr, m_controller);
    ASSERT_NE(nullptr, Container());
    EXPECT_EQ(nullptr, Container()->pSkinInfo);
}

TEST_F(SkinnedHierarchy, TheSkinNamesEachBoneWithItsOffsetAndVertices)
{
    Load(BarText());
    ID3DXSkinInfo* skin = Container()->pSkinInfo;
    ASSERT_NE(nullptr, skin);
    ASSERT_EQ(3u, skin->GetNumBones());
    for (DWORD b = 0; b < 3; ++b) {
        EXPECT_STREQ(("Bone" + std::to_string(b)).c_str(), skin->GetBoneName(b));
        // The offset takes a vertex from the mesh's space to the bone's. Bone b sits at x = b, so
        // the offset moves by -b: -2 for Bone2.
        EXPECT_FLOAT_EQ(-float(b), skin->GetBoneOffsetMatrix(b)->_41);
        EXPECT_EQ(24u, skin->GetNumBoneInfluences(b));
    }
    DWORD most = 0;
    skin->GetMaxVertexInfluences(&most);
    // No vertex is shared between bones, so the three sets of 24 do not overlap.
    EXPECT_EQ(1u, most);
}

TEST_F(SkinnedHierarchy, TheBlendedMeshSplitsFacesIntoCombinationsThatFitThePalette)
{
    Load(BarText());
    ID3DXSkinInfo* skin = Container()->pSkinInfo;
    ID3DXMesh* source = Container()->MeshData.pMesh;
    // Three bones do not fit a palette of 2, so the faces split into two groups; a palette of 3
    // holds them all in one.
    for (DWORD palette : {2u, 3u}) {
        DWORD influences = 0, groups = 0;
        ID3DXBuffer* table = nullptr;
        ID3DXMesh* blended = nullptr;
        ASSERT_EQ(D3D_OK, skin->ConvertToIndexedBlendedMesh(source, D3DXMESH_MANAGED, palette, nullptr, nullptr, nullptr,
                              nullptr, &influences, &groups, &table, &blended));
        EXPECT_EQ(1u, influences);
        EXPECT_EQ(palette == 2 ? 2u : 1u, groups);
        // The last beta holds the four index bytes, and with XYZB1 it is the only one. A single
        // influence therefore stores no weight, and the indices follow the 12 bytes of position.
        EXPECT_EQ(DWORD(D3DFVF_XYZB1 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL | D3DFVF_TEX1), blended->GetFVF());
        EXPECT_EQ(source->GetNumFaces(), blended->GetNumFaces());
        const auto* combinations = static_cast<const D3DXBONECOMBINATION*>(table->GetBufferPointer());
        BYTE* vertices = nullptr;
        blended->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(&vertices));
        for (DWORD g = 0; g < groups; ++g)
            for (DWORD v = combinations[g].VertexStart; v < combinations[g].VertexStart + combinations[g].VertexCount; ++v) {
                const BYTE* vertex = vertices + v * blended->GetNumBytesPerVertex();
                float x = 0;
                std::memcpy(&x, vertex, 4);
                // A slot in this group's palette, not a bone number; BoneId turns it into the
                // bone.
                const BYTE slot = vertex[12];
                ASSERT_LT(slot, palette);
                // Each third of the bar follows its own bone.
                const DWORD bone = combinations[g].BoneId[slot];
                // Bone b covers x from b to b + 1, and neighbours meet at the whole numbers. A
                // vertex at x = 1 may follow Bone1, as its start, or Bone0, as its end.
                EXPECT_TRUE(bone == DWORD(x) || (x == float(bone + 1))) << x << " " << bone;
            }
        blended->UnlockVertexBuffer();
        // Each palette size makes its own table and mesh, so both are released inside the loop.
        table->Release();
        blended->Release();
    }
}

TEST_F(SkinnedHierarchy, BlendedVerticesKeepTheirWeightsAndAFaceMustFitThePalette)
{
    Load(SeedText("skinned_animated.x"));
    ID3DXSkinInfo* skin = Container()->pSkinInfo;
    ID3DXMesh* blended = nullptr;
    DWORD influences = 0, groups = 0;
    ID3DXBuffer* table = nullptr;
    // A palette of 1 cannot hold a face whose vertices need two bones. The call has to fail and
    // leave the mesh pointer null, so the same variables serve the next call.
    EXPECT_TRUE(FAILED(skin->ConvertToIndexedBlendedMesh(Container()->MeshData.pMesh, D3DXMESH_MANAGED, 1, nullptr,
        nullptr, nullptr, nullptr, &influences, &groups, &table, &blended)));
    EXPECT_EQ(nullptr, blended);
    ASSERT_EQ(D3D_OK, skin->ConvertToIndexedBlendedMesh(Container()->MeshData.pMesh, D3DXMESH_MANAGED, 4, nullptr,
                          nullptr, nullptr, nullptr, &influences, &groups, &table, &blended));
    EXPECT_EQ(2u, influences);
    // Position, one weight, the indices: the middle vertex is half and half.
    BYTE* vertices = nullptr;
    blended->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(&vertices));
    for (DWORD v = 0; v < blended->GetNumVertices(); ++v) {
        // Three floats of position and then the one stored weight. With two influences the second
        // weight is what remains to 1, so 0.5 means half each and 1 means the first bone alone.
        float p[4];
        std::memcpy(p, vertices + v * blended->GetNumBytesPerVertex(), sizeof p);
        if (p[0] == 1.0f)
            EXPECT_FLOAT_EQ(0.5f, p[3]);
        else
            EXPECT_FLOAT_EQ(1.0f, p[3]);
    }
    blended->UnlockVertexBuffer();
    table->Release();
    blended->Release();
}
