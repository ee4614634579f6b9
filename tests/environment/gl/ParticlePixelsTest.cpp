// Particle systems drawn on OpenGL: a single particle lands where its motion
// says at a given age, sprites stop growing at 300 pixels or the device's
// limit, the sensor views colour them, and the fog colour is restored after
// additive particles; particles, shock rings and cloud puffs fade with their
// alpha whatever texture stage the last draw left. Each picture is kept when
// the test fails.
#include "environment/CloudVoxel.h"
#include "environment/ParticleFolder.h"
#include "environment/Shockwave.h"
#include "platform/gl/GlScenePixels.h"

#include "scene/objects/GameObject.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"
#include "support/KeptPictures.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using gltest::GlDevice;
using particletest::OneParticle;
using particletest::ParticleFolder;

constexpr UINT kParticleWidth = 320;
constexpr UINT kParticleHeight = 240;
constexpr D3DCOLOR kParticleSky = 0xFF000000;

using gltest::Channels;
using gltest::Rgb;

class ParticlePixelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder.WritePar("Red.par", OneParticle("2,0,0", 0.5f, 0, 6, true));
        m_folder.WritePar("Big.par", OneParticle("0,0,0", 40, 1));
        m_folder.WritePar("Full.par", OneParticle("0,0,0", 4, 0));
        m_folder.WritePar("Faint.par", Faint(OneParticle("0,0,0", 4, 0)));
        m_device = std::make_unique<GlDevice>(kParticleWidth, kParticleHeight);
        ASSERT_NE(nullptr, m_device->Get());
        CGameObject::SetMainWindow(nullptr);
        // Without a main window the sprites are sized for the back buffer.
        m_backBuffer.Width = kParticleWidth, m_backBuffer.Height = kParticleHeight;
        CGameObject::SetBackBufferDesc(&m_backBuffer);
        CGameObject::RestoreAllDeviceObjects(m_device->Get());
        CParticleSystem::RestoreStaticDeviceObjects(m_device->Get());
        CGameObject::FrameMoveAll(10.0f, 0.0f, 1.0f);
        // From 20 units south, looking north along +y.
        m_camera = gltest::NewCameraLooking(m_device->Get(), {0, -20, 0}, {0, 0, 0}, {0, 0, 1});
        m_viewProj = gltest::ViewProjection(*m_camera);
    }
    void TearDown() override
    {
        CShockwave::InvalidateStaticDeviceObjects();
        CParticleSystem::DeleteAll();
        CCamera::DeleteAll();
        CGameObject::DeleteAll();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CGameObject::SetBackBufferDesc(nullptr);
        m_device.reset();
        platform::gfx::DeviceTestHooks::Reset();
    }
    CParticleSystem* Make(const char* type)
    {
        const D3DXVECTOR3 origin(0, 0, 0), still(0, 0, 0);
        auto* p = new CParticleSystem(&origin, &still, 1.0f, type);
        EXPECT_NE(nullptr, p->GetParticleType());
        return p;
    }
    std::vector<D3DCOLOR> Draw(CParticleSystem* p, float age, const std::string& picture)
    {
        CGameObject::FrameMoveAll(10.0f + age, 0.0f, 1.0f);
        IDirect3DDevice9* device = m_device->Get();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kParticleSky, 1.0f, 0);
        device->BeginScene();
        p->RenderTransparent(device);
        device->EndScene();
        const std::vector<D3DCOLOR> pixels = m_device->Read();
        gltest::WritePng(testsupport::PictureFile("particle_" + picture + ".png"), pixels, kParticleWidth,
                         kParticleHeight);
        return pixels;
    }
    // The particle's attributes with its alpha a tenth.
    static std::string Faint(std::string attributes)
    {
        for (const std::string bound : {"MinAlpha=\"", "MaxAlpha=\""})
            attributes.replace(attributes.find(bound + "1\""), bound.size() + 2, bound + "0.1\"");
        return attributes;
    }
    POINT Pixel(const D3DXVECTOR3& p) const { return gltest::Project(m_viewProj, p, kParticleWidth, kParticleHeight); }
    static Rgb At(const std::vector<D3DCOLOR>& pixels, POINT p) { return Channels(gltest::PixelAt(pixels, p, kParticleWidth)); }
    // The lit pixels' bounding box width along the middle row through p.
    static int LitWidth(const std::vector<D3DCOLOR>& pixels, POINT p)
    {
        int n = 0;
        for (UINT x = 0; x < kParticleWidth; ++x)
            n += Channels(pixels[size_t(p.y) * kParticleWidth + x]).r > 64 ? 1 : 0;
        return n;
    }

    ParticleFolder m_folder;
    std::unique_ptr<GlDevice> m_device;
    CCamera* m_camera = nullptr;
    D3DXMATRIX m_viewProj;
    D3DSURFACE_DESC m_backBuffer{};
};

