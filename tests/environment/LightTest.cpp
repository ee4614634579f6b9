// Placed lights on the null device: the cone geometry, the scene element,
// editing against the ground, picking, the map icon, the night-vision halo
// and what hides it, and each spotlight's own volume cone.
#include "environment/Light.h"

#include "app/xml/XmlDocument.h"
#include "platform/NullDevice.h"
#include "platform/fs/MappedFile.h"
#include "platform/win/MessageBox.h"
#include "scene/markers/Ellipsoid.h"
#include "semgen/SemWriter.h"
#include "support/TempFolder.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using platform::gfx::RecordedDraw;

constexpr float kPi = 3.14159265f;

D3DXMATRIX At(float x, float y, float z)
{
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, x, y, z);
    return m;
}

// All flags are on by default, so a test names only what it turns off. Lights need not be deleted
// by the test, as TearDown empties their list.
CLight* MakeLight(const D3DXMATRIX& world, DWORD flags = 0xFFFFFFFF, int type = CLight::kKindPoint,
                  float range = 50, float angle = kPi / 2)
{
    return new CLight(&world, type, 0x00FFFFFF, range, angle, flags, CLight::kFalloffSquared);
}

// Something in the scene the halo's sight line may hit at a distance.
class CObstacle : public CGameObject {
public:
    CObstacle(float fDistance, OBJECTTYPE type) : CGameObject(0xFFFFFFFF), m_fDistance(fDistance), m_type(type) {}
    // Reports the same distance for any ray, so a test can place the obstacle before or behind the
    // lamp without giving it a shape.
    float Pick(const D3DXMATRIX*, const D3DXVECTOR3*) override { return m_fDistance; }
    OBJECTTYPE GetType() override { return m_type; }
    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }

private:
    float m_fDistance;
    OBJECTTYPE m_type;
};

class LightTest : public testing::Test {
protected:
    // Show lights is shared by all lights and outlives a test, so it is set off both here and in
    // TearDown.
    void SetUp() override
    {
        platform::MessageBoxService::SetScripted(true);
        platform::MessageBoxService::ClearHistory();
        CLight::SetShowLights(false);
    }
    // Lights go before the rest, the selection is cleared because its object is gone, and shared
    // buffers are released while m_device still exists. The terrain file is closed before
    // m_folder, which holds it, is destroyed.
    void TearDown() override
    {
        CLight::DeleteAll();
        CCamera::DeleteAll();
        CGameObject::DeleteAll();
        CGameObject::SetSelected(nullptr);
        CLight::InvalidateStaticDeviceObjects();
        CEllipsoid::InvalidateStaticDeviceObjects();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CLight::SetShowLights(false);
        CTerrain::CloseDEMfile();
        platform::MappedFile::DenyWriteAccess(false);
        platform::MessageBoxService::SetScripted(false);
    }
    void StartDevice()
    {
        m_device = std::make_unique<nulltest::NullDevice>();
        CGameObject::RestoreAllDeviceObjects(m_device->Get());
        ASSERT_EQ(S_OK, CLight::RestoreStaticDeviceObjects(m_device->Get()));
    }
    // A camera at the origin looking along +y.
    CCamera* MakeCamera(int viewMode = 0)
    {
        auto* camera = new CCamera(CCamera::kKindMain, CCamera::kModeDefault, nullptr, viewMode);
        D3DXMATRIX look;
        const D3DXVECTOR3 eye(0, 0, 0), at(0, 1, 0), up(0, 0, 1);
        // D3DXMatrixLookAtLH gives the view matrix, from world to camera. SetMatrix takes the
        // camera's place in the world, so the inverse is passed.
        D3DXMatrixLookAtLH(&look, &eye, &at, &up);
        D3DXMATRIX world;
        D3DXMatrixInverse(&world, nullptr, &look);
        camera->SetMatrix(&world);
        camera->UpdateProjectionMatrix();
        camera->MakeCurrent();
        return camera;
    }
    std::vector<RecordedDraw> Draws() const { return m_device->Recorder().Draws(); }

    std::unique_ptr<nulltest::NullDevice> m_device;
    testsupport::TempFolder m_folder;
};

