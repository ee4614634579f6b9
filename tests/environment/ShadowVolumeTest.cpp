// Shadow volumes on the null device: the silhouette extrusion, when a volume
// is drawn at all, rebuilding only on change and after a device reset.
#include "environment/ShadowVolume.h"

#include "ShadowCaster.h"
#include "environment/Light.h"
#include "environment/Lighting.h"
#include "mission/Waypoint.h"
#include "platform/NullDevice.h"
#include "platform/win/MessageBox.h"
#include "view/Camera.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::gfx::RecordedDraw;
using shadowtest::CCaster;

constexpr float kHalfCircle = 3.14159265f;

// Each test gets its own null device and camera. MakeBoxVolume supplies a caster with its volume,
// VolumeDraws runs one shadow pass and counts its volume draws, and DarkeningDraws then reads the
// same recording.
class ShadowVolumeTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::MessageBoxService::SetScripted(true);
        m_device = std::make_unique<nulltest::NullDevice>();
        CGameObject::RestoreAllDeviceObjects(m_device->Get());
        // The sun's matrix is global, so it is copied here and put back in TearDown for the tests
        // that follow.
        m_savedSun = *GetLightDirectionMatrix();
        m_camera = new CCamera;
        Look(D3DXVECTOR3(0, -30, 20), D3DXVECTOR3(0, 0, 0));
    }
    void TearDown() override
    {
        SetLightDirectionMatrix(&m_savedSun);
        CLight::DeleteAll();
        CCamera::DeleteAll();
        // Must come before the device is dropped: the casters' destructors release buffers that
        // were created on it.
        CGameObject::DeleteAll();
        CShadowVolume::InvalidateStaticDeviceObjects();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        // The setting is static, so it is put back here even if a test ends before doing so
        // itself.
        CWaypoint::SetHideWaypoints(false);
        m_device.reset();
        platform::MessageBoxService::SetScripted(false);
    }
    void Look(const D3DXVECTOR3& eye, const D3DXVECTOR3& at)
    {
        // The view direction may not run parallel to this vector, or the look-at matrix has no
        // defined sideways axis.
        const D3DXVECTOR3 up(0, 0, 1);
        D3DXMATRIX view, world;
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        // The look-at matrix leads from the world to the camera, while the camera object takes its
        // own place in the world, hence the inverse.
        D3DXMatrixInverse(&world, nullptr, &view);
        m_camera->SetMatrix(&world);
        m_camera->UpdateProjectionMatrix();
        m_camera->MakeCurrent();
    }
    // The sun shining along dir (where its light travels).
    static void SetSun(D3DXVECTOR3 dir)
    {
        D3DXVec3Normalize(&dir, &dir);
        // Starts from the current matrix, so that only the third row, the direction, changes.
        D3DXMATRIX m = *GetLightDirectionMatrix();
        m._31 = dir.x, m._32 = dir.y, m._33 = dir.z;
        SetLightDirectionMatrix(&m);
    }
    CShadowVolume* MakeBoxVolume(OBJECTTYPE type = OBJTYPE_NONE, int mask = CShadowVolume::kMaskOwnGeometry)
    {
        std::vector<D3DXVECTOR3> v;
        std::vector<WORD> i;
        shadowtest::MakeBox(D3DXVECTOR3(-1, -1, 0), D3DXVECTOR3(1, 1, 2), &v, &i);
        m_caster = new CCaster(m_device->Get(), v, i, type);
        // The volume gets the address of the caster's own matrix, so a test can move the caster by
        // writing to that matrix. The tests do not delete the volume, as it goes with its caster.
        return new CShadowVolume(m_caster->GetWorldMatrix(), m_caster->VertexCount(), m_caster->FaceCount(), m_caster,
                                 2, mask);
    }
    // Stencil-counting draws of one shadow pass.
    int VolumeDraws()
    {
        // Without this the draws of earlier passes would be added to the count.
        m_device->Recorder().ClearRecords();
        CShadowVolume::RenderAll(m_device->Get());
        int n = 0;
        // Volumes are told from other draws by their position-only vertex format; each match adds
        // 1.
        for (const RecordedDraw& d : m_device->Recorder().Draws())
            n += d.fvf == D3DFVF_XYZ;
        return n;
    }
    int DarkeningDraws()
    {
        // Clears nothing, so it reports on the pass that VolumeDraws recorded last and has to be
        // called after it.
        int n = 0;
        for (const RecordedDraw& d : m_device->Recorder().Draws())
            n += d.type == D3DPT_TRIANGLEFAN;
        return n;
    }
    CLight* MakeLamp(DWORD flags, float z = 10, int type = CLight::kKindPoint)
    {
        D3DXMATRIX down;
        // Half a turn about x reverses the third axis, so the lamp points straight down.
        D3DXMatrixRotationX(&down, kHalfCircle);
        down._41 = 0.5f, down._42 = 0.5f, down._43 = z;
        return new CLight(&down, type, 0xFFFFFF, 30, kHalfCircle / 2, flags, CLight::kFalloffSquared);
    }

    std::unique_ptr<nulltest::NullDevice> m_device;
    CCamera* m_camera = nullptr;
    // The caster made last by MakeBoxVolume. It is deleted through the object list or by a test,
    // not by the fixture's destructor.
    CCaster* m_caster = nullptr;
    D3DXMATRIX m_savedSun;
};

