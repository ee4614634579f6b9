// Shock waves and debris: the ring's growth, fading and end and how it is
// drawn (through hills, from below); bricks' limit, bounce, rest and fade.
#include "VoxelFixture.h"

#include "environment/Brick.h"
#include "environment/Shockwave.h"
#include "meshgen/Shapes.h"
#include "meshgen/XModel.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/meshes/ModelsFolder.h"

#include <cfloat>
#include <cmath>

namespace {

using voxeltest::VoxelTest;

class ShockwaveTest : public VoxelTest {
protected:
    static CShockwave* Ring(D3DXVECTOR3 at = {50, 50, 0.5f})
    {
        D3DXMATRIX source;
        // Turned by one radian so that a copied rotation would show: _11 would then be about 0.54
        // instead of 1.
        D3DXMatrixRotationZ(&source, 1.0f);
        source._41 = at.x, source._42 = at.y, source._43 = at.z;
        return new CShockwave(&source);
    }
};

TEST_F(ShockwaveTest, theRingGrowsTwoHundredUnitsASecondAndFadesOutInFourTenths)
{
    CShockwave* ring = Ring();
    const D3DXMATRIX& w = *ring->GetWorldMatrix();
    EXPECT_EQ(1.0f, w._11) << "only the position is taken";
    EXPECT_EQ(0.5f, w._43);
    EXPECT_EQ(1.0f, ring->GetScale());
    Step(10.1f, 0.1f);
    // In 0.1 seconds the scale goes from 1 to 1 + 200 x 0.1 = 21, and a quarter of the 0.4 seconds
    // has faded away.
    EXPECT_NEAR(21.0f, ring->GetScale(), 1e-4f);
    EXPECT_NEAR(0.75f, ring->GetOpacity(), 1e-4f);
    Step(10.4f, 0.3f);
    // At 0.4 seconds the ring still exists, at a scale of 1 + 200 x 0.4 = 81. It is gone in the
    // step after that, when the age exceeds the limit.
    EXPECT_TRUE(CGameObject::IsAlive(ring));
    EXPECT_NEAR(81.0f, ring->GetScale(), 1e-3f);
    Step(10.41f, 0.01f);
    EXPECT_FALSE(CGameObject::IsAlive(ring));
}

TEST_F(ShockwaveTest, theRingIsDrawnOverEverythingFromBothSidesAndTheStatesArePutBack)
{
    // The ring's vertex buffer is shared and static, so it is created before drawing and released
    // at the end of the test.
    CShockwave::RestoreStaticDeviceObjects(m_device.Get());
    CShockwave* ring = Ring();
    m_device.Recorder().ClearRecords();
    ring->RenderTransparent(m_device.Get());
    ASSERT_EQ(1u, m_device.Recorder().Draws().size());
    const platform::gfx::RecordedDraw& d = m_device.Recorder().Draws()[0];
    EXPECT_EQ(D3DPT_TRIANGLELIST, d.type);
    EXPECT_EQ(24u, d.primitiveCount);
    // Without the depth test the ring shows through hills; without culling, on the next line, it
    // shows from below as well.
    EXPECT_EQ(DWORD(FALSE), d.renderState[D3DRS_ZENABLE]);
    EXPECT_EQ(DWORD(D3DCULL_NONE), d.renderState[D3DRS_CULLMODE]);
    EXPECT_EQ(DWORD(TRUE), d.renderState[D3DRS_ALPHABLENDENABLE]);
    DWORD value = 0;
    // The recorded draw holds the states during drawing, while the device is asked here for those
    // left behind.
    m_device->GetRenderState(D3DRS_ZENABLE, &value);
    EXPECT_EQ(DWORD(TRUE), value);
    m_device->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(DWORD(D3DCULL_CCW), value);
    // The ring spans radii 0.5 to 1 before scaling, v from outside in.
    IDirect3DVertexBuffer9* vb = CShockwave::GetVertexBuffer();
    const float* v = nullptr;
    // A vertex is eight floats: position at 0, normal at 3 and texture coordinates at 6. Index 16
    // therefore begins the third vertex, which lies on the inner edge, 16 + 7 is its v, and 5 is
    // the first vertex's normal z.
    ASSERT_EQ(S_OK, vb->Lock(0, 0, reinterpret_cast<void**>(const_cast<float**>(&v)), 0));
    EXPECT_NEAR(1.0f, std::hypot(v[0], v[1]), 1e-5f);
    EXPECT_NEAR(0.5f, std::hypot(v[16], v[17]), 1e-5f);
    EXPECT_EQ(1.0f, v[16 + 7]);
    EXPECT_EQ(1.0f, v[5]) << "normals up";
    vb->Unlock();
    CShockwave::InvalidateStaticDeviceObjects();
}

// Supplies flat ground at height 0 and a model file holding a box one unit high, from which Throw
// makes bricks with a given place and velocity.
class BrickTest : public VoxelTest {
protected:
    void SetUp() override
    {
        VoxelTest::SetUp();
        OpenTerrain(100, 100, [](int, int) { return 0.0f; });
        meshgen::XFrame frame = meshgen::XFrame::At("Body", {0, 0, 0});
        meshgen::XMesh mesh;
        mesh.name = "BrickMesh";
        mesh.materials = {meshgen::XMaterial{}};
        meshgen::AddBox(&mesh, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 1}, 0);
        frame.meshes.push_back(mesh);
        m_models.Write("Brick0.x", meshgen::WriteXText({frame}));
        // Made after the file has been written, since the record is created from the file's name.
        m_pRecord = new CMeshProperties("Brick0.x");
    }
    void TearDown() override
    {
        VoxelTest::TearDown();
        // Deleted after the base class has torn down, because the bricks were made with a pointer
        // to this record.
        CMeshProperties::DeleteAll();
    }
    CBrick* Throw(D3DXVECTOR3 at, D3DXVECTOR3 velocity)
    {
        D3DXMATRIX world;
        D3DXMatrixTranslation(&world, at.x, at.y, at.z);
        return new CBrick(&world, m_pRecord, &velocity, 0.25f, 0.5f);
    }