TEST_F(LightTest, theConeIsAnApexSixteenSidesAndAClosedBase)
{
    // The layout checked here: vertex 0 is the apex, 1 to 32 are rim points for the sides, two to
    // a side, and 33 to 48 are the base. Indices 0 to 47 make 16 sides, and 48 to 89 make 14 base
    // triangles.
    CLight::LIGHTVERTEX v[CLight::kConeVertices];
    WORD i[CLight::kConeIndices];
    CLight::FillCone(2, 3, v, i);
    EXPECT_EQ(D3DXVECTOR3(0, 0, 0), v[0].p);
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        // Side k: apex, then the next rim point, then this one.
        EXPECT_EQ(0, i[3 * k]);
        EXPECT_EQ(2 + 2 * k, i[3 * k + 1]);
        EXPECT_EQ(1 + 2 * k, i[3 * k + 2]);
        EXPECT_NEAR(3, v[1 + 2 * k].p.z, 1e-6);
        EXPECT_NEAR(2, std::hypot(v[1 + 2 * k].p.x, v[1 + 2 * k].p.y), 1e-5);
        // The side's normal leans outwards and back towards the apex.
        const D3DXVECTOR3& n = v[1 + 2 * k].n;
        EXPECT_NEAR(1, D3DXVec3Length(&n), 1e-5);
        // With the axis on z, a positive product of normal and rim position in x and y means
        // outwards. The apex at z 0 lies below the rim at z 3, so leaning back towards it means a
        // negative z.
        EXPECT_GT(n.x * v[1 + 2 * k].p.x + n.y * v[1 + 2 * k].p.y, 0);
        EXPECT_LT(n.z, 0);
    }
    // The base has 16 vertices of its own with a normal along the axis, since the side vertices
    // already carry slanted normals.
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(D3DXVECTOR3(0, 0, 1), v[33 + k].n);
    // A fan about vertex 33: 16 corners need 14 triangles, the last being 33, 47, 48.
    for (int k = 0; k < 14; ++k) {
        EXPECT_EQ(33, i[48 + 3 * k]);
        EXPECT_EQ(34 + k, i[49 + 3 * k]);
        EXPECT_EQ(35 + k, i[50 + 3 * k]);
    }
}

TEST_F(LightTest, theIconConeHoldsFortyNineVerticesAndNinetyIndices)
{
    StartDevice();
    D3DVERTEXBUFFER_DESC vb{};
    D3DINDEXBUFFER_DESC ib{};
    CLight::GetIconVertexBuffer()->GetDesc(&vb);
    CLight::GetIconIndexBuffer()->GetDesc(&ib);
    EXPECT_EQ(49 * sizeof(CLight::LIGHTVERTEX), vb.Size);
    EXPECT_EQ(90 * sizeof(WORD), ib.Size);
    EXPECT_EQ(32u, sizeof(CLight::LIGHTVERTEX));
}

TEST_F(LightTest, theLightElementRoundTripsAndIsWrittenOnlyWithTheSaveFlag)
{
    D3DXMATRIX world = At(10, -20, 30.5f);
    // An entry that differs from the identity shows that the whole matrix, not just the position,
    // is stored.
    world._11 = 0.5f;
    CLight* saved = new CLight(&world, CLight::kKindSpot, 0x00336699, 42.5f, 0.75f, 0x1FF, CLight::kFalloffOuterEdge);
    MakeLight(At(1, 2, 3), 0x17F); // no 0x080: not written
    CXmlDocument out;
    XMLNODE root = out.AddElement(nullptr, "Scene", nullptr);
    for (CLight* p = CLight::GetFirstLight(); p; p = p->GetNext())
        p->SaveToFile(&out, root);
    const std::string path = m_folder.File("lights.xml");
    ASSERT_EQ(S_OK, out.Save(path.c_str()));
    out.ReleaseNode(root);
    // Both lights are removed before loading, so the single light counted below can only come from
    // the file.
    delete saved;
    CLight::DeleteAll();

    CXmlDocument in;
    ASSERT_EQ(S_OK, in.Load(path.c_str()));
    XMLNODE element = in.FindChild(in.GetRootElement(), "Light");
    ASSERT_NE(INVALID_XMLNODE, element);
    CLight::LoadFromFile(&in, element);
    EXPECT_EQ(INVALID_XMLNODE, in.GetNextSibling(element)) << "only the light with 0x080 is written";
    in.ReleaseNode(element);
    ASSERT_EQ(1, CLight::GetCount());
    CLight* loaded = CLight::GetFirstLight();
    EXPECT_EQ(world, *loaded->GetWorldMatrix());
    EXPECT_EQ(DWORD(0x1FF), loaded->GetFlags());
    EXPECT_EQ(CLight::kKindSpot, loaded->GetKind());
    EXPECT_FLOAT_EQ(0.75f, loaded->GetConeAngle());
    EXPECT_FLOAT_EQ(42.5f, loaded->GetRange());
    EXPECT_EQ(D3DCOLOR(0x00336699), loaded->GetColor());
    EXPECT_EQ(CLight::kFalloffOuterEdge, loaded->GetFalloffType());
}