TEST_F(ShadowVolumeTest, aBoxLitAtASlantKeepsTheSixEdgesOfItsOutline)
{
    CShadowVolume* volume = MakeBoxVolume();
    ASSERT_TRUE(volume->IsReady());
    // No component is zero, so no face of the box is edge-on: three faces are lit and three turned
    // away.
    SetSun(D3DXVECTOR3(-1, -2, -3));
    EXPECT_EQ(4, VolumeDraws()) << "sides and caps, counted up and down";
    // Six silhouette edges of two triangles; three faces turned from the
    // light give two triangles each at both ends.
    EXPECT_EQ(6 * 6, volume->GetSideVertexCount());
    // Equal to the side count only by coincidence. The sides are 6 edges of 2 triangles, the caps
    // 3 faces of 2 triangles at 2 ends, and both come to 12 triangles or 36 vertices.
    EXPECT_EQ(6 * 6, volume->GetCapVertexCount());
}

TEST_F(ShadowVolumeTest, aCasterWhoseFacesAllTurnTowardsTheLightWritesNothing)
{
    // One triangle, wound so that its front faces the sun above it.
    const std::vector<D3DXVECTOR3> v = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
    // The edges 1, 0, 0 and 0, 1, 0 give a normal pointing straight up, against the falling light.
    auto* caster = new CCaster(m_device->Get(), v, {0, 1, 2});
    auto* volume = new CShadowVolume(caster->GetWorldMatrix(), 3, 1, caster, 1, CShadowVolume::kMaskOwnGeometry);
    SetSun(D3DXVECTOR3(0.1f, 0.2f, -1));
    // Called for its effect: the vertex counts are read after a pass has built the volume. With no
    // face turned away there are neither sides nor caps, even though the triangle has open edges.
    VolumeDraws();
    EXPECT_EQ(0, volume->GetSideVertexCount());
    EXPECT_EQ(0, volume->GetCapVertexCount());
}

TEST_F(ShadowVolumeTest, nothingIsCastInTheSensorViewsNorBySunOrLightBelowTheGround)
{
    MakeBoxVolume();
    SetSun(D3DXVECTOR3(-1, -2, -3));
    for (int mode : {CCamera::kViewModeNightVision, CCamera::kViewModeInfrared}) {
        m_camera->SetViewMode(mode);
        EXPECT_EQ(0, VolumeDraws()) << "view mode " << mode;
        // The darkening has to be left out along with the volumes.
        EXPECT_EQ(0, DarkeningDraws());
    }
    m_camera->SetViewMode(0);
    // A sun shining upwards puts its light point below height 0.
    SetSun(D3DXVECTOR3(0, 0, 1));
    EXPECT_EQ(0, VolumeDraws());
    SetSun(D3DXVECTOR3(0, 0.2f, -1));
    EXPECT_EQ(4, VolumeDraws());
}

TEST_F(ShadowVolumeTest, aPlacedLightCastsOnlyWithItsShadowFlagAndAboveGround)
{
    MakeBoxVolume();
    SetSun(D3DXVECTOR3(0, 0, 1)); // no sun shadows
    // Masking the flag out keeps it off whichever bit it occupies.
    CLight* lamp = MakeLamp(0xFF & ~CLight::kFlagShadows);
    EXPECT_EQ(0, VolumeDraws());
    lamp->SetFlags(0x1FF);
    EXPECT_EQ(4, VolumeDraws());
    // The sun casts no volume here, yet its darkening is drawn all the same, so the lamp's is the
    // second.
    EXPECT_EQ(2, DarkeningDraws()) << "the sun's, then the lamp's";
    // Stencil cleared for the light, then its volume marked first.
    ASSERT_FALSE(m_device->Recorder().Clears().empty());
    // Equality, not a bit test: colour and depth must survive the clear for each light.
    EXPECT_EQ(DWORD(D3DCLEAR_STENCIL), m_device->Recorder().Clears().back().flags);
    // Removed so that the lamp below ground is the only one left to cast.
    delete lamp;
    MakeLamp(0x1FF, -1);
    EXPECT_EQ(0, VolumeDraws()) << "a light below height 0";
}

