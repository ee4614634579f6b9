/*
 * Runs cameras against a null device and checks what they compute: their order in the camera list,
 * the projection, visibility of spheres and boxes, the ground look point, the home view, saving
 * and replaying, and the picking and dragging of camera windows. Cameras are made with new and
 * mostly left for TearDown to delete, and many tests begin with LevelCamera for a known frame and
 * projection. Much of what is tested goes through static calls that find their camera by
 * themselves, so a test may drop the pointer it was given. The device, fog settings, home point,
 * archive and clock are shared beyond a single camera, so their order of use matters and tests put
 * back what they change.
 */
#include "app/archive/ArchiveProbe.h"
#include "app/archive/MessageArchive.h"
#include "app/xml/XmlDocument.h"
#include "platform/NullDevice.h"
#include "platform/gfx/D3D9.h"
#include "platform/gfx/DeviceTestHooks.h"
#include "scene/math/MathUtil.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"
#include "view/Camera.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A null device with an 800 x 600 back buffer: cameras read their aspect from
// it and set their transforms on it.
class CameraTest : public testing::Test {
protected:
    // The device has to exist before it is handed to the scene objects, because cameras made later
    // take their 4:3 aspect from its back buffer.
    void SetUp() override
    {
        ASSERT_EQ(D3D_OK, nulltest::CreateNullDevice(&m_d3d, &m_device, 800, 600));
        CGameObject::RestoreAllDeviceObjects(m_device);
    }
    // Objects go first, while their device still exists; then the device is withdrawn with null,
    // and after that the two interfaces are released. Closing the archive here also covers a test
    // that stopped at a failed ASSERT while recording. The fog switch outlives the cameras and
    // goes back to 1 for the next test. The fog end is not put back, so a test that depends on it
    // sets its own.
    void TearDown() override
    {
        CGameObject::DeleteAll();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        m_device->Release();
        m_d3d->Release();
        CMessageArchive::Close();
        CGameObject::SetDistanceFog(1);
    }

    // A main camera at the origin looking along +y, level, up +z.
    CCamera* LevelCamera()
    {
        CCamera* camera = new CCamera;
        // The rows are right (+x), up (+z), look (+y) and position. The determinant is -1, because
        // the world is right-handed with z up while the projection is left-handed; this is what
        // puts +x on the right of the picture.
        D3DXMATRIX frame(1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1);
        camera->SetMatrix(&frame);
        // The projection takes its far plane from the fog end at this moment. A test that wants
        // another fog end sets it before calling LevelCamera, or updates the projection again
        // afterwards.
        camera->UpdateProjectionMatrix();
        return camera;
    }

    // CreateNullDevice fills in both pointers, and the fixture holds the references until TearDown
    // releases them, the device before the interface that made it.
    IDirect3D9* m_d3d = nullptr;
    IDirect3DDevice9* m_device = nullptr;
};

// The list is kept in an order that does not depend on the main camera being made first: windows
// stand in the order of their creation and the main camera closes the list.
TEST_F(CameraTest, theMainCameraStaysLastAndWindowsKeepTheirOrder)
{
    CCamera* main = new CCamera;
    CCamera* first = new CCamera(CCamera::kKindWindow);
    CCamera* second = new CCamera(CCamera::kKindWindow);
    EXPECT_EQ(first, CCamera::GetFirstCamera());
    EXPECT_EQ(second, first->GetNextCamera());
    EXPECT_EQ(main, second->GetNextCamera());
    EXPECT_EQ(nullptr, main->GetNextCamera());
    EXPECT_EQ(main, CCamera::GetMainCamera());
    EXPECT_EQ(3, CCamera::GetCameraCount());

    // BeginRender makes a camera the current one. Deleting that camera must not leave the current
    // pointer on freed memory, so it moves to the head of the list, here the first window.
    second->BeginRender();
    EXPECT_EQ(second, CCamera::GetCurrentCamera());
    delete second;
    EXPECT_EQ(first, CCamera::GetCurrentCamera()) << "the list head takes over";
    // TearDown calls DeleteAll again, so the call also has to cope with an empty list.
    CCamera::DeleteAll();
    EXPECT_EQ(nullptr, CCamera::GetFirstCamera());
    EXPECT_EQ(0, CGameObject::GetObjectCount());
}