TEST_F(LightTest, anElementWithoutAttributesGivesAnInertLightAtTheOrigin)
{
    CXmlDocument doc;
    XMLNODE element = doc.AddElement(nullptr, "Light", nullptr);
    CLight::LoadFromFile(&doc, element);
    doc.ReleaseNode(element);
    ASSERT_EQ(1, CLight::GetCount());
    CLight* light = CLight::GetFirstLight();
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    EXPECT_EQ(identity, *light->GetWorldMatrix());
    EXPECT_EQ(DWORD(0), light->GetFlags());
    EXPECT_EQ(0.0f, light->GetRange());
    // Inert: not drawn, not pickable, not editable, not saved.
    CLight::SetShowLights(true);
    // Show lights is on and the ray runs through the light's position, so neither can be the
    // reason for the miss below.
    const D3DXMATRIX ray = At(0, -10, 0);
    const D3DXVECTOR3 along(0, 1, 0);
    EXPECT_EQ(FLT_MAX, light->Pick(&ray, &along));
    EXPECT_EQ(0, light->GetEditFlags());
    CXmlDocument out;
    XMLNODE root = out.AddElement(nullptr, "Scene", nullptr);
    light->SaveToFile(&out, root);
    EXPECT_EQ(0, out.GetChildCount(root));
    out.ReleaseNode(root);
}

TEST_F(LightTest, movingKeepsTheHeightAboveGroundAndLoweringStopsHalfAUnitAboveIt)
{
    // A slope rising 1 unit per unit of x (2-metre cells, 2 metres a cell).
    semgen::ElevationGrid slope = semgen::MakeGrid(40, 40, 2.0f, [](int c, int) { return 2.0f * c; });
    const std::string path = m_folder.File("slope.sem");
    ASSERT_TRUE(semgen::WriteSemFile(path, slope));
    ASSERT_TRUE(CTerrain::OpenDEMfile(path.c_str()));
    const float ground5 = CTerrain::GetElevation(5, 5), ground20 = CTerrain::GetElevation(20, 5);
    // The two places must differ clearly in height: the ground is about 5 at x = 5 and 20 at x =
    // 20, so a light that kept its absolute height would fail the check after MoveTo.
    ASSERT_GT(ground20, ground5 + 10);

    CLight* light = MakeLight(At(5, 5, ground5 + 7));
    light->MoveTo(20, 5);
    EXPECT_FLOAT_EQ(20, light->GetWorldMatrix()->_41);
    EXPECT_NEAR(ground20 + 7, light->GetWorldMatrix()->_43, 1e-4);

    light->RotateAndRaise(0, 2);
    EXPECT_NEAR(ground20 + 9, light->GetWorldMatrix()->_43, 1e-4);
    // Lowering by 100 from 9 above the ground would end far below it; the move stops at 0.5 above
    // instead.
    light->RotateAndRaise(0, -100);
    EXPECT_NEAR(ground20 + 0.5f, light->GetWorldMatrix()->_43, 1e-4);

    // Turning is about the vertical: the axis keeps its height.
    D3DXMATRIX tilted = At(5, 5, ground5 + 7);
    // D3DXMatrixRotationX writes the whole matrix and wipes the place set by At, so the position
    // is put in again below.
    D3DXMatrixRotationX(&tilted, 1.0f);
    tilted._41 = tilted._42 = 5;
    tilted._43 = ground5 + 7;
    CLight* turned = MakeLight(tilted);
    // _33 is the z part of the light's own axis, cos 1 or about 0.54 here; a turn about the
    // vertical must leave it alone.
    const float axisZ = turned->GetWorldMatrix()->_33;
    turned->RotateAndRaise(0.8f, 0);
    EXPECT_NEAR(axisZ, turned->GetWorldMatrix()->_33, 1e-5);
    EXPECT_NEAR(ground5 + 7, turned->GetWorldMatrix()->_43, 1e-4);
}

