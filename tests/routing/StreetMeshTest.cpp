/*
 * Checks the triangle strip a street builds from its two ends and its width, how a crossing cuts
 * that strip into submeshes, and what Render records of it. Each test lays its streets, then reads
 * vertices and submeshes back or renders through a camera and looks at the recorded draws. A
 * street laid after the one it crosses is already cut; one laid before needs RebuildAll, which the
 * photo op tests call before they use piece 2. Photo ops hang on a piece by its index and share
 * its lifetime through device resets and rebuilds.
 */
#include "StreetFixture.h"

#include "mission/PhotoOp.h"

namespace {

using namespace routingtest;

class StreetMeshTest : public StreetTest {
protected:
    std::vector<platform::gfx::RecordedDraw> DrawsOf(CStreet* street)
    {
        // Cleared first, so that the result holds the draws of this one Render call. It is
        // returned by value and outlives the next clearing.
        Recorder().ClearRecords();
        street->Render(m_device.Get());
        return Recorder().Draws();
    }
};

TEST_F(StreetMeshTest, aStreetTwoAndAHalfLongHasFourPairsOfVertices)
{
    const D3DXVECTOR2 start(5, 5), end(7.5f, 5);
    CStreet* street = new CStreet(&start, &end, 2, nullptr, 3);
    ASSERT_EQ(1, street->GetSubMeshCount());
    // A strip of 8 vertices gives 8 - 2 = 6 triangles.
    EXPECT_EQ(6, street->GetSubMeshes()[0].nPrimitiveCount);
    ASSERT_EQ(8, street->GetVertexCount());
    ASSERT_NE(nullptr, street->GetVertexBuffer());
    // Pairs stand one unit apart and the last one sits on the end itself, so the final step is
    // just half a unit.
    const float along[] = {0, 1, 2, 2.5f};
    for (int pair = 0; pair < 4; ++pair) {
        SCOPED_TRACE(pair);
        // Even vertices are on the left of the direction of travel: for a street of width 2
        // heading along +x that is y = 5 + 1.
        const STREETVERTEX& left = street->GetVertices()[2 * pair];
        const STREETVERTEX& right = street->GetVertices()[2 * pair + 1];
        EXPECT_NEAR(5 + along[pair], left.p.x, 1e-5);
        EXPECT_NEAR(6, left.p.y, 1e-5);
        EXPECT_NEAR(4, right.p.y, 1e-5);
        EXPECT_NEAR(0.2f, left.p.z, 1e-6);
        EXPECT_EQ(D3DXVECTOR3(0, 0, 1), left.n);
        // A texture tile covers a square as wide as the street.
        EXPECT_NEAR(along[pair] / 2, left.u, 1e-6);
        // The last constructor argument, 3, picks the band of the texture: v runs from 3/16 to
        // 4/16 across the street.
        EXPECT_FLOAT_EQ(3.0f / 16, left.v);
        EXPECT_FLOAT_EQ(4.0f / 16, right.v);
    }
}

TEST_F(StreetMeshTest, aHiddenCrossingPieceIsTwoPairsOnOneSide)
{
    Street(10, -10, 10, 10, 4);
    CStreet* narrow = Street(0, 0, 20, 0, 2);
    ASSERT_EQ(3, narrow->GetSubMeshCount());
    const SUBMESH& crossing = narrow->GetSubMeshes()[1];
    ASSERT_TRUE(crossing.dwFlags & SUBMESH_HIDDEN);
    // Four vertices in one line make two triangles without area, so the strip can run on through
    // the crossing and show nothing there.
    EXPECT_EQ(2, crossing.nPrimitiveCount);
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(1, narrow->GetVertices()[crossing.nFirstVertex + k].p.y, 1e-5) << k;
    // The wide street is 4 across and centred on x = 10, so the gap goes from 10 - 2 to 10 + 2.
    EXPECT_NEAR(8, narrow->GetVertices()[crossing.nFirstVertex].p.x, 1e-5);
    EXPECT_NEAR(12, narrow->GetVertices()[crossing.nFirstVertex + 2].p.x, 1e-5);
    // The pieces follow each other in the strip.
    EXPECT_EQ(narrow->GetSubMeshes()[0].nFirstVertex + 2 * 9, crossing.nFirstVertex);
}

TEST_F(StreetMeshTest, viewModeOneDrawsEachVisiblePieceAndTheNormalViewTheWholeStrip)
{
    Street(10, -10, 10, 10, 4);
    CStreet* narrow = Street(0, 0, 20, 0, 2);
    CCamera* camera = CameraAbove(10, 0, 60, 0);
    std::vector<platform::gfx::RecordedDraw> draws = DrawsOf(narrow);
    ASSERT_EQ(1u, draws.size());
    EXPECT_EQ(D3DPT_TRIANGLESTRIP, draws[0].type);
    // One call covers all the pieces, the flat triangles of the hidden one included.
    EXPECT_EQ(UINT(narrow->GetVertexCount() - 2), draws[0].primitiveCount);
    EXPECT_EQ(D3DFVF_STREETVERTEX, draws[0].fvf);
    camera->SetViewMode(CCamera::kViewModeLowResolution);
    draws = DrawsOf(narrow);
    ASSERT_EQ(2u, draws.size());
    // Two calls for three pieces: the hidden piece 1 is left out.
    EXPECT_EQ(UINT(narrow->GetSubMeshes()[0].nPrimitiveCount), draws[0].primitiveCount);
    EXPECT_EQ(UINT(narrow->GetSubMeshes()[2].nPrimitiveCount), draws[1].primitiveCount);
    // Out of the view nothing is drawn.
    CameraAbove(500, 500, 60, 0);
    EXPECT_TRUE(DrawsOf(narrow).empty());
}

TEST_F(StreetMeshTest, aStreetOfNoLengthHasNoStripAndIsNotDrawn)
{
    CStreet* dot = Street(10, 10, 10, 10);
    // The camera stands right above the point, so being out of view cannot be the reason for the
    // empty record.
    CameraAbove(10, 10, 60, 0);
    EXPECT_EQ(0, dot->GetSubMeshCount());
    EXPECT_EQ(0, dot->GetVertexCount());
    EXPECT_EQ(nullptr, dot->GetVertexBuffer());
    EXPECT_TRUE(DrawsOf(dot).empty());
}

TEST_F(StreetMeshTest, photoOpsSurviveADeviceResetButNotARebuild)
{
    CStreet* a = Street(0, 0, 20, 0);
    Street(10, -10, 10, 10);
    // The first street was laid before there was anything to cross. This cuts it, so that piece 2
    // beyond the crossing exists.
    CStreet::RebuildAll();
    const D3DXVECTOR2 angles(0.1f, 0.2f);
    CPhotoOp* photoOp = a->CreatePhotoOp(2, 32, &angles, 50, 1);
    ASSERT_NE(nullptr, photoOp);
    CGameObject::InvalidateAllDeviceObjects();
    EXPECT_EQ(nullptr, a->GetVertexBuffer());
    CGameObject::RestoreAllDeviceObjects(m_device.Get());
    EXPECT_NE(nullptr, a->GetVertexBuffer());
    ASSERT_EQ(photoOp, a->GetSubMeshes()[2].pPhotoOp);
    EXPECT_TRUE(CGameObject::IsAlive(photoOp));
    a->Rebuild();
    EXPECT_EQ(nullptr, a->GetSubMeshes()[2].pPhotoOp);
    EXPECT_EQ(0u, a->GetSubMeshes()[2].dwFlags & (SUBMESH_PHOTOOP | SUBMESH_MARKED));
    // The rebuild has destroyed the object, so the old pointer may be asked about but no longer
    // followed.
    EXPECT_FALSE(CGameObject::IsAlive(photoOp));
}

TEST_F(StreetMeshTest, aPhotoOpLiesAtItsPieceTurnedWithTheStreet)
{
    CStreet* a = Street(0, 0, 0, 20, 4);
    Street(-10, 10, 10, 10, 2);
    CStreet::RebuildAll();
    const D3DXVECTOR2 angles(0, 0);
    CPhotoOp* photoOp = a->CreatePhotoOp(2, 32, &angles, 50, 1.5f);
    ASSERT_NE(nullptr, photoOp);
    const D3DXMATRIX& m = *photoOp->GetWorldMatrix();
    // The piece from 11 to 20: its middle at 15.5 along the street.
    EXPECT_NEAR(0, m._41, 1e-5);
    EXPECT_NEAR(15.5f, m._42, 1e-5);
    // The first matrix row is the photo op's own x axis, here (0, 1): it points along the street,
    // which runs in +y.
    EXPECT_NEAR(0, m._11, 1e-5);
    EXPECT_NEAR(1, m._12, 1e-5);
    EXPECT_EQ(a, photoOp->GetOwner());
    EXPECT_EQ(2, photoOp->GetOwnerIndex());
    // The pieces are numbered 0 to 2, so 3 and -1 are refused with null.
    EXPECT_EQ(nullptr, a->CreatePhotoOp(3, 32, &angles, 50, 1));
    EXPECT_EQ(nullptr, a->CreatePhotoOp(-1, 32, &angles, 50, 1));
}

TEST_F(StreetMeshTest, aBufferThatWillNotLockIsReportedAndLeavesNoStrip)
{
    Street(0, 5, 10, 5);
    // Set after the first street is laid, so that the one failing lock falls to the street under
    // test.
    platform::gfx::DeviceTestHooks::Get().failingLocks = 1;
    CStreet* street = Street(0, 0, 10, 0);
    EXPECT_EQ(std::vector<std::string>{"Failed to lock vertex buffer for street"}, BoxTexts());
    EXPECT_EQ(nullptr, street->GetVertexBuffer());
    CameraAbove(5, 0, 60, 0);
    EXPECT_TRUE(DrawsOf(street).empty());
}

} // namespace