TEST_F(ShadowVolumeTest, aLightCastsOnlyInTheViewItLights)
{
    // The volume is given the low-resolution bit as well, so that the lamp's own setting decides
    // the outcome.
    MakeBoxVolume(OBJTYPE_NONE, CShadowVolume::kMaskOwnGeometry | CShadowVolume::kMaskLowResolution);
    SetSun(D3DXVECTOR3(0, 0, 1));
    CLight* lamp = MakeLamp(0x1FF);
    lamp->SetViewModeOneOnly(true);
    EXPECT_EQ(0, VolumeDraws());
    m_camera->SetViewMode(CCamera::kViewModeLowResolution);
    EXPECT_EQ(4, VolumeDraws());
    // The setting works both ways: with it on, the lamp casts in the low-resolution view and not
    // in the normal one; with it off, the low-resolution view gets nothing.
    lamp->SetViewModeOneOnly(false);
    EXPECT_EQ(0, VolumeDraws());
}

TEST_F(ShadowVolumeTest, hiddenWaypointsCastNoShadow)
{
    CShadowVolume* volume = MakeBoxVolume(OBJTYPE_WAYPOINT);
    SetSun(D3DXVECTOR3(-1, -2, -3));
    CGameObject::SetGameMode(0);
    volume->FrameMove();
    EXPECT_EQ(4, VolumeDraws());
    CWaypoint::SetHideWaypoints(true);
    // A FrameMove follows every change of the setting before the volume is checked or drawn.
    volume->FrameMove();
    EXPECT_EQ(0, volume->IsCasting());
    EXPECT_EQ(0, VolumeDraws());
    CWaypoint::SetHideWaypoints(false);
    volume->FrameMove();
    EXPECT_EQ(4, VolumeDraws());
}

TEST_F(ShadowVolumeTest, aStillSceneBuildsEachVolumeOnceAndAMoveRebuildsIt)
{
    CShadowVolume* volume = MakeBoxVolume();
    SetSun(D3DXVECTOR3(-1, -2, -3));
    for (int frame = 0; frame < 3; ++frame) {
        volume->FrameMove();
        VolumeDraws();
    }
    EXPECT_EQ(1, volume->GetBuildCount());
    // Written straight into the matrix without telling the volume, which has to notice the move by
    // itself.
    m_caster->GetWorldMatrix()->_41 = 3;
    volume->FrameMove();
    VolumeDraws();
    EXPECT_EQ(2, volume->GetBuildCount());
    // No FrameMove follows this change, so the rebuild has to come from the render pass.
    SetSun(D3DXVECTOR3(-1, -2, -2));
    VolumeDraws();
    EXPECT_EQ(3, volume->GetBuildCount());
}

TEST_F(ShadowVolumeTest, aDeviceResetReleasesAndRestoresTheVolumes)
{
    CShadowVolume* volume = MakeBoxVolume();
    SetSun(D3DXVECTOR3(-1, -2, -3));
    EXPECT_EQ(4, VolumeDraws());
    CGameObject::InvalidateAllDeviceObjects();
    CShadowVolume::InvalidateStaticDeviceObjects();
    EXPECT_FALSE(volume->IsReady());
    // Rendering between the release and the restore must pass over the volume rather than draw
    // without buffers.
    EXPECT_EQ(0, VolumeDraws());
    CGameObject::RestoreAllDeviceObjects(m_device->Get());
    EXPECT_TRUE(volume->IsReady());
    EXPECT_EQ(4, VolumeDraws());
    // The same 36 as before the reset, so the geometry was built anew in full.
    EXPECT_EQ(36, volume->GetSideVertexCount());
}

TEST_F(ShadowVolumeTest, aVolumeGoesWithItsCasterAndACasterWithoutGeometryGivesNone)
{
    CShadowVolume* volume = MakeBoxVolume();
    EXPECT_EQ(1, CShadowVolume::GetCount());
    delete m_caster;
    EXPECT_EQ(0, CShadowVolume::GetCount());
    // The volume is already deleted here; its address serves only for the lookup and must not be
    // dereferenced.
    EXPECT_FALSE(CGameObject::IsAlive(volume));

    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // The counts describe a valid box, so it is the null caster alone that keeps the volume from
    // becoming ready.
    auto* none = new CShadowVolume(&identity, 8, 12, nullptr, 1, CShadowVolume::kMaskOwnGeometry);
    EXPECT_FALSE(none->IsReady());
    EXPECT_EQ(0, VolumeDraws());
}

TEST_F(ShadowVolumeTest, aCasterClaimingMoreThanItsBuffersHoldCastsWhatTheyHold)
{
    std::vector<D3DXVECTOR3> v;
    std::vector<WORD> i;
    shadowtest::MakeBox(D3DXVECTOR3(-1, -1, 0), D3DXVECTOR3(1, 1, 2), &v, &i);
    auto* caster = new CCaster(m_device->Get(), v, i);
    // Claims 800 vertices and 1200 faces where the buffers hold 8 and 12. The side count of 36
    // below is the one an honest claim gives.
    auto* volume = new CShadowVolume(caster->GetWorldMatrix(), 800, 1200, caster, 2, CShadowVolume::kMaskOwnGeometry);
    ASSERT_TRUE(volume->IsReady());
    SetSun(D3DXVECTOR3(-1, -2, -3));
    VolumeDraws();
    EXPECT_EQ(36, volume->GetSideVertexCount());
}

} // namespace