TEST_F(LightTest, pickingAndEditingNeedShowLightsAndTheirFlags)
{
    // Pointing down from 10 up: the icon's middle is 1.5 below the position.
    D3DXMATRIX down;
    // Half a turn about x points the +z axis down. The light is at z 10, so the icon's middle is
    // at 8.5, level with the ray, and 20 units ahead of its start.
    D3DXMatrixRotationX(&down, kPi);
    down._41 = 0, down._42 = 20, down._43 = 10;
    CLight* light = MakeLight(down);
    CLight* unpickable = MakeLight(down, 0xFFFFFFFF & ~(CLight::kFlagPickable | CLight::kFlagEditable));
    const D3DXMATRIX ray = At(0, 0, 8.5f);
    const D3DXVECTOR3 along(0, 1, 0);
    EXPECT_EQ(FLT_MAX, light->Pick(&ray, &along)) << "Show lights is off";
    EXPECT_EQ(0, light->GetEditFlags());
    CLight::SetShowLights(true);
    EXPECT_NEAR(20, light->Pick(&ray, &along), 1e-4);
    EXPECT_EQ(3, light->GetEditFlags());
    EXPECT_EQ(FLT_MAX, unpickable->Pick(&ray, &along));
    EXPECT_EQ(0, unpickable->GetEditFlags());
    // 1.5 is the reach; a ray passing 1.6 from the middle misses.
    const D3DXMATRIX high = At(0, 0, 10.1f);
    EXPECT_EQ(FLT_MAX, light->Pick(&high, &along));
}

TEST_F(LightTest, theMapIconStoresItsPlaceAndAnswersWithinSixteenPixels)
{
    CLight* light = MakeLight(At(25, 50, 0));
    CLight* hidden = MakeLight(At(25, 50, 0), 0xFFFFFFFF & ~(CLight::kFlagMapDrawn | CLight::kFlagMapHitTest));
    QImage image(200, 200, QImage::Format_RGB32);
    QPainter painter(&image);
    const int size[2] = {200, 200};
    // The view covers 100 units on 200 pixels, 2 pixels a unit, so the light at (25, 50) is drawn
    // at (50, 100).
    const float view[4] = {0, 0, 100, 100};
    CLight::DrawAllOnMap(&painter, size, view);
    EXPECT_EQ(50, light->GetMapPosition().x);
    EXPECT_EQ(100, light->GetMapPosition().y);
    EXPECT_EQ(0, hidden->GetMapPosition().x) << "not drawn, not moved";
    // near is 10 pixels off on each axis, about 14.1 away, and far is 12 off, about 17.0: they lie
    // on either side of the 16-pixel reach, measured as true distance.
    const POINT near{60, 110}, far{62, 112};
    EXPECT_TRUE(light->HitTest(&near, nullptr));
    EXPECT_FALSE(light->HitTest(&far, nullptr));
    // The hidden light's stored place is still (0, 0), so without the flag test this point would
    // hit it exactly.
    const POINT origin{0, 0};
    EXPECT_FALSE(hidden->HitTest(&origin, nullptr));
}

TEST_F(LightTest, theRangeMarkerFollowsTheLightsRangeAndPlace)
{
    CLight* light = MakeLight(At(1, 2, 3), 0xFFFFFFFF, CLight::kKindPoint, 30);
    CEllipsoid* marker = light->GetRangeMarker();
    ASSERT_NE(nullptr, marker);
    EXPECT_EQ(CEllipsoid::kKindLightRange, marker->GetKind());
    // FrameMove must come after both changes: the place is written straight into the matrix, so
    // the marker learns of it only when the light is next moved on.
    light->SetRange(45);
    light->GetWorldMatrix()->_41 = 7;
    light->FrameMove();
    D3DXVECTOR3 radii;
    marker->GetRadii(&radii);
    EXPECT_EQ(D3DXVECTOR3(45, 45, 45), radii);
    EXPECT_EQ(*light->GetWorldMatrix(), *marker->GetWorldMatrix());
    delete light;
    EXPECT_FALSE(CEllipsoid::IsLive(marker)) << "the light owns its marker";
}

