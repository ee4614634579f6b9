// Streets drawn on OpenGL from above: in the normal view the textured strip
// covers the band, and in view mode 1 the pieces show black, yellow where a
// photo-op waits and red where it was red-flagged, with the narrower street's
// crossing left to the wider one; a threat cloud glows magenta from its start
// in view mode 1 only, as translucent as its opacity whatever texture stage the
// last draw left. The pictures are kept, when the test fails, for a
// person to look at.
#include "platform/gl/GlScenePixels.h"

#include "environment/Lighting.h"
#include "mission/PhotoOp.h"
#include "routing/DijkstraNetwork.h"
#include "routing/RoadsideBomb.h"
#include "routing/Street.h"
#include "scene/objects/GameObject.h"
#include "view/Camera.h"
#include "support/ColorChannels.h"
#include "support/KeptPictures.h"

#include <string>
#include <vector>

namespace {

constexpr UINT kStreetSize = 200;
constexpr D3DCOLOR kGround = 0xFF20A020;

using testsupport::Red, testsupport::Green, testsupport::Blue;

class StreetPixelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, m_device.Get());
        CGameObject::RestoreAllDeviceObjects(m_device.Get());
        m_camera = new CCamera;
        // Straight down on (20, 0) from 40 above.
        D3DXMATRIX frame(1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 20, 0, 40, 1);
        m_camera->SetMatrix(&frame);
        m_camera->UpdateProjectionMatrix();
        D3DXMATRIX sun;
        D3DXMatrixIdentity(&sun);
        sun._33 = -1;
        SetLightDirectionMatrix(&sun);
        ApplyDirectionalLight();
        ApplyAmbientLight();
    }
    void TearDown() override
    {
        CGameObject::DeleteAll();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
    }
    std::vector<D3DCOLOR> Draw(const char* name)
    {
        IDirect3DDevice9* d = m_device.Get();
        m_camera->BeginRender();
        d->SetTransform(D3DTS_PROJECTION, m_camera->GetProjectionMatrix());
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kGround, 1.0f, 0);
        d->BeginScene();
        CGameObject::RenderAll(d);
        d->EndScene();
        std::vector<D3DCOLOR> pixels = m_device.Read();
        gltest::WritePng(testsupport::PictureFile(std::string("streets_") + name + ".png"), pixels, kStreetSize,
                         kStreetSize);
        return pixels;
    }
    // A street 6 wide along x from 0 to 40, crossed at x = 10 and x = 30 by
    // streets 4 wide; the long one.
    static CStreet* ThreeStreets()
    {
        const D3DXVECTOR2 a1(0, 0), a2(40, 0), b1(10, -15), b2(10, 15), c1(30, -15), c2(30, 15);
        CStreet* street = new CStreet(&a1, &a2, 6);
        new CStreet(&b1, &b2, 4);
        new CStreet(&c1, &c2, 4);
        CStreet::RebuildAll();
        return street;
    }
    // Spread 5 from the crossing at x = 10: opaque there, clear from 5 on.
    static CDijkstraNetwork* CloudFromTheCrossing(CStreet* street)
    {
        auto* cloud = new CDijkstraNetwork(street, 0, 1.0f);
        cloud->SetTimeOffset(5);
        return cloud;
    }
    D3DCOLOR At(const std::vector<D3DCOLOR>& pixels, float x, float y)
    {
        const D3DXMATRIX viewProj = *m_camera->GetViewMatrix() * *m_camera->GetProjectionMatrix();
        const D3DXVECTOR3 p(x, y, 0.2f);
        D3DXVECTOR3 clip;
        D3DXVec3TransformCoord(&clip, &p, &viewProj);
        const int px = int((clip.x + 1) / 2 * kStreetSize), py = int((1 - clip.y) / 2 * kStreetSize);
        return pixels[size_t(py) * kStreetSize + size_t(px)];
    }

    gltest::GlDevice m_device{kStreetSize, kStreetSize};
    CCamera* m_camera = nullptr;
};

TEST_F(StreetPixelsTest, theNormalViewShowsTheTexturedBand)
{
    const D3DXVECTOR2 start(0, 0), end(40, 0);
    new CStreet(&start, &end, 6, nullptr, 0);
    const std::vector<D3DCOLOR> pixels = Draw("textured");
    EXPECT_FALSE(gltest::ColorNear(At(pixels, 10, 0), kGround));
    EXPECT_FALSE(gltest::ColorNear(At(pixels, 30, 1.5f), kGround));
    EXPECT_TRUE(gltest::ColorNear(At(pixels, 10, 8), kGround));
}