    scenetest::ModelsFolder m_models;
    CMeshProperties* m_pRecord = nullptr;
};

TEST_F(BrickTest, theTwoHundredthBrickDeletesTheOldestAndNeverItself)
{
    CBrick* first = Throw({50, 50, 10}, {0, 0, 0});
    CBrick* second = Throw({50, 50, 10}, {0, 0, 0});
    // Adds 197 bricks to the two above, which makes 199, the most that may exist at once.
    for (int i = 2; i < 199; ++i)
        Throw({50, 50, 10}, {0, 0, 0});
    EXPECT_EQ(199, CBrick::GetCount());
    EXPECT_TRUE(CGameObject::IsAlive(first));
    CBrick* newest = Throw({50, 50, 10}, {0, 0, 0});
    EXPECT_EQ(199, CBrick::GetCount());
    EXPECT_FALSE(CGameObject::IsAlive(first));
    // The list runs from oldest to newest, so the second brick moves up to the head.
    EXPECT_EQ(second, CBrick::GetFirst());
    EXPECT_TRUE(CGameObject::IsAlive(newest));
}

TEST_F(BrickTest, aBrickIsSizedFromItsMeshAndNeverPickedDraggedOrSaved)
{
    CBrick* brick = Throw({50, 50, 10}, {0, 0, 0});
    const D3DXMATRIX& w = *brick->GetWorldMatrix();
    // The length of the matrix's third row is the scale along the brick's own z axis, however it
    // is turned. The mesh is one unit high, so this is also the brick's height.
    const float height = std::sqrt(w._31 * w._31 + w._32 * w._32 + w._33 * w._33);
    EXPECT_GE(height, 0.5f - 1e-5f);
    EXPECT_LE(height, 1.0f);
    D3DXMATRIX frame;
    // The ray starts ten units in front of the brick and points straight at it, so FLT_MAX means a
    // refusal and not a miss.
    D3DXMatrixTranslation(&frame, 50, 40, 10);
    const D3DXVECTOR3 toward(0, 1, 0);
    EXPECT_EQ(FLT_MAX, brick->Pick(&frame, &toward));
    EXPECT_EQ(0, brick->GetEditFlags());
    CXmlDocument doc;
    XMLNODE root = doc.AddElement(nullptr, "Scene", nullptr);
    brick->SaveToFile(&doc, root);
    EXPECT_EQ(0, doc.GetChildCount(root));
    doc.ReleaseNode(root);
}