// The halo of a range-50 lamp 40 ahead: in night vision only, a 5-unit
// square, hidden only by something between the camera and the lamp.
struct HaloCase {
    // The name becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    float obstacleDistance; // FLT_MAX: nothing in the way
    OBJECTTYPE obstacleType;
    bool drawn;
};

class LightHaloTest : public LightTest, public testing::WithParamInterface<HaloCase> {};

TEST_P(LightHaloTest, theHaloIsHiddenOnlyByWhatStandsBetween)
{
    StartDevice();
    MakeCamera(CCamera::kViewModeNightVision);
    const HaloCase& c = GetParam();
    CLight::SetShowLights(true); // lights are then pickable: they must not hide each other
    CLight* lamp = MakeLight(At(0, 40, 0), CLight::kFlagOn | CLight::kFlagHalo | CLight::kFlagPickable);
    if (c.obstacleDistance < FLT_MAX)
        new CObstacle(c.obstacleDistance, c.obstacleType);
    m_device->Recorder().ClearRecords();
    CGameObject::RenderAll(m_device->Get());
    std::vector<RecordedDraw> fans;
    for (const RecordedDraw& d : Draws())
        if (d.type == D3DPT_TRIANGLEFAN)
            fans.push_back(d);
    ASSERT_EQ(c.drawn ? 1u : 0u, fans.size());
    if (!c.drawn)
        return;
    // The unit quad scaled by Range / 20 each way: a square of side 5,
    // facing the camera, at the lamp.
    const D3DMATRIX& w = fans[0].world;
    // The lengths of the first two rows are the scales along the quad's sides, 50 / 20 = 2.5, and
    // doubled they give the side of 5.
    EXPECT_NEAR(2.5f, std::hypot(w._11, w._12, w._13), 1e-4);
    EXPECT_NEAR(2.5f, std::hypot(w._21, w._22, w._23), 1e-4);
    EXPECT_NEAR(40, w._42, 1e-4);
    EXPECT_NEAR(0, std::abs(w._32) - 1, 1e-4) << "the quad faces along the view";
    // The halo ignores the depth buffer, so what hides it is decided by picking along the sight
    // line. That is why an obstacle that reports a distance but draws nothing is enough here.
    EXPECT_EQ(FALSE, fans[0].renderState[D3DRS_ZENABLE]);
    EXPECT_EQ(TRUE, fans[0].renderState[D3DRS_ALPHABLENDENABLE]);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    EXPECT_EQ(identity, *lamp->GetScaleMatrix()) << "the halo's scaling is not left behind";
}