TEST_F(StreetPixelsTest, viewModeOneColoursThePiecesByTheirPhotoOps)
{
    CStreet* street = ThreeStreets();
    ASSERT_EQ(5, street->GetSubMeshCount());
    const D3DXVECTOR2 angles(0, 0);
    street->CreatePhotoOp(2, 32, &angles, 50, 1);
    street->CreatePhotoOp(4, 32, &angles, 50, 1)->ChangeRedFlagCount(true);
    m_camera->SetViewMode(CCamera::kViewModeLowResolution);
    const std::vector<D3DCOLOR> pixels = Draw("threat_colours");
    const D3DCOLOR plain = At(pixels, 4, 0), waiting = At(pixels, 20, 0), flagged = At(pixels, 36, 0);
    EXPECT_LT(Red(plain) + Green(plain) + Blue(plain), 60) << std::hex << plain;
    EXPECT_GT(Red(waiting), 80) << std::hex << waiting;
    EXPECT_GT(Green(waiting), 80) << std::hex << waiting;
    EXPECT_LT(Blue(waiting), Green(waiting) / 2) << std::hex << waiting;
    EXPECT_GT(Red(flagged), 2 * Green(flagged) + 40) << std::hex << flagged;
    // The wider street draws the crossing in its own colour; the narrower
    // street's piece beyond the band shows black.
    EXPECT_LT(Red(At(pixels, 10, 6)) + Green(At(pixels, 10, 6)), 60);
}

} // namespace

namespace {

TEST_F(StreetPixelsTest, aBombShowsAsATranslucentDomeOnlyInViewModeOne)
{
    const D3DXVECTOR2 at(20, 0);
    new CRoadsideBomb(&at, 1, 0);
    std::vector<D3DCOLOR> pixels = Draw("bomb_hidden");
    EXPECT_TRUE(gltest::ColorNear(At(pixels, 20, 0), kGround));
    m_camera->SetViewMode(CCamera::kViewModeLowResolution);
    pixels = Draw("bomb");
    const D3DCOLOR dome = At(pixels, 20, 0);
    // Blended over the ground: redder than the grass, still letting it show.
    EXPECT_GT(Red(dome), Red(kGround) + 60) << std::hex << dome;
    EXPECT_GT(Green(dome), 10) << std::hex << dome;
    EXPECT_TRUE(gltest::ColorNear(At(pixels, 20, 5), kGround));
}

} // namespace

namespace {

TEST_F(StreetPixelsTest, aThreatCloudGlowsMagentaFromItsStartInViewModeOneOnly)
{
    CStreet* street = ThreeStreets();
    CloudFromTheCrossing(street);
    // The glow's magenta (red 128) over the black pieces, at the cloud's
    // opacity of about 0.8.
    const auto magenta = [](D3DCOLOR c) { return Red(c) > 80 && Blue(c) > 50 && Green(c) < Red(c) / 3; };
    for (int mode : {0, 1, 2, 3}) {
        m_camera->SetViewMode(mode);
        const std::vector<D3DCOLOR> pixels = Draw(("cloud_mode" + std::to_string(mode)).c_str());
        const D3DCOLOR start = At(pixels, 10, 0), beyond = At(pixels, 22, 0);
        EXPECT_EQ(mode == 1, magenta(start)) << "view mode " << mode << std::hex << " 0x" << start;
        EXPECT_FALSE(magenta(beyond)) << "view mode " << mode << std::hex << " 0x" << beyond;
    }
}

// The cloud's opacity is its material's alpha. The sky and the terrain leave
// texture stage 0 taking the alpha from the texture alone; the cloud drawn
// after them must look as it does with the stage as the device starts, not
// at the full strength of its texture.
TEST_F(StreetPixelsTest, aThreatCloudIsAsTranslucentAsItsOpacityWhateverStageTheLastDrawLeft)
{
    CStreet* street = ThreeStreets();
    CDijkstraNetwork* cloud = CloudFromTheCrossing(street);
    ASSERT_LT(cloud->GetCloudOpacity(), 0.9f);
    m_camera->SetViewMode(1);
    IDirect3DDevice9* d = m_device.Get();
    const auto drawAfter = [&](DWORD alphaOp, const char* name) {
        m_camera->BeginRender();
        d->SetTransform(D3DTS_PROJECTION, m_camera->GetProjectionMatrix());
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kGround, 1.0f, 0);
        d->BeginScene();
        d->SetTextureStageState(0, D3DTSS_ALPHAOP, alphaOp);
        cloud->RenderTransparent(d);
        d->EndScene();
        const std::vector<D3DCOLOR> pixels = m_device.Read();
        gltest::WritePng(testsupport::PictureFile(std::string("streets_cloud_after_") + name + ".png"), pixels,
                         kStreetSize, kStreetSize);
        return gltest::ContrastWith(pixels, kGround);
    };
    const long asTheDeviceStarts = drawAfter(D3DTOP_MODULATE, "modulate");
    const long afterTheTerrain = drawAfter(D3DTOP_SELECTARG1, "texture_alpha");
    EXPECT_GT(asTheDeviceStarts, 0) << "the cloud shows";
    EXPECT_NEAR(double(afterTheTerrain), double(asTheDeviceStarts), 0.02 * double(asTheDeviceStarts));
}

} // namespace