// The far plane is the fog end while distance fog is drawn and 500 otherwise. The near plane is
// 0.5 with fog on.
TEST_F(CameraTest, projectionFollowsTheFogEnd)
{
    CCamera* camera = LevelCamera();
    CGameObject::SetFogEnd(300);
    camera->UpdateProjectionMatrix();
    EXPECT_FLOAT_EQ(0.5f, camera->GetNear());
    EXPECT_FLOAT_EQ(300.0f, camera->GetFar());

    // The matrices are compared byte by byte, so the field of view, aspect and planes have to be
    // the very same floats the camera passes on, not merely close ones.
    D3DXMATRIX expected;
    D3DXMatrixPerspectiveFovLH(&expected, 0.785f, 800.0f / 600.0f, 0.5f, 300.0f);
    EXPECT_EQ(0, std::memcmp(&expected, camera->GetProjectionMatrix(), sizeof expected));

    CGameObject::SetDistanceFog(0);
    camera->UpdateProjectionMatrix();
    EXPECT_FLOAT_EQ(500.0f, camera->GetFar());
    // Fog is switched on again with its end still at 300, so the view mode alone accounts for a
    // far plane of 500.
    camera->SetViewMode(CCamera::kViewModeLowResolution);
    CGameObject::SetDistanceFog(1);
    camera->UpdateProjectionMatrix();
    EXPECT_FLOAT_EQ(500.0f, camera->GetFar()) << "low resolution draws without fog";
}

// With no device there is no back buffer to read an aspect from and nothing to set transforms on.
// Moving the camera and updating its projection must then leave the view matrix alone and the far
// plane at 500.
TEST_F(CameraTest, withoutADeviceMatricesStayAsTheyWere)
{
    CGameObject::RestoreAllDeviceObjects(nullptr);
    CCamera* camera = new CCamera;
    D3DXMATRIX before = *camera->GetViewMatrix();
    D3DXMATRIX moved;
    D3DXMatrixTranslation(&moved, 5, 5, 5);
    camera->SetMatrix(&moved);
    camera->UpdateProjectionMatrix();
    EXPECT_EQ(before, *camera->GetViewMatrix());
    EXPECT_FLOAT_EQ(500.0f, camera->GetFar());
}

// One row of the table below. The name becomes part of the test's name through the lambda at the
// end of the table, so it must be unique and made of letters and digits.
struct SphereCase {
    const char* name;
    D3DXVECTOR3 centre; // camera at the origin looking along +y
    float radius;
    bool inView;
};

// Joins the device fixture to the table, so every row gets a fresh device and camera.
class CameraSphereTest : public CameraTest, public testing::WithParamInterface<SphereCase> {};

// Worked cases: 60 up at depth 100 is 18.6 above the top plane, or 17.2 measured square to it, so
// radius 1 stays out and radius 18 reaches in. A centre 10 behind the eye is 10.5 from the near
// plane, which radius 11 crosses. At depth 301 a sphere of radius 1 just touches the far plane at
// 300, and touching counts as in view.
TEST_P(CameraSphereTest, sphereAgainstTheFrustum)
{
    CGameObject::SetFogEnd(300);
    LevelCamera();
    const SphereCase& c = GetParam();
    EXPECT_EQ(c.inView ? TRUE : FALSE, CCamera::IsSphereInView(nullptr, &c.centre, c.radius));
}

