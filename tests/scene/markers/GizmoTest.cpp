// Gizmos on the null device: how requests find them, how long they live,
// the arrow's geometry, where vector and matrix arrows point and in which
// colours they draw, and the shared buffers' lifetime.
#include "scene/objects/SceneProbe.h"

#include "scene/markers/Gizmo.h"
#include "view/Camera.h"

#include <cmath>
#include <functional>

namespace {

using namespace scenetest;
using platform::gfx::RecordedDraw;

// Compares component by component with an absolute tolerance and a strict less-than, so a NaN in
// either vector makes it false. Axes that have been through matrix arithmetic are compared with
// the looser 1e-4.
bool Near(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float tolerance = 1e-5f)
{
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance && std::fabs(a.z - b.z) < tolerance;
}

// Direct3D multiplies row vectors, so rows 0 to 2 of a world matrix are where the model's x, y and
// z axes end up, scale included, and row 3 is the position. The fourth column is dropped.
D3DXVECTOR3 Row(const D3DMATRIX& m, int row) { return D3DXVECTOR3(m.m[row][0], m.m[row][1], m.m[row][2]); }

TEST(GizmoArrowTest, theArrowRunsAlongXToItsTipWithConsistentWinding)
{
    CGizmo::VERTEX v[CGizmo::kVertexCount];
    WORD indices[CGizmo::kIndexCount];
    CGizmo::BuildArrow(v, indices);
    int tips = 0;
    for (const CGizmo::VERTEX& p : v) {
        EXPECT_GE(p.p.x, 0);
        EXPECT_LE(p.p.x, 1);
        EXPECT_LE(std::hypot(p.p.y, p.p.z), 0.1f + 1e-6f);
        EXPECT_NEAR(1, D3DXVec3Length(&p.n), 1e-5);
        tips += Near(p.p, D3DXVECTOR3(1, 0, 0)) ? 1 : 0;
    }
    EXPECT_EQ(11, tips);
    // Every triangle turns the same way relative to its vertices' normals,
    // so culling keeps the whole outside of the arrow.
    int outward = 0, inward = 0;
    for (int t = 0; t < CGizmo::kIndexCount / 3; ++t) {
        const CGizmo::VERTEX& a = v[indices[3 * t]];
        const CGizmo::VERTEX& b = v[indices[3 * t + 1]];
        const CGizmo::VERTEX& c = v[indices[3 * t + 2]];
        ASSERT_LT(indices[3 * t], CGizmo::kVertexCount);
        D3DXVECTOR3 e1 = b.p - a.p, e2 = c.p - a.p, face;
        D3DXVec3Cross(&face, &e1, &e2);
        // The cross product's length is twice the triangle's area. At almost no area its direction
        // is rounding noise, so such a triangle can't vote on the winding.
        if (D3DXVec3Length(&face) < 1e-6f)
            continue;
        // The sum of the three vertex normals stands for the side the surface faces. It needs no
        // normalising because only the sign of the dot product counts.
        const D3DXVECTOR3 normal = a.n + b.n + c.n;
        (D3DXVec3Dot(&face, &normal) > 0 ? outward : inward)++;
    }
    // Either winding passes as long as it is the same throughout: one of the two counters has to
    // stay at zero.
    EXPECT_TRUE(outward == 0 || inward == 0) << outward << " " << inward;
    // 204 indices make 68 triangles; less the ten without area, 58 are left to vote. The count
    // keeps the check above from passing just because triangles were skipped.
    EXPECT_EQ(58, outward + inward) << "all but the ten slivers at the tip";
}

// Runs gizmos through whole frames and judges them by the draws the null device records. The two
// probes are made by member initialisers, so they exist before SetUp hands the device to the game
// objects.
class GizmoTest : public SceneDeviceTest {
protected:
    void SetUp() override
    {
        SceneDeviceTest::SetUp();
        CGameObject::RestoreAllDeviceObjects(device.Get());
        // At the origin looking along +y, z up.
        m_camera = new CCamera;
        // Row 1, the camera's up, is world +z and row 2, its view direction, is world +y. The
        // tests therefore place their arrows around (0, 20, 0), twenty units straight ahead.
        D3DXMATRIX frame(1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1);
        m_camera->SetMatrix(&frame);
        m_camera->UpdateProjectionMatrix();
        m_camera->BeginRender();
    }