TEST_F(BrickTest, aBrickThrownDownBouncesAtMostTenUpAndDampsItsSlide)
{
    CBrick* brick = Throw({50, 50, 1}, {6, 0, -100});
    float t = 10.0f;
    // The time limit makes a brick that does not bounce fail the assertion below instead of
    // looping for ever.
    while (!brick->HasBounced() && t < 11) {
        t += 0.01f;
        Step(t, 0.01f);
    }
    ASSERT_TRUE(brick->HasBounced());
    // Gravity has had one step since the bounce.
    EXPECT_LE(brick->GetVelocity()->z, 10.0f);
    EXPECT_GT(brick->GetVelocity()->z, 9.0f);
    EXPECT_LE(brick->GetKickVelocity().z, 10.0f);
    // The bounce divides the slide by something between 1.25 and 1.75, so 6 becomes about 3.43 to
    // 4.8. The small margins cover rounding.
    EXPECT_LT(brick->GetVelocity()->x, 6.0f / 1.25f + 1e-4f);
    EXPECT_GT(brick->GetVelocity()->x, 6.0f / 1.75f - 1e-4f);
    EXPECT_GE(brick->GetWorldMatrix()->_43, 0.05f - 1e-4f);
}

TEST_F(BrickTest, aBrickAtRestFadesAndIsGoneFiveSecondsLater)
{
    CBrick* brick = Throw({50, 50, 0.2f}, {0, 0, 0});
    float t = 10.0f;
    while (!brick->IsResting() && t < 40) {
        t += 0.02f;
        Step(t, 0.02f);
    }
    ASSERT_TRUE(brick->IsResting());
    const float rest = brick->GetRestTime();
    // Halfway through the five seconds the opacity should be one half. A step of 0.02 seconds
    // changes it by 0.004, well inside the tolerance.
    RunTo(t, rest + 2.5f, 0.02f);
    ASSERT_TRUE(CGameObject::IsAlive(brick));
    EXPECT_NEAR(0.5f, brick->GetOpacity(), 0.02f);
    // Stops just short of five seconds and then steps just past them, so the end is pinned to
    // within a tenth of a second.
    RunTo(rest + 2.5f, rest + 4.95f, 0.05f);
    EXPECT_TRUE(CGameObject::IsAlive(brick));
    RunTo(rest + 4.95f, rest + 5.05f, 0.05f);
    EXPECT_FALSE(CGameObject::IsAlive(brick));
}

TEST_F(BrickTest, bricksThatCollideAreMarkedButNeitherMovedNorDeleted)
{
    CBrick* a = Throw({50, 50, 5}, {0, 0, 0});
    CBrick* b = Throw({50, 50, 5}, {0, 0, 0});
    COLLISIONINFO own(a);
    // Cleared so that the flag tested below can only have been set by OnCollision.
    own.dwFlags = 0;
    a->OnCollision(b, &own);
    EXPECT_EQ(COLLISIONINFO::kReact, own.dwFlags & COLLISIONINFO::kReact);
    // A copy and not a reference, or the comparison after ApplyCollision would be of the matrix
    // with itself.
    const D3DXMATRIX before = *a->GetWorldMatrix();
    EXPECT_EQ(0, a->ApplyCollision(&own));
    EXPECT_EQ(before, *a->GetWorldMatrix());
    EXPECT_TRUE(CGameObject::IsAlive(a));
}

} // namespace