// Half the vertical field of view is 0.3925 rad; at depth 100 the top plane
// lies 41.4 above the axis, 0.9239 of that distance measured square to it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraSphereTest,
    testing::Values(SphereCase{"Ahead", {0, 100, 0}, 1, true},
                    SphereCase{"Behind", {0, -10, 0}, 1, false},
                    SphereCase{"BehindButLarge", {0, -10, 0}, 11, true},
                    SphereCase{"BeyondFar", {0, 302, 0}, 1, false},
                    SphereCase{"TouchingFar", {0, 301, 0}, 1, true},
                    SphereCase{"FarAboveTop", {0, 100, 60}, 1, false},
                    SphereCase{"ReachingOverTop", {0, 100, 60}, 18, true},
                    SphereCase{"FarLeft", {-200, 100, 0}, 5, false}),
    [](const auto& info) { return info.param.name; });

// The radius has to be measured square to the slanted side plane. Measuring it along x would give
// a different limit, and the two spheres here lie close enough to the true limit to show it.
TEST_F(CameraTest, aSphereTouchingASidePlaneIsInView)
{
    CGameObject::SetFogEnd(300);
    CCamera* camera = LevelCamera();
    // A point on the right plane, moved out along the plane's normal by
    // exactly the radius.
    const float tanHalfH = std::tan(0.785f / 2) * 800.0f / 600.0f;
    // The right plane holds the points where x is depth times tanHalfH, so (1, -tanHalfH) is
    // square to it and points out of the frustum.
    D3DXVECTOR2 normal(1, -tanHalfH); // (lateral, depth), outward
    D3DXVec2Normalize(&normal, &normal);
    const float radius = 2.0f;
    D3DXVECTOR3 onPlane(100 * tanHalfH, 100, 0);
    // At depth 100 the plane lies 55.2 to the right. From there one centre moves out 1.998 and the
    // other 2.02, on either side of the radius of 2, which leaves room for rounding.
    D3DXVECTOR3 touching(onPlane.x + normal.x * radius * 0.999f, onPlane.y + normal.y * radius * 0.999f, 0);
    D3DXVECTOR3 clear(onPlane.x + normal.x * radius * 1.01f, onPlane.y + normal.y * radius * 1.01f, 0);
    EXPECT_TRUE(CCamera::IsSphereInView(nullptr, &touching, radius));
    EXPECT_FALSE(CCamera::IsSphereInView(nullptr, &clear, radius));
    (void)camera;
}