TEST_F(ParticlePixelsTest, aParticleLandsWhereItsVelocityTakesItAtItsAge)
{
    CParticleSystem* p = Make("Red.par");
    for (float age : {0.5f, 2.0f}) {
        SCOPED_TRACE(age);
        const std::vector<D3DCOLOR> pixels = Draw(p, age, "moving");
        const POINT there = Pixel(D3DXVECTOR3(2 * age, 0, 0));
        const Rgb hit = At(pixels, there);
        EXPECT_GT(hit.r, 150);
        EXPECT_LT(hit.g, 40);
        // Where it was not: the start, once it has moved off it.
        const POINT start = Pixel(D3DXVECTOR3(0, 0, 0));
        if (age > 1) {
            EXPECT_LT(At(pixels, start).r, 40);
        }
    }
}

TEST_F(ParticlePixelsTest, aSpriteStopsAtThreeHundredPixelsOrTheDevicesLimit)
{
    D3DCAPS9 caps{};
    m_device->Get()->GetDeviceCaps(&caps);
    // Size 40 at 20 units away in a 240-pixel view: far above any limit.
    CParticleSystem* p = Make("Big.par");
    const std::vector<D3DCOLOR> pixels = Draw(p, 0.0f, "big");
    const int width = LitWidth(pixels, Pixel(D3DXVECTOR3(0, 0, 0)));
    const int limit = int(std::min(300.0f, caps.MaxPointSize));
    // The view is narrower than the limit, so the sprite may fill it.
    EXPECT_LE(width, std::min(limit, int(kParticleWidth)));
    EXPECT_GE(width, std::min(limit, int(kParticleWidth)) - 4);
}

TEST_F(ParticlePixelsTest, theSensorViewsColourParticlesGreenAndGrey)
{
    CParticleSystem* p = Make("Red.par");
    const struct {
        int viewMode;
        const char* picture;
    } cases[] = {{CCamera::kViewModeNightVision, "green"}, {CCamera::kViewModeInfrared, "grey"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        m_camera->SetViewMode(c.viewMode);
        const std::vector<D3DCOLOR> pixels = Draw(p, 1.0f, c.picture);
        const Rgb v = At(pixels, Pixel(D3DXVECTOR3(2, 0, 0)));
        // Pure red seen as 0.75 of its brightness.
        if (c.viewMode == CCamera::kViewModeNightVision) {
            EXPECT_NEAR(191, v.g, 20);
            EXPECT_LT(v.r, 20);
            EXPECT_LT(v.b, 20);
        } else {
            EXPECT_NEAR(191, v.r, 20);
            EXPECT_NEAR(v.r, v.g, 6);
            EXPECT_NEAR(v.r, v.b, 6);
        }
    }
}

// Particles fade through their vertex colour's alpha, shock rings and cloud
// puffs through their material's. The sky and the terrain leave texture stage
// 0 taking the alpha from the texture alone: an effect that trusted the stage
// would show at full strength until it vanished.
TEST_F(ParticlePixelsTest, eachTranslucentEffectFadesWithItsAlphaWhateverStageTheLastDrawLeft)
{
    IDirect3DDevice9* device = m_device->Get();
    ASSERT_EQ(S_OK, CShockwave::RestoreStaticDeviceObjects(device));
    const D3DXVECTOR3 origin(0, 0, 0);
    const auto fadeMaterial = [](CGameObject* effect, float alpha) {
        D3DMATERIAL9* m = effect->GetMaterial();
        for (D3DCOLORVALUE* colour : {&m->Diffuse, &m->Ambient, &m->Emissive})
            colour->a *= alpha;
        return effect;
    };
    const struct {
        const char* name;
        std::function<CGameObject*(float alpha)> make;
    } cases[] = {
        {"particle", [this](float alpha) { return Make(alpha < 1 ? "Faint.par" : "Full.par"); }},
        {"shock ring",
         [&](float alpha) {
             D3DXMATRIX at;
             D3DXMatrixTranslation(&at, 0, 0, 0);
             return fadeMaterial(new CShockwave(&at), alpha);
         }},
        {"cloud puff", [&](float alpha) { return new CCloudVoxel(nullptr, &origin, 8, alpha); }},
    };
    // From above and to the south, so that the ring lying flat shows too.
    const D3DXMATRIX world = gltest::LookingAt({0, -14, 14}, origin, {0, 0, 1});
    m_camera->SetMatrix(&world);
    m_camera->BeginRender();
    device->SetTransform(D3DTS_VIEW, m_camera->GetViewMatrix());
    // Grey, so that an unlit effect darkening it shows as well as a bright one.
    constexpr D3DCOLOR kGrey = 0xFF808080;
    for (const auto& c : cases) {
        long shown[2] = {0, 0};
        for (int faded = 0; faded < 2; ++faded) {
            CGameObject* effect = c.make(faded ? 0.1f : 1.0f);
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kGrey, 1.0f, 0);
            device->BeginScene();
            device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
            effect->RenderTransparent(device);
            device->EndScene();
            const std::vector<D3DCOLOR> pixels = m_device->Read();
            gltest::WritePng(testsupport::PictureFile(std::string("fade_") + c.name + (faded ? "_faint" : "_full") +
                                                      ".png"),
                             pixels, kParticleWidth, kParticleHeight);
            shown[faded] = gltest::ContrastWith(pixels, kGrey);
            delete effect;
        }
        EXPECT_GT(shown[0], 0) << c.name << " shows";
        EXPECT_LT(shown[1] * 4, shown[0]) << c.name << " at a tenth of its alpha: " << shown[1] << " of " << shown[0];
    }
}

} // namespace