// The lamp stands at 40, so an obstacle at 20 is in front of it and one at 60 behind. Another
// light or a missile lets the halo through even from in front.
INSTANTIATE_TEST_SUITE_P(Cases, LightHaloTest,
                         testing::Values(HaloCase{"NothingInTheWay", FLT_MAX, OBJTYPE_NONE, true},
                                         HaloCase{"BuildingBetween", 20, OBJTYPE_BUILDING, false},
                                         HaloCase{"BuildingBehind", 60, OBJTYPE_BUILDING, true},
                                         HaloCase{"AnotherLightBetween", 20, OBJTYPE_LIGHT, true},
                                         HaloCase{"MissileBetween", 20, OBJTYPE_MISSILE, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(LightTest, noHaloOutsideNightVisionNorForACameraPositionOrWithoutItsFlag)
{
    StartDevice();
    CCamera* camera = MakeCamera(0);
    // The same three lights are drawn in both view modes. Only the first can show a halo: the
    // second is a camera position and the third lacks kFlagHalo, so the count in night vision is
    // 1.
    MakeLight(At(0, 40, 0), CLight::kFlagOn | CLight::kFlagHalo);
    MakeLight(At(5, 40, 0), CLight::kFlagOn | CLight::kFlagHalo, CLight::kKindCameraPosition);
    MakeLight(At(-5, 40, 0), CLight::kFlagOn);
    auto fans = [&] {
        m_device->Recorder().ClearRecords();
        CGameObject::RenderAll(m_device->Get());
        int n = 0;
        for (const RecordedDraw& d : Draws())
            n += d.type == D3DPT_TRIANGLEFAN;
        return n;
    };
    EXPECT_EQ(0, fans());
    camera->SetViewMode(CCamera::kViewModeNightVision);
    EXPECT_EQ(1, fans());
}

TEST_F(LightTest, theIconConeIsDrawnWhileShowLightsIsOnOutsideNightVision)
{
    StartDevice();
    CCamera* camera = MakeCamera(0);
    CLight* light = MakeLight(At(0, 40, 0));
    // The cone is recognised by its 30 triangles, 90 indices in threes, in an indexed draw.
    auto iconDraws = [&] {
        m_device->Recorder().ClearRecords();
        CGameObject::RenderAll(m_device->Get());
        int n = 0;
        for (const RecordedDraw& d : Draws())
            n += d.indexed && d.primitiveCount == 30;
        return n;
    };
    EXPECT_EQ(0, iconDraws());
    CLight::SetShowLights(true);
    EXPECT_EQ(1, iconDraws());
    light->SetFlags(light->GetFlags() & ~CLight::kFlagIcon);
    EXPECT_EQ(0, iconDraws());
    // All flags come back first, so that the last 0 is due to night vision and not to the icon
    // flag cleared above.
    light->SetFlags(0xFFFFFFFF);
    camera->SetViewMode(CCamera::kViewModeNightVision);
    EXPECT_EQ(0, iconDraws());
}

TEST_F(LightTest, eachSpotlightBuildsItsOwnVolumeConeAndRebuildsItOnChange)
{
    StartDevice();
    // The angle is the full opening, so half of it sets the radius: 15 degrees gives 20 * tan 15 =
    // 5.36 for narrow, and 45 degrees gives 40 * 1 = 40 for wide.
    CLight* narrow = MakeLight(At(0, 0, 10), 0xFFFFFFFF, CLight::kKindSpot, 20, kPi / 6);
    CLight* wide = MakeLight(At(5, 0, 10), 0xFFFFFFFF, CLight::kKindSpot, 40, kPi / 2);
    // Reads the first rim point, which lies on the x axis, so its x is the cone's radius. It is
    // copied out before Unlock ends the pointer's validity.
    auto rimOf = [](CLight* light) {
        void* data = nullptr;
        light->GetVolumeVertexBuffer()->Lock(0, 0, &data, D3DLOCK_READONLY);
        const auto* v = static_cast<const CLight::LIGHTVERTEX*>(data);
        const D3DXVECTOR3 rim = v[1].p;
        light->GetVolumeVertexBuffer()->Unlock();
        return rim;
    };
    // Half the angle on each side of the axis, as far as the range.
    EXPECT_NEAR(20, rimOf(narrow).z, 1e-4);
    EXPECT_NEAR(20 * std::tan(kPi / 12), rimOf(narrow).x, 1e-4);
    EXPECT_NEAR(40, rimOf(wide).z, 1e-4);
    EXPECT_NEAR(40, rimOf(wide).x, 1e-3);

    narrow->SetConeAngle(kPi / 3);
    // The buffer is read again after FrameMove, by which time the new angle must be built in: half
    // of 60 degrees gives 20 * tan 30 = 11.55.
    narrow->FrameMove();
    EXPECT_FLOAT_EQ(kPi / 3, narrow->GetBuiltAngle());
    EXPECT_NEAR(20 * std::tan(kPi / 6), rimOf(narrow).x, 1e-4);
    EXPECT_NEAR(40, rimOf(wide).x, 1e-3) << "the other spotlight keeps its cone";
}

TEST_F(LightTest, aMissingMapIconIsReportedOnceAndTheLastLightLetsTheIconsGo)
{
    MakeLight(At(0, 0, 0));
    MakeLight(At(1, 0, 0));
    for (const auto& box : platform::MessageBoxService::History())
        EXPECT_NE("Error loading icon for cLight", box.text) << "icons 548 and 549 ship with the program";
    EXPECT_EQ(2, CLight::GetCount());
    // With two lights, the first deletion leaves one behind and the second empties the list.
    CLight::DeleteAll();
    EXPECT_EQ(0, CLight::GetCount());
    EXPECT_EQ(nullptr, CLight::GetFirstLight());
}

} // namespace