// Looking for box corners inside the frustum is not enough, since a large box can hold the frustum
// or cut across it with all its corners outside. The frustum's corners have to be tried against
// the box as well.
TEST_F(CameraTest, boxesAreTestedBothWays)
{
    CGameObject::SetFogEnd(300);
    LevelCamera();
    struct Case {
        const char* name;
        // Lowest and highest x, then y, then z. In the slab case the far corners of the frustum,
        // at about 165.6 to the side, 300 deep and 124.2 up or down, lie between its limits.
        float box[6];
        bool inView;
    } cases[] = {
        {"CornerInside", {-1, 1, 50, 52, -1, 1}, true},
        {"HoldsTheWholeFrustum", {-1000, 1000, -1000, 1000, -1000, 1000}, true},
        {"BeyondTheRightPlane", {500, 600, 10, 20, -5, 5}, false},
        {"BehindTheEye", {-10, 10, -50, -20, -10, 10}, false},
        {"BeyondFar", {-10, 10, 400, 500, -10, 10}, false},
        // A slab across the view whose corners all lie outside, on different
        // planes; a frustum corner lies in it.
        {"SlabAcrossTheView", {-1000, 1000, 299, 301, -1000, 1000}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inView ? TRUE : FALSE, CCamera::IsBoxInView(c.box)) << c.name;
}

// The static queries must give an answer while the camera list is empty. Drawing is then not held
// back, whereas both visibility tests say no and the look point falls back to (0, 0).
TEST_F(CameraTest, noCameraDrawsEverythingAndSeesNothing)
{
    D3DXVECTOR3 centre(0, 0, 0);
    const float box[6] = {-1, 1, -1, 1, -1, 1};
    EXPECT_TRUE(CCamera::ShouldDrawObject(nullptr, FALSE));
    EXPECT_FALSE(CCamera::IsSphereInView(nullptr, &centre, 1));
    EXPECT_FALSE(CCamera::IsBoxInView(box));
    EXPECT_EQ(D3DXVECTOR2(0, 0), CCamera::GetGroundLookPoint());
}

// Down45 drops 20 units over 20 units of y, so from (10, 0, 20) it meets height zero at (10, 20).
// In the other cases the plane is parallel to the view or behind the eye, and the answer is (0,
// 0), which a caller cannot tell from a true hit at the origin.
TEST_F(CameraTest, groundLookPointMeetsTheZeroPlane)
{
    CCamera* camera = new CCamera;
    struct Case {
        const char* name;
        D3DXVECTOR3 eye;
        D3DXVECTOR3 target;
        D3DXVECTOR2 expected;
    } cases[] = {
        {"Down45", {10, 0, 20}, {10, 20, 0}, {10, 20}},
        {"Level", {10, 0, 20}, {10, 20, 20}, {0, 0}},
        {"Upward", {10, 0, 20}, {10, 20, 40}, {0, 0}},
        {"EyeBelowZero", {10, 0, -5}, {10, 20, -25}, {0, 0}},
    };
    for (const Case& c : cases) {
        D3DXMATRIX frame;
        // The same camera is used throughout; each new frame replaces the last, so the cases do
        // not depend on their order.
        BuildLookMatrix(&frame, &c.eye, &c.target);
        camera->SetMatrix(&frame);
        D3DXVECTOR2 point = CCamera::GetGroundLookPoint();
        EXPECT_NEAR(c.expected.x, point.x, 1e-4) << c.name;
        EXPECT_NEAR(c.expected.y, point.y, 1e-4) << c.name;
    }
}

// The eye stands 110 units along +y from the home point and 105 above it: 400 + 110 = 510 and 30 +
// 105 = 135. The view drops 37.8 degrees, flatter than the 43.7 degrees of a line to the point
// itself.
TEST_F(CameraTest, homeViewLooksDownOnTheHomePoint)
{
    D3DXVECTOR3 home(500, 400, 30);
    CCamera::SetHomePoint(&home);
    CCamera* camera = new CCamera;
    camera->MoveToHomeView();
    const D3DXMATRIX& frame = *camera->GetWorldMatrix();
    EXPECT_EQ(D3DXVECTOR3(500, 510, 135), D3DXVECTOR3(frame._41, frame._42, frame._43));
    const float pitch = std::atan2(frame._33, std::hypot(frame._31, frame._32));
    EXPECT_NEAR(-37.8, D3DXToDegree(pitch), 0.05);
    EXPECT_LT(frame._32, 0) << "looks towards -y";
    // The home point is static and TearDown leaves it alone, so it goes back to the origin here.
    D3DXVECTOR3 origin(0, 0, 0);
    CCamera::SetHomePoint(&origin);
}

TEST_F(CameraTest, goingHomeTakesTheMainCameraOutOfAChaseToTheHomeViewOfThePoint)
{
    // Starting in a chase makes the change of mode visible. GoHome is static and acts on the main
    // camera, so the test first makes sure that this is the one.
    CCamera* camera = new CCamera(CCamera::kKindMain, CCamera::kModeFixedChase);
    ASSERT_EQ(camera, CCamera::GetMainCamera());
    D3DXVECTOR3 home(500, 400, 30);
    CCamera::GoHome(&home);
    EXPECT_EQ(CCamera::kModeDefault, camera->GetMode());
    EXPECT_EQ(home, *CCamera::GetHomePoint());
    const D3DXMATRIX& frame = *camera->GetWorldMatrix();
    EXPECT_EQ(D3DXVECTOR3(500, 510, 135), D3DXVECTOR3(frame._41, frame._42, frame._43));
    D3DXVECTOR3 origin(0, 0, 0);
    CCamera::SetHomePoint(&origin);
}

// Each Camera element is applied to the existing main camera and makes no new one, so a later
// element overwrites an earlier one. Loading also takes the camera out of the mode it was made
// with.
TEST_F(CameraTest, theLastCameraElementOfASceneWins)
{
    new CCamera(CCamera::kKindMain, 205);
    testsupport::TempFolder folder;
    std::ofstream(folder.File("scene.mob"))
        << "<Scene><Camera Matrix=\"1,0,0,0,0,1,0,0,0,0,1,0,1,2,3,1\"/>"
           "<Camera Matrix=\"1,0,0,0,0,1,0,0,0,0,1,0,7,8,9,1\"/></Scene>";
    CXmlDocument doc;
    ASSERT_EQ(S_OK, doc.Load(folder.File("scene.mob").c_str()));
    for (XMLNODE node = doc.FindChild(doc.GetRootElement(), "Camera"); node != INVALID_XMLNODE;
         node = doc.GetNextSibling(node))
        CCamera::LoadFromFile(&doc, node);
    const D3DXMATRIX& frame = *CCamera::GetMainCamera()->GetWorldMatrix();
    EXPECT_EQ(D3DXVECTOR3(7, 8, 9), D3DXVECTOR3(frame._41, frame._42, frame._43));
    EXPECT_EQ(CCamera::kModeDefault, CCamera::GetMainCamera()->GetMode());

    // Saving writes the frame back as an attribute of the same name. The comparison is exact,
    // which the whole numbers of this frame allow after a trip through text.
    CXmlDocument saved;
    saved.AddElement(nullptr, "Scene", nullptr);
    CCamera::GetMainCamera()->SaveToFile(&saved, saved.GetRootElement());
    XMLNODE camera = saved.FindChild(saved.GetRootElement(), "Camera");
    ASSERT_NE(INVALID_XMLNODE, camera);
    EXPECT_EQ(frame, saved.GetMatrixAttribute(camera, "Matrix"));
}

// Opening for recording writes the camera's state at once. Archive(0) then adds nothing, because
// nothing has changed since, while Archive(1) writes in any case and Close adds the end record.
TEST_F(CameraTest, anUnchangedCameraIsArchivedOnceAndReplaysMatrixAndFieldOfView)
{
    testsupport::TempFolder folder;
    const std::string path = folder.File("camera.evt");
    CCamera* camera = LevelCamera();
    ASSERT_EQ(1, CMessageArchive::Open(CMessageArchive::kModeRecording, path.c_str()));
    camera->Archive(0); // unchanged since the record the start forced
    camera->Archive(1);
    CMessageArchive::Close();

    std::ifstream in(path, std::ios::binary);
    const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    CArchiveReader reader;
    ASSERT_TRUE(reader.Open(bytes.data(), bytes.size(), nullptr));
    // These records are views with pointers to their data and are read after the loop, so the
    // bytes and the reader have to stay alive until the end of the test.
    std::vector<ARCHIVERECORDVIEW> records;
    for (ARCHIVERECORDVIEW record; reader.PeekNext(&record); reader.StepForward())
        records.push_back(record);
    ASSERT_EQ(3u, records.size()) << "the start's record, the forced one and the end";
    const ARCHIVERECORDVIEW& record = records[0];
    EXPECT_EQ(1, record.wMessageId);
    EXPECT_EQ(3u, record.dwFlags);
    EXPECT_EQ(0, std::memcmp(camera->GetUUID(false), record.pArgument, 16));
    // The payload is 64 bytes of matrix, near and far in the 8 bytes from offset 64, and 4 bytes
    // more for the field of view.
    ASSERT_EQ(76, record.wPayloadLength);
    EXPECT_EQ(2, records[2].wMessageId);

    // Change the camera, then replay the record with other near and far.
    std::vector<BYTE> payload(record.pPayload, record.pPayload + 76);
    D3DXMATRIX elsewhere;
    D3DXMatrixTranslation(&elsewhere, 9, 9, 9);
    // Frame and field of view are both moved away from the recorded values, so finding 0 and 0.785
    // again proves that the replay set them. The altered near plane of 3 would show up in the same
    // way if it were applied.
    camera->SetMatrix(&elsewhere);
    camera->SetFieldOfView(1.2f);
    float planes[2] = {3, 4000};
    std::memcpy(payload.data() + 64, planes, sizeof planes);
    EXPECT_EQ(0, camera->PlayArchiveMessage(1, payload.data()));
    EXPECT_FLOAT_EQ(0, camera->GetWorldMatrix()->_41);
    EXPECT_FLOAT_EQ(0.785f, camera->GetFieldOfView());
    EXPECT_FLOAT_EQ(0.5f, camera->GetNear()) << "near and far are not replayed";
    EXPECT_EQ(0, camera->PlayArchiveMessage(2, payload.data()));
}

// The recorded camera is deleted before playback, so the replay has to find the main camera of the
// new run. One frame a second is recorded and the matrices must come back exactly.
TEST_F(CameraTest, aPathRecordedInOneRunReplaysOnTheMainCameraOfTheNext)
{
    testsupport::TempFolder folder;
    const std::string path = folder.File("path.evt");
    std::vector<D3DXMATRIX> recorded;
    {
        CCamera* camera = LevelCamera();
        ArchiveProbe::SetTime(0, 0);
        ASSERT_EQ(1, CMessageArchive::Open(CMessageArchive::kModeRecording, path.c_str()));
        for (int second = 1; second <= 4; ++second) {
            // The clock is set before the camera moves and before Tick, so that the frame is
            // archived under its own second. At second 2 the camera is turned by 0.6 radians and
            // stands at (20, -5, 4).
            ArchiveProbe::SetTime(float(second), 1);
            D3DXMATRIX turn, at, frame;
            D3DXMatrixRotationZ(&turn, 0.3f * float(second));
            D3DXMatrixTranslation(&at, 10.0f * float(second), -5.0f, 2.0f + float(second));
            camera->SetMatrix(D3DXMatrixMultiply(&frame, &turn, &at));
            CMessageArchive::Tick();
            recorded.push_back(*camera->GetWorldMatrix());
        }
        ArchiveProbe::SetTime(5, 1);
        CMessageArchive::Close();
    }
    // The run ends; the next one makes its own main camera.
    CGameObject::DeleteAll();
    CCamera* replay = LevelCamera();
    // The log is emptied before the file is opened, so a complaint from opening or from playback
    // would appear in the check at the end.
    testsupport::StartEmptyLog();
    ArchiveProbe::SetTime(0, 0);
    ASSERT_EQ(1, CMessageArchive::Open(CMessageArchive::kModePlayback, path.c_str()));
    CMessageArchive::SetPlayState(CMessageArchive::kStatePlaying);
    for (int second = 1; second <= 4; ++second) {
        ArchiveProbe::SetTime(float(second), 1);
        CMessageArchive::Tick();
        // The frame of second 1 is in slot 0, hence the index one lower.
        EXPECT_EQ(recorded[size_t(second - 1)], *replay->GetWorldMatrix()) << "at " << second << " s";
    }
    EXPECT_EQ(std::vector<std::string>{}, testsupport::LogLines());
    CMessageArchive::Close();
    // The play state and the clock are shared with later tests, so both are put back after the
    // archive is closed.
    CMessageArchive::SetPlayState(CMessageArchive::kStateClosed);
    ArchiveProbe::SetTime(0, 0);
}

// The third row points from the target to the eye, 18 degrees up and 18 degrees off the -x axis:
// 0.9511 * 0.9511 = 0.9045, 0.9511 * 0.3090 = 0.2939, and 0.3090. Times the distance of 35, the
// eye stands about 31.7 behind, 10.3 aside and 10.8 above.
TEST_F(CameraTest, theDefaultChaseLooksFromBehindAndAbove)
{
    CCamera* camera = new CCamera;
    const D3DXMATRIX& chase = *camera->GetChaseMatrix();
    EXPECT_NEAR(-0.9045, chase._31, 1e-4);
    EXPECT_NEAR(0.2939, chase._32, 1e-4);
    EXPECT_NEAR(0.3090, chase._33, 1e-4);
    EXPECT_FLOAT_EQ(35.0f, camera->GetChaseDistance());
}

// Pick answers FLT_MAX for a miss and 0 for a hit on a window. It also notes whether an edge was
// grabbed, and that decides whether MoveTo shifts or resizes the window.
TEST_F(CameraTest, aCameraWindowIsPickedAndDraggedOnTheBackBuffer)
{
    CCamera* main = LevelCamera();
    CCamera* window = new CCamera(CCamera::kKindWindow);
    window->SetViewport({100, 100, 300, 250});
    EXPECT_EQ(FLT_MAX, main->Pick(nullptr, nullptr)) << "the main camera is never picked";

    // Straight ahead hits the screen centre, outside the window.
    D3DXVECTOR3 ahead(0, 1, 0);
    EXPECT_EQ(FLT_MAX, window->Pick(nullptr, &ahead));

    // Aim at a pixel: back from screen coordinates to a direction.
    auto aimAt = [&](float sx, float sy) {
        const float tanV = std::tan(0.785f / 2);
        const float tanH = tanV * 800.0f / 600.0f;
        // Reverses the projection: the offset from the screen centre as a share of half the
        // screen, times the tangent of half the angle. Rows count downwards while z points up,
        // hence 300 - sy. Pixel (200, 175) gives x = -0.276 and z = 0.172 at depth 1.
        D3DXVECTOR3 dir((sx - 400) / 400 * tanH, 1, (300 - sy) / 300 * tanV);
        D3DXVec3Normalize(&dir, &dir);
        return dir;
    };
    D3DXVECTOR3 middle = aimAt(200, 175);
    ASSERT_EQ(0.0f, window->Pick(nullptr, &middle));
    EXPECT_FALSE(window->IsGrabbingEdge());

    // Dragged far right, a fifth of the window stays on the back buffer.
    window->MoveTo(5000, 175);
    // The window is 200 wide, so 40 pixels have to stay visible: left stops at 760 and right lies
    // at 960, outside the back buffer, with the width unchanged.
    EXPECT_NEAR(800 - 0.2f * 200, window->GetViewport()->left, 1.0);
    EXPECT_NEAR(window->GetViewport()->left + 200, window->GetViewport()->right, 1e-3);

    // The drag has moved the window, so it is put back before the second pick, which aims 5 pixels
    // inside the right edge.
    window->SetViewport({100, 100, 300, 250});
    D3DXVECTOR3 rightEdge = aimAt(295, 175);
    ASSERT_EQ(0.0f, window->Pick(nullptr, &rightEdge));
    EXPECT_TRUE(window->IsGrabbingEdge());
    window->MoveTo(295, 175); // the first move only records the position
    window->MoveTo(-1000, 175);
    EXPECT_FLOAT_EQ(175.0f, window->GetViewport()->right) << "75 pixels from the left edge";
    EXPECT_FLOAT_EQ(100.0f, window->GetViewport()->left);
}

// A window has no purpose without its target and is deleted with it, while the main camera stays
// and drops back to the default mode. Of three cameras the target and the window go, which leaves
// one.
TEST_F(CameraTest, aWindowFollowingADeletedTargetGoesWithIt)
{
    CCamera* main = LevelCamera();
    CCamera* target = new CCamera(CCamera::kKindWindow); // any scene object will do
    new CCamera(CCamera::kKindWindow, 204, target);
    main->SetMode(204, target);
    ASSERT_EQ(3, CCamera::GetCameraCount());
    delete target;
    EXPECT_EQ(1, CCamera::GetCameraCount());
    EXPECT_EQ(nullptr, main->GetTarget());
    EXPECT_EQ(CCamera::kModeDefault, main->GetMode());
}

} // namespace