    // One frame as the frame loop runs it; the arrows it draws.
    std::vector<RecordedDraw> Frame(const std::function<void()>& requests = [] {})
    {
        // The order matters. Requests come after the move and before the render, so a gizmo is
        // drawn in the frame that asks for it, and its first move without a new request is in the
        // next frame. Clearing the records just before rendering leaves only this frame's draws.
        CGameObject::IncrementFrameCount();
        CGameObject::FrameMoveAll(0, 0, 1);
        requests();
        Recorder().ClearRecords();
        CGameObject::RenderAll(device.Get());
        std::vector<RecordedDraw> arrows;
        // Draws are told apart by vertex format alone, and they keep the order in which they were
        // made, which the matrix test relies on to match arrows to axes.
        for (const RecordedDraw& draw : Recorder().Draws())
            if (draw.fvf == CGizmo::kFVF)
                arrows.push_back(draw);
        return arrows;
    }

    CCamera* m_camera = nullptr;
    CProbe* m_owner = Make("owner");
    CProbe* m_other = Make("other");
};

TEST_F(GizmoTest, requestsFindTheGizmoOfTheSameOwnerAndName)
{
    const D3DXVECTOR3 from(0, 20, 0), to(1, 20, 0);
    struct Case {
        const char* name;
        CGameObject* owner;
        const char* gizmo;
        bool same;
    } cases[] = {
        {"the same request", nullptr, "Normal", true},
        {"another owner", nullptr, "Normal", false},
        {"another name", nullptr, "Tangent", false},
        {"another letter case", nullptr, "normal", false},
    };
    // The owners are filled in here for all four rows, so the null pointers in the table never
    // reach a request.
    cases[0].owner = m_owner;
    cases[1].owner = m_other;
    cases[2].owner = m_owner;
    cases[3].owner = m_owner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGizmo *first = nullptr, *second = nullptr;
        Frame([&] {
            first = CGizmo::ShowVector(m_owner, "Normal", &from, &to, CGizmo::kRed);
            second = CGizmo::ShowVector(c.owner, c.gizmo, &from, &to, CGizmo::kRed);
        });
        EXPECT_EQ(c.same, first == second);
        EXPECT_EQ(c.same ? 1 : 2, CGizmo::GetCount());
        // Two frames without requests let this row's gizmos expire. Otherwise the next row would
        // find them again and its count would be wrong.
        Frame();
        Frame();
        EXPECT_EQ(0, CGizmo::GetCount());
    }
}

TEST_F(GizmoTest, aGizmoLivesOneFrameWithoutARequestAndGoesInTheNext)
{
    const D3DXVECTOR3 from(0, 20, 0), to(0, 20, 1);
    EXPECT_EQ(1u, Frame([&] { CGizmo::ShowVector(m_owner, "Up", &from, &to, CGizmo::kYellow); }).size());
    EXPECT_EQ(1u, Frame().size()) << "frame n + 1";
    EXPECT_EQ(1, CGizmo::GetCount());
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(0, CGizmo::GetCount()) << "gone in frame n + 2";
    // Asked for every frame, it stays.
    for (int i = 0; i < 4; ++i)
        Frame([&] { CGizmo::ShowVector(m_owner, "Up", &from, &to, CGizmo::kYellow); });
    EXPECT_EQ(1, CGizmo::GetCount());
}

TEST_F(GizmoTest, vectorArrowsPointFromTheirStartToTheirEnd)
{
    const D3DXVECTOR3 from(0, 20, 0);
    // The list includes straight up and straight down, where a frame built around world z as its
    // up vector would collapse, and slanted vectors such as (1, 2, 2), whose length is 3. The name
    // "V" stays the same, so every direction after the first must redirect the gizmo left from the
    // frame before.
    const D3DXVECTOR3 directions[] = {{3, 0, 0}, {0, 3, 0}, {0, 0, 3}, {0, 0, -3}, {-2, 0, 0}, {1, 2, 2}, {-1, -1, 1}};
    for (const D3DXVECTOR3& d : directions) {
        SCOPED_TRACE(testing::Message() << d.x << " " << d.y << " " << d.z);
        const D3DXVECTOR3 to = from + d;
        CGizmo* gizmo = nullptr;
        const std::vector<RecordedDraw> arrows =
            Frame([&] { gizmo = CGizmo::ShowVector(m_owner, "V", &from, &to, CGizmo::kGreen); });
        ASSERT_EQ(1u, arrows.size());
        // The pointer is still good after the frame, because a gizmo outlives the frame that
        // requested it.
        EXPECT_FLOAT_EQ(D3DXVec3Length(&d), gizmo->GetLength());
        // The drawn x axis is the arrow: the whole vector, from the start.
        EXPECT_TRUE(Near(Row(arrows[0].world, 0), d, 1e-4f))
            << Row(arrows[0].world, 0).x << " " << Row(arrows[0].world, 0).y << " " << Row(arrows[0].world, 0).z;
        EXPECT_TRUE(Near(Row(arrows[0].world, 3), from));
        EXPECT_FLOAT_EQ(0, arrows[0].material.Diffuse.r);
        EXPECT_FLOAT_EQ(1, arrows[0].material.Diffuse.g);
        EXPECT_EQ(68u, arrows[0].primitiveCount);
    }
    EXPECT_TRUE(Frame([&] { CGizmo::ShowVector(m_owner, "V", &from, &from, CGizmo::kGreen); }).empty())
        << "no arrow from a point to itself";
}

