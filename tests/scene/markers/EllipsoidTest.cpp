// Ellipsoid markers on the null device: their geometry, which markers the
// render pass queues, the faces and materials they draw with, the pivot's
// fade, the shared objects across a device reset, and the shader files the
// shader dialog loads.
#include "scene/objects/SceneProbe.h"

#include "aircraft/DroneAircraft.h"
#include "app/log/Log.h"
#include "platform/win/FileDialog.h"
#include "platform/win/MessageBox.h"
#include "scene/markers/Ellipsoid.h"
#include "scene/markers/EllipsoidShaderDialog.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"
#include "view/Camera.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

namespace {

using namespace scenetest;
using platform::gfx::RecordedDraw;

constexpr float kPi = 3.14159265f;
constexpr float kDegree = kPi / 180;

float Length(const D3DXVECTOR3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Vertex count of a buffer, worked out from its byte size: a buffer of 332 * sizeof(VERTEX) bytes
// gives 332. The pointer is used without a check, so callers first assert that it is not null.
UINT BufferVertices(IDirect3DVertexBuffer9* buffer)
{
    D3DVERTEXBUFFER_DESC desc{};
    buffer->GetDesc(&desc);
    return desc.Size / sizeof(CEllipsoid::VERTEX);
}

// Checks each stored point against the sphere formula. A ring takes 25 slots, so ring i starts at
// 25 * i; the twelve rings fill slots 0 to 299, and the poles follow at 300 and 301.
TEST(EllipsoidGeometryTest, theSphereIsTwelveRingsAndTwoPolesOfUnitLength)
{
    // Sized for a slice although the last argument asks for no cut faces, so the tail behind slot
    // 301 is not looked at here.
    std::vector<CEllipsoid::VERTEX> v(CEllipsoid::kSliceVertices);
    CEllipsoid::FillVertices(v.data(), 0, 2 * kPi, false);
    for (int i = 0; i < 12; ++i) {
        // The 25th point repeats the first position with tu = 1 instead of 0, which lets a texture
        // wrap without running backwards over the last segment.
        for (int j = 0; j <= 24; ++j) {
            const CEllipsoid::VERTEX& p = v[25 * i + j];
            SCOPED_TRACE(testing::Message() << "ring " << i << " point " << j);
            // phi is measured from the north pole and theta around z. For i = 0, j = 6 they are 15
            // and 90 degrees, which gives (0, 0.2588, 0.9659) with tu = 0.25. For i = 11 phi is
            // 180 degrees, so that whole ring falls together on the south pole.
            const float phi = (i + 1) * 15 * kDegree, theta = j * 15 * kDegree;
            EXPECT_NEAR(std::cos(theta) * std::sin(phi), p.p.x, 1e-5);
            EXPECT_NEAR(std::sin(theta) * std::sin(phi), p.p.y, 1e-5);
            EXPECT_NEAR(std::cos(phi), p.p.z, 1e-5);
            // On a unit sphere about the origin the outward normal is the position itself.
            EXPECT_EQ(p.p, p.n);
            EXPECT_FLOAT_EQ(j / 24.0f, p.tu);
            EXPECT_FLOAT_EQ((i + 1) / 12.0f, p.tv);
        }
    }
    EXPECT_EQ(D3DXVECTOR3(0, 0, -1), v[300].p);
    EXPECT_EQ(D3DXVECTOR3(0, 0, 1), v[301].p);
    // The seam closes: the last point of a ring is its first.
    EXPECT_NEAR(0, Length(v[24].p - v[0].p), 1e-5);
}

// Checks the index list in two ranges: the first 576 triangles may use sphere vertices only,
// because a full marker draws them from a buffer of 302 vertices. The 26 triangles after them, 602
// in all, may also reach the cut face vertices, 302 to 331.
TEST(EllipsoidGeometryTest, indicesCoverTheSphereThenTheCutFaces)
{
    // Filled with 0xFFFF so that a slot FillIndices skips stays at 65535 and fails the range check
    // below.
    std::vector<WORD> indices(CEllipsoid::kIndices, 0xFFFF);
    CEllipsoid::FillIndices(indices.data());
    for (UINT i = 0; i < CEllipsoid::kIndices; ++i) {
        ASSERT_LT(indices[i], CEllipsoid::kSliceVertices) << i;
        if (i < CEllipsoid::kSphereTriangles * 3) {
            ASSERT_LT(indices[i], CEllipsoid::kSphereVertices) << "a full marker draws " << i;
        }
    }
    // The top cap fans from the north pole, the cut faces from their centres.
    EXPECT_EQ((std::vector<WORD>{301, 0, 1}),
        std::vector<WORD>(indices.begin() + 552 * 3, indices.begin() + 553 * 3));
    // The two cut faces are fans wound in opposite directions: the first runs 304, 303 and the
    // last triangle of the second runs 330, 331. They face opposite ways around the slice, so
    // equal winding would leave one of them culled as a back face.
    EXPECT_EQ((std::vector<WORD>{302, 304, 303}),
        std::vector<WORD>(indices.begin() + 576 * 3, indices.begin() + 577 * 3));
    EXPECT_EQ((std::vector<WORD>{317, 330, 331}), std::vector<WORD>(indices.end() - 3, indices.end()));
}

// Checks the two flat faces that close a slice: the fan centre on the axis, one shared normal
// pointing out of the slice, and rim points on the unit sphere at the face's own angle.
TEST(EllipsoidGeometryTest, cutFacesCloseTheSliceFacingOutward)
{
    // Both angles lie between -180 and 180 degrees, the range atan2 returns, so bearings can be
    // compared with them directly and need no wrapping.
    const float start = 30 * kDegree, end = 120 * kDegree;
    std::vector<CEllipsoid::VERTEX> v(CEllipsoid::kSliceVertices);
    CEllipsoid::FillVertices(v.data(), start, end, true);
    const float middle = (start + end) / 2;
    // Points through the middle of the slice, at 75 degrees. An outward normal stands at -60
    // degrees for the start face and 210 for the end face, both 135 degrees away from it, so the
    // dot product is about -0.71 and passes the -0.5 limit. An inward normal would give +0.71.
    const D3DXVECTOR3 inside(std::cos(middle), std::sin(middle), 0);
    struct Face {
        // Slot of the fan's centre; the 14 rim points follow it directly, so the faces occupy 302
        // to 316 and 317 to 331.
        int first;
        float angle;
    } faces[] = {{302, start}, {317, end}};
    for (const Face& face : faces) {
        SCOPED_TRACE(face.first);
        EXPECT_EQ(D3DXVECTOR3(0, 0, 0), v[face.first].p);
        const D3DXVECTOR3 normal = v[face.first].n;
        EXPECT_NEAR(0, normal.z, 1e-6);
        EXPECT_LT(D3DXVec3Dot(&normal, &inside), -0.5f) << "faces away from the slice";
        for (int k = 1; k <= 14; ++k) {
            const CEllipsoid::VERTEX& p = v[face.first + k];
            EXPECT_EQ(normal, p.n);
            EXPECT_EQ(0, p.tu + p.tv);
            // On the meridian of its angle, never past the bottom pole.
            const float bearing = std::atan2(p.p.y, p.p.x);
            // At the poles x and y are both nearly zero and atan2 returns rounding noise, so the
            // bearing is compared only away from the axis.
            if (std::hypot(p.p.x, p.p.y) > 1e-4f) {
                EXPECT_NEAR(face.angle, bearing, 1e-4) << k;
            }
            EXPECT_NEAR(1, Length(p.p), 1e-5);
        }
    }
}

// Fixture for markers drawn on the recording device. Much of the state under test is static in
// CEllipsoid, CGameObject and CDroneAircraft, so SetUp brings it to a known start and TearDown
// puts it back for the next test.
class EllipsoidTest : public SceneDeviceTest {
protected:
    void SetUp() override
    {
        SceneDeviceTest::SetUp();
        testsupport::StartEmptyLog();
        platform::MessageBoxService::SetScripted(true);
        // Tests count the boxes in the history, so boxes from earlier tests must go first.
        platform::MessageBoxService::ClearHistory();
        CGameObject::RestoreAllDeviceObjects(device.Get());
        // A fatal failure here makes the framework skip the test body but still run TearDown,
        // which therefore must not rely on m_camera being set.
        ASSERT_EQ(S_OK, CEllipsoid::RestoreStaticDeviceObjects(device.Get()));
        // At the origin looking along +y, z up.
        m_camera = new CCamera;
        // Swaps y and z and has no translation. The matrix is its own inverse, so it describes the
        // same pose whether it is read as the camera's frame or as its view transform.
        D3DXMATRIX frame(1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1);
        m_camera->SetMatrix(&frame);
        m_camera->UpdateProjectionMatrix();
        m_camera->BeginRender();
    }
    void TearDown() override
    {
        // The selection, the pivot switch and the shared device objects are static and outlive the
        // fixture; left as a test set them, they would change what the next test draws.
        CDroneAircraft::SetSelectedAircraft(nullptr);
        CEllipsoid::SetShowPivot(1);
        CEllipsoid::InvalidateStaticDeviceObjects();
        platform::MessageBoxService::SetScripted(false);
        SceneDeviceTest::TearDown();
        // Puts the simulation time back to 0 after tests that moved it, such as the pivot fade,
        // which ends at 19.
        CGameObject::FrameMoveAll(0, 0, 1);
    }

    // A marker of the kind 20 units ahead of the camera.
    static CEllipsoid* Ahead(int nKind, CGameObject* pOwner = nullptr)
    {
        D3DXMATRIX world;
        D3DXMatrixTranslation(&world, 0, 20, 0);
        return new CEllipsoid(&world, D3DXVECTOR3(2, 2, 2), nKind, pOwner);
    }

    // One render pass at the simulation time; the markers' draws.
    std::vector<RecordedDraw> Pass(float fTime = 0)
    {
        CGameObject::FrameMoveAll(fTime, 0, 1);
        // Without this, draws of earlier passes would be counted again.
        Recorder().ClearRecords();
        CGameObject::RenderAll(device.Get());
        std::vector<RecordedDraw> draws;
        for (const RecordedDraw& draw : Recorder().Draws())
            if (draw.primitiveCount == CEllipsoid::kSphereTriangles || draw.primitiveCount == CEllipsoid::kSliceTriangles)
                draws.push_back(draw);
        return draws;
    }

    // This fixture's TearDown does not touch the camera, so a test may delete it itself, as
    // theCameraMakesOnePivotMarker does.
    CCamera* m_camera = nullptr;
};

// Builds footprint markers from a start and an end angle. An end below the start moves up by one
// turn, so 350 to 10 degrees becomes 350 to 370, a slice of 20 degrees. From 0 to a full turn
// counts as no slice and gets neither cut faces nor their vertices.
TEST_F(EllipsoidTest, slicesTakeTheirEndPastTheStartAndAWholeTurnIsNoSlice)
{
    struct Case {
        float start, end;
        float expectedEnd;
        int slice;
        UINT ownVertices;
        UINT drawnTriangles;
    } cases[] = {
        {350 * kDegree, 10 * kDegree, 370 * kDegree, 1, 332, 602},
        {0, 2 * kPi, 2 * kPi, 0, 302, 576},
        {1, 2, 2, 1, 332, 602},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        auto* marker = new CEllipsoid(5, c.start, c.end);
        D3DXVECTOR3 at(0, 20, 0);
        // The constructor takes only a size and two angles, so the marker is moved in front of the
        // camera here.
        marker->SetPosition(&at);
        EXPECT_EQ(CEllipsoid::kKindFootprint, marker->GetKind());
        EXPECT_NEAR(c.expectedEnd, marker->GetEndAngle(), 1e-5);
        EXPECT_EQ(c.slice, marker->IsSlice());
        ASSERT_NE(nullptr, marker->GetSliceVertexBuffer()) << "made at once on the current device";
        EXPECT_EQ(c.ownVertices, BufferVertices(marker->GetSliceVertexBuffer()));
        const std::vector<RecordedDraw> draws = Pass();
        // A footprint is drawn twice, back faces and then front faces, so the second entry is the
        // front pass.
        ASSERT_EQ(2u, draws.size());
        EXPECT_EQ(c.drawnTriangles, draws[1].primitiveCount);
        // Deleted inside the loop so that the next case finds only its own two draws.
        delete marker;
    }
}

// Lists the cull modes of each kind's draws, which checks the number of draws and their order at
// once. An empty list means the marker must not reach the device at all.
TEST_F(EllipsoidTest, whatTheRenderPassDrawsByKindAndSwitch)
{
    struct Case {
        const char* name;
        int kind;
        int enabled;
        int showPivot;
        std::vector<DWORD> culls; // one per draw
    } cases[] = {
        {"volume", CEllipsoid::kKindVolume, 1, 1, {D3DCULL_CCW}},
        {"footprint: back faces first", CEllipsoid::kKindFootprint, 1, 1, {D3DCULL_CW, D3DCULL_CCW}},
        {"aircraft", CEllipsoid::kKindAircraft, 1, 1, {D3DCULL_CCW}},
        {"pivot: back faces first", CEllipsoid::kKindPivot, 1, 1, {D3DCULL_CW, D3DCULL_CCW}},
        {"pivot while hidden by the switch", CEllipsoid::kKindPivot, 1, 0, {}},
        {"light range: only a stencil volume", CEllipsoid::kKindLightRange, 1, 1, {}},
        {"disabled", CEllipsoid::kKindVolume, 0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEllipsoid::SetShowPivot(c.showPivot);
        CEllipsoid* marker = Ahead(c.kind);
        marker->SetEnabled(c.enabled);
        std::vector<DWORD> culls;
        for (const RecordedDraw& draw : Pass()) {
            culls.push_back(draw.renderState[D3DRS_CULLMODE]);
            EXPECT_TRUE(draw.renderState[D3DRS_ALPHABLENDENABLE]);
            EXPECT_FALSE(draw.renderState[D3DRS_ZWRITEENABLE]);
            // Both sides are booleans: the pivot must have its texture bound and the other kinds
            // must not.
            EXPECT_EQ(c.kind == CEllipsoid::kKindPivot, draw.textures[0] == CEllipsoid::GetPivotTexture());
        }
        EXPECT_EQ(c.culls, culls);
        if (c.kind == CEllipsoid::kKindPivot) {
            EXPECT_EQ(marker, CEllipsoid::FindPivot()) << "found whether drawn or not";
        }
        // Starts at 0 so that a failed query also fails the check. It runs for undrawn markers
        // too, since the pass must leave depth writing on in either case.
        DWORD zWrite = 0;
        device->GetRenderState(D3DRS_ZWRITEENABLE, &zWrite);
        EXPECT_TRUE(zWrite) << "states restored";
        delete marker;
    }
    // With the last marker deleted, the lookup must not return a stale pointer.
    EXPECT_EQ(nullptr, CEllipsoid::FindPivot());
}

// The marker sits 20 units behind a camera that looks along +y, so the pass must leave it out
// although it is enabled and of a kind that is otherwise drawn.
TEST_F(EllipsoidTest, markersOutOfViewAreNotDrawn)
{
    CEllipsoid* behind = Ahead(CEllipsoid::kKindVolume);
    D3DXVECTOR3 at(0, -20, 0);
    behind->SetPosition(&at);
    EXPECT_TRUE(Pass().empty());
}

// The highlight needs both conditions: the aircraft kind and an owner that is the selected
// aircraft. A footprint with the same owner keeps its usual colours, and an aircraft marker
// without an owner looks like one whose owner is not selected.
TEST_F(EllipsoidTest, materialsByKindAndTheSelectedAircraftsHighlight)
{
    // Restoring the device objects turned the resource's vertex shader on. The colours are checked
    // on the fixed function path, which is why the shader must be null below.
    CEllipsoid::UseDefaultVertexShader();
    auto* selected = new CDroneAircraft(3);
    auto* other = new CDroneAircraft(4);
    CDroneAircraft::SetSelectedAircraft(selected);
    struct Case {
        const char* name;
        int kind;
        CGameObject* owner;
        D3DCOLORVALUE diffuse, ambient;
    } cases[] = {
        {"volume", CEllipsoid::kKindVolume, nullptr, {1, 1, 0, 0.4f}, {0, 0.5f, 0, 0.4f}},
        {"footprint", CEllipsoid::kKindFootprint, nullptr, {1, 1, 1, 0.4f}, {1, 0, 0, 0.4f}},
        {"selected aircraft's", CEllipsoid::kKindAircraft, selected, {1, 1, 0.6f, 1}, {1, 1, 0.6f, 1}},
        {"other aircraft's", CEllipsoid::kKindAircraft, other, {1, 1, 1, 0.7f}, {1, 0.5f, 0, 0.7f}},
        {"no owner", CEllipsoid::kKindAircraft, nullptr, {1, 1, 1, 0.7f}, {1, 0.5f, 0, 0.7f}},
        {"a footprint owned by the selected", CEllipsoid::kKindFootprint, selected, {1, 1, 1, 0.4f},
            {1, 0, 0, 0.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEllipsoid* marker = Ahead(c.kind, c.owner);
        const std::vector<RecordedDraw> draws = Pass();
        ASSERT_FALSE(draws.empty());
        // The last draw is the front face pass for kinds drawn twice and the only draw for the
        // others.
        const D3DMATERIAL9& m = draws.back().material;
        // Compares the four floats bit for bit, so the colours must be exact and not merely close.
        EXPECT_EQ(0, std::memcmp(&c.diffuse, &m.Diffuse, sizeof c.diffuse));
        EXPECT_EQ(0, std::memcmp(&c.ambient, &m.Ambient, sizeof c.ambient));
        EXPECT_FLOAT_EQ(1, m.Specular.r);
        EXPECT_FLOAT_EQ(50, m.Power);
        EXPECT_EQ(nullptr, draws.back().vertexShader);
        delete marker;
    }
}

// The alpha is one minus the seconds since the marker was shown, with an upper limit of one and no
// lower limit: shown at 10, it has 0.5 at 10.5 and -0.5 at 11.5. A marker past its fade is still
// drawn, with both of its passes.
TEST_F(EllipsoidTest, thePivotFadesOutOverASecondFromWhenItIsShown)
{
    CEllipsoid::UseDefaultVertexShader();
    // The time must be set before the marker is made, because the fade counts from the simulation
    // time at that moment.
    CGameObject::FrameMoveAll(10, 0, 1);
    CEllipsoid* pivot = Ahead(CEllipsoid::kKindPivot);
    struct Step {
        float time;
        float alpha;
    } steps[] = {{10, 1}, {10.5f, 0.5f}, {11, 0}, {11.5f, -0.5f}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.time);
        const std::vector<RecordedDraw> draws = Pass(s.time);
        ASSERT_EQ(2u, draws.size());
        EXPECT_NEAR(s.alpha, draws[1].material.Diffuse.a, 1e-5);
        EXPECT_NEAR(s.alpha, draws[1].material.Ambient.a, 1e-5);
        EXPECT_NEAR(s.alpha, draws[1].material.Specular.a, 1e-5);
    }
    // Showing it again starts the fade afresh.
    CGameObject::FrameMoveAll(20, 0, 1);
    // The marker was already enabled, so the call itself restarts the fade and no switch from off
    // to on is needed.
    pivot->SetEnabled(1);
    EXPECT_NEAR(1, Pass(20).back().material.Diffuse.a, 1e-5);
    // Time runs back to one second before the marker was shown; the plain formula would give 1 -
    // (19 - 20) = 2, and the limit holds it at one.
    EXPECT_NEAR(1, Pass(19).back().material.Diffuse.a, 1e-5) << "never above one";
}

// The first SetPivot makes the marker at the given matrix. A second one reuses it and changes only
// the camera's own pivot matrix.
TEST_F(EllipsoidTest, theCameraMakesOnePivotMarker)
{
    D3DXMATRIX first, second;
    D3DXMatrixTranslation(&first, 1, 2, 3);
    D3DXMatrixTranslation(&second, 4, 5, 6);
    m_camera->SetPivot(&first);
    CEllipsoid* pivot = CEllipsoid::FindPivot();
    ASSERT_NE(nullptr, pivot);
    D3DXVECTOR3 radii;
    pivot->GetRadii(&radii);
    EXPECT_EQ(D3DXVECTOR3(0.75f, 0.75f, 0.75f), radii);
    EXPECT_EQ(nullptr, pivot->GetOwner());
    EXPECT_EQ(first, *pivot->GetWorldMatrix());
    // Hidden before the second call so that the check below can tell whether SetPivot turns it on
    // again.
    pivot->SetEnabled(0);
    m_camera->SetPivot(&second);
    EXPECT_EQ(pivot, CEllipsoid::FindPivot());
    EXPECT_EQ(second, *m_camera->GetPivotMatrix());
    // The glide places the marker and the camera's mode shows it, not this call.
    EXPECT_EQ(first, *pivot->GetWorldMatrix());
    EXPECT_EQ(0, pivot->GetEnabled());
    delete m_camera;
    EXPECT_EQ(nullptr, CEllipsoid::FindPivot()) << "goes with its camera";
}

// Runs a full invalidate and restore with a slice, which has its own vertex buffer, and a volume
// marker alive. Both must survive a pass without device objects and be drawn again after the
// restore.
TEST_F(EllipsoidTest, aDeviceResetMakesTheSharedObjectsAndSlicesAgain)
{
    auto* slice = new CEllipsoid(5, 0, 1);
    CEllipsoid* full = Ahead(CEllipsoid::kKindVolume);
    ASSERT_NE(nullptr, CEllipsoid::GetSharedVertexBuffer());
    CGameObject::InvalidateAllDeviceObjects();
    EXPECT_EQ(nullptr, CEllipsoid::GetSharedVertexBuffer());
    EXPECT_EQ(nullptr, CEllipsoid::GetSharedIndexBuffer());
    EXPECT_EQ(nullptr, CEllipsoid::GetPivotTexture());
    EXPECT_EQ(nullptr, slice->GetSliceVertexBuffer());
    EXPECT_EQ(0, CEllipsoid::GetUseVertexShader());
    // Both markers are still enabled, so this pass shows that drawing copes with the buffers being
    // null.
    EXPECT_TRUE(Pass().empty()) << "nothing to draw with";

    CGameObject::RestoreAllDeviceObjects(device.Get());
    ASSERT_NE(nullptr, CEllipsoid::GetSharedVertexBuffer());
    EXPECT_EQ(CEllipsoid::kSphereVertices, BufferVertices(CEllipsoid::GetSharedVertexBuffer()));
    EXPECT_NE(nullptr, CEllipsoid::GetSharedIndexBuffer());
    EXPECT_NE(nullptr, CEllipsoid::GetPivotTexture());
    ASSERT_NE(nullptr, slice->GetSliceVertexBuffer());
    EXPECT_EQ(CEllipsoid::kSliceVertices, BufferVertices(slice->GetSliceVertexBuffer()));
    EXPECT_EQ(1, CEllipsoid::GetUseVertexShader());
    EXPECT_EQ(3u, Pass().size()) << "the slice twice, the volume once";
    EXPECT_TRUE(platform::MessageBoxService::History().empty());
    delete full;
}

// One lock is made to fail, which the slice's constructor uses up. The later RestoreDeviceObjects
// then locks normally and fills the buffer.
TEST_F(EllipsoidTest, aFailedBufferShowsItsBoxAndTheNextRestoreMends)
{
    // Set after SetUp, whose own buffers must lock, and before the constructor, which fills the
    // slice's buffer at once.
    platform::gfx::DeviceTestHooks::Get().failingLocks = 1;
    auto* slice = new CEllipsoid(5, 0, 1);
    ASSERT_EQ(1u, platform::MessageBoxService::History().size());
    EXPECT_EQ("Failed to lock vertex buffer for slice", platform::MessageBoxService::History()[0].text);
    EXPECT_EQ("CEllipsoid::CEllipsoid()", platform::MessageBoxService::History()[0].caption);
    EXPECT_EQ(nullptr, slice->GetSliceVertexBuffer()) << "no half-filled buffer kept";
    EXPECT_TRUE(Pass().empty()) << "a slice without its vertices is not drawn";
    EXPECT_EQ(S_OK, slice->RestoreDeviceObjects(device.Get()));
    EXPECT_NE(nullptr, slice->GetSliceVertexBuffer());
    delete slice;
}

TEST_F(EllipsoidTest, theResourceShaderNeedsVertexShaders11)
{
    struct Case {
        DWORD version;
        int use;
        std::vector<std::string> log;
    } cases[] = {
        {0x200, 1, {}},
        {0x101, 1, {}},
        {0x100, 0, {"FAILURE: (Ellipsoid) VS version < 1.1, using default shader."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // The version decides while the static objects are being restored, so each case drops
        // them, changes the version and restores again.
        CEllipsoid::InvalidateStaticDeviceObjects();
        ClearLog();
        platform::gfx::DeviceTestHooks::Get().shaderVersion = c.version;
        CEllipsoid::RestoreStaticDeviceObjects(device.Get());
        EXPECT_EQ(c.use, CEllipsoid::GetUseVertexShader());
        EXPECT_EQ(c.log, testsupport::LogLines());
    }
}

// The dialog's buttons with scripted file answers.
class EllipsoidShaderFileTest : public EllipsoidTest {
protected:
    void SetUp() override
    {
        EllipsoidTest::SetUp();
        platform::FileDialogService::SetScripted(true);
        platform::FileDialogService::ClearHistory();
        // Cleared last, so the log checks see only lines written by the test's own button presses.
        ClearLog();
    }
    void TearDown() override
    {
        platform::FileDialogService::SetScripted(false);
        EllipsoidTest::TearDown();
    }
    std::string Write(const char* name, const char* text)
    {
        const std::string path = m_folder.File(name);
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is returned. Writing a name again replaces the old text.
        std::ofstream(path) << text;
        return path;
    }
    // Presses a dialog button with the answer its file dialog will give; nullopt stands for
    // cancelling. The answer must be queued first, because the command asks for it before
    // returning.
    void Press(int nControl, std::optional<std::string> answer)
    {
        platform::FileDialogService::QueueAnswer(std::move(answer));
        CEllipsoidShaderDialog::OnCommand(nControl);
    }

    testsupport::TempFolder m_folder;
};

// The entry point has to be called VertexShader; a file without that name is refused in
// brokenOrCancelledFilesLeaveTheFixedFunction.
const char* const kGoodVertexShader = R"(uniform mat4 matWorldViewProj;
void VertexShader()
{
    SetClipPosition(matWorldViewProj * inPosition);
    oD0 = vec4(0.0, 1.0, 0.0, 1.0);
}
)";
// The pixel shader's entry point must be PixelShader in the same way.
const char* const kGoodPixelShader = R"(uniform vec4 materialDiffuse;
vec4 PixelShader()
{
    return vec4(materialDiffuse.rgb, 1.0);
}
)";

// Follows the vertex shader through three states: the resource's, the one from the file, and none.
// The pointers recorded with the draws tell them apart, and the pixel shader stays unset
// throughout the load.
TEST_F(EllipsoidShaderFileTest, aGoodVertexShaderFileReplacesTheDrawingShader)
{
    CEllipsoid* marker = Ahead(CEllipsoid::kKindVolume);
    const IDirect3DVertexShader9* before = Pass().at(0).vertexShader;
    ASSERT_NE(nullptr, before) << "the resource's shader";
    Press(CEllipsoidShaderDialog::kLoadVertexShader, Write("green.vsh", kGoodVertexShader));
    ASSERT_EQ(1u, platform::FileDialogService::History().size());
    EXPECT_EQ("Load Vertex Shader", platform::FileDialogService::History()[0].title);
    EXPECT_EQ("dustvoxel.vsh", platform::FileDialogService::History()[0].proposed);
    EXPECT_EQ(std::vector<std::string>{"SUCCESS: Vertex shader assembled from file."}, testsupport::LogLines());
    const RecordedDraw draw = Pass().at(0);
    EXPECT_NE(nullptr, draw.vertexShader);
    EXPECT_NE(before, draw.vertexShader);
    EXPECT_EQ(nullptr, draw.pixelShader);

    // The default button leads to the fixed function path and not back to the resource's shader.
    Press(CEllipsoidShaderDialog::kDefaultVertexShader, std::nullopt);
    EXPECT_EQ(nullptr, Pass().at(0).vertexShader) << "fixed function";
    delete marker;
}

// A file that fails to compile turns the vertex shader off, even when the broken file was a pixel
// shader. Cancelling changes nothing, so the resource's shader stays in use and the log stays
// empty.
TEST_F(EllipsoidShaderFileTest, brokenOrCancelledFilesLeaveTheFixedFunction)
{
    struct Case {
        const char* name;
        int control;
        const char* text; // null: the dialog is cancelled
        std::vector<std::string> log;
        int useVertex;
    } cases[] = {
        {"vertex shader without its entry point", CEllipsoidShaderDialog::kLoadVertexShader,
            "void Main() { SetClipPosition(inPosition); }",
            {"FAILURE: Ellipsoid vertex shader compiled from file. Setting to default D3D vertex shader."}, 0},
        {"vertex shader with unbalanced braces", CEllipsoidShaderDialog::kLoadVertexShader,
            "void VertexShader() { SetClipPosition(inPosition);",
            {"FAILURE: Ellipsoid vertex shader compiled from file. Setting to default D3D vertex shader."}, 0},
        {"broken pixel shader", CEllipsoidShaderDialog::kLoadPixelShader, "vec4 Other() { return vec4(1.0); }",
            {"FAILURE: Ellipsoid pixel shader compiled from file. Setting to default D3D vertex shader."}, 0},
        {"cancelled", CEllipsoidShaderDialog::kLoadVertexShader, nullptr, {}, 1},
    };
    CEllipsoid* marker = Ahead(CEllipsoid::kKindVolume);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have left the fixed function active. Restoring brings the
        // resource's shader back, so that each case shows its own effect; the log is cleared
        // afterwards to drop any lines from the restore.
        CEllipsoid::InvalidateStaticDeviceObjects();
        CEllipsoid::RestoreStaticDeviceObjects(device.Get());
        ClearLog();
        // The pixel shader case uses the same .vsh file name: the button pressed decides how the
        // text is compiled.
        Press(c.control, c.text ? std::optional<std::string>(Write("broken.vsh", c.text)) : std::nullopt);
        EXPECT_EQ(c.log, testsupport::LogLines());
        EXPECT_EQ(c.useVertex, CEllipsoid::GetUseVertexShader());
        EXPECT_EQ(0, CEllipsoid::GetUsePixelShader());
        EXPECT_EQ(c.useVertex != 0, Pass().at(0).vertexShader != nullptr);
    }
    delete marker;
}

// The two shaders are switched separately: loading a pixel shader keeps the vertex shader, and the
// pixel default button removes only the pixel shader.
TEST_F(EllipsoidShaderFileTest, aPixelShaderDrawsBesideTheVertexShaderUntilItsDefaultButton)
{
    CEllipsoid* marker = Ahead(CEllipsoid::kKindVolume);
    Press(CEllipsoidShaderDialog::kLoadPixelShader, Write("flat.psh", kGoodPixelShader));
    EXPECT_EQ("Load Pixel Shader", platform::FileDialogService::History().at(0).title);
    EXPECT_EQ("dustvoxel.psh", platform::FileDialogService::History().at(0).proposed);
    EXPECT_EQ(std::vector<std::string>{"SUCCESS: Pixel shader assembled from file."}, testsupport::LogLines());
    RecordedDraw draw = Pass().at(0);
    EXPECT_NE(nullptr, draw.vertexShader) << "the vertex shader stays";
    EXPECT_NE(nullptr, draw.pixelShader);
    Press(CEllipsoidShaderDialog::kDefaultPixelShader, std::nullopt);
    draw = Pass().at(0);
    EXPECT_NE(nullptr, draw.vertexShader);
    EXPECT_EQ(nullptr, draw.pixelShader);
    delete marker;
}

// The version drops only after SetUp has restored the shaders, so the warning comes from loading
// the file. It is logged before the success line, and the file's shader is in use afterwards all
// the same.
TEST_F(EllipsoidShaderFileTest, aDeviceBelowVertexShaders11LogsItsLineAndStillLoads)
{
    platform::gfx::DeviceTestHooks::Get().shaderVersion = 0x100;
    Press(CEllipsoidShaderDialog::kLoadVertexShader, Write("green.vsh", kGoodVertexShader));
    EXPECT_EQ((std::vector<std::string>{"FAILURE: (Ellipsoid) VS version < 1.1, using default shader.",
                  "SUCCESS: Vertex shader assembled from file."}),
        testsupport::LogLines());
    EXPECT_EQ(1, CEllipsoid::GetUseVertexShader());
}

} // namespace