TEST_F(GizmoTest, aMatrixGizmoDrawsItsAxesRedGreenBlue)
{
    D3DXMATRIX m;
    D3DXMatrixRotationZ(&m, 0.5f);
    // A turn about z leaves _13 at zero, so doubling _11 and _12 doubles the whole row, from
    // length 1 to 2. With the scale of 1.5 passed to ShowMatrix the red arrow comes out 2 * 1.5 =
    // 3 long, while the other two stay at 1.5.
    m._11 *= 2;
    m._12 *= 2; // a scaled x axis: its arrow is longer
    m._41 = 0;
    m._42 = 20;
    m._43 = 1;
    const std::vector<RecordedDraw> arrows = Frame([&] { CGizmo::ShowMatrix(m_owner, "Waypoint", &m, 1.5f); });
    ASSERT_EQ(3u, arrows.size());
    const D3DCOLORVALUE colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        const RecordedDraw& arrow = arrows[axis];
        EXPECT_TRUE(Near(Row(arrow.world, 0), Row(m, axis) * 1.5f, 1e-4f));
        EXPECT_TRUE(Near(Row(arrow.world, 3), Row(m, 3)));
        EXPECT_FLOAT_EQ(colours[axis].r, arrow.material.Diffuse.r);
        EXPECT_FLOAT_EQ(colours[axis].g, arrow.material.Diffuse.g);
        EXPECT_FLOAT_EQ(colours[axis].b, arrow.material.Diffuse.b);
        EXPECT_FLOAT_EQ(colours[axis].b, arrow.material.Ambient.b);
    }
    const D3DXVECTOR3 red = Row(arrows[0].world, 0);
    EXPECT_NEAR(3, D3DXVec3Length(&red), 1e-4) << "twice the length: the frame is not normalised";
}

TEST_F(GizmoTest, theLastGizmoFreesTheSharedBuffersAndTheNextMakesThem)
{
    const D3DXVECTOR3 from(0, 20, 0), to(1, 20, 0);
    Frame([&] { CGizmo::ShowVector(m_owner, "A", &from, &to, CGizmo::kBlue); });
    ASSERT_NE(nullptr, CGizmo::GetVertexBuffer());
    D3DVERTEXBUFFER_DESC vb{};
    CGizmo::GetVertexBuffer()->GetDesc(&vb);
    // 76 vertices of 24 bytes, a position and a normal of three floats each, make 1824 bytes. The
    // index buffer below holds 204 16-bit indices, 408 bytes.
    EXPECT_EQ(76u * 24, vb.Size);
    D3DINDEXBUFFER_DESC ib{};
    CGizmo::GetIndexBuffer()->GetDesc(&ib);
    EXPECT_EQ(204u * 2, ib.Size);
    // The first idle frame still draws the gizmo; the second removes it, and the buffers must go
    // with it.
    Frame();
    Frame();
    EXPECT_EQ(nullptr, CGizmo::GetVertexBuffer());
    EXPECT_EQ(nullptr, CGizmo::GetIndexBuffer());
    EXPECT_EQ(1u, Frame([&] { CGizmo::ShowVector(m_owner, "B", &from, &to, CGizmo::kBlue); }).size());
    EXPECT_NE(nullptr, CGizmo::GetVertexBuffer());
    // A device reset takes them and gives them back.
    CGameObject::InvalidateAllDeviceObjects();
    // Gizmo "B" was requested in the last frame and is still alive, so here the buffers go because
    // of the reset and not because the last gizmo has gone.
    EXPECT_EQ(nullptr, CGizmo::GetVertexBuffer());
    CGameObject::RestoreAllDeviceObjects(device.Get());
    EXPECT_EQ(1u, Frame([&] { CGizmo::ShowVector(m_owner, "B", &from, &to, CGizmo::kBlue); }).size());
}

} // namespace
