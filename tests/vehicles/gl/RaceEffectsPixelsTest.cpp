// The race effects drawn on OpenGL: the gate flash's two columns stand at
// the posts, 10.5 either side of the gate, through its vertex program and
// through fixed function alike; tyre tracks and dirt show on the ground;
// each fades with its material whatever texture stage the last draw left;
// and the low-resolution view draws none of them.
#include "platform/gl/GlScenePixels.h"
#include "scene/meshes/ModelsFolder.h"

#include "scene/objects/GameObject.h"
#include "support/FlatGroundDevice.h"
#include "vehicles/DirtEffect.h"
#include "vehicles/GateEffect.h"
#include "vehicles/TireTrack.h"
#include "view/Camera.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using gltest::GlDevice;

namespace {

constexpr UINT kWidth = 256;
constexpr UINT kHeight = 192;
constexpr D3DCOLOR kSky = 0xFF203040;
constexpr float kGround = 50;

using gltest::Brightness;

class RaceEffectsPixelsTest : public testing::Test {
protected:
    void SetUp() override { Start(0x200); }
    void TearDown() override { Stop(); }

    void Start(DWORD shaderVersion)
    {
        testsupport::OpenDeviceOverFlatGround(&m_device, kWidth, kHeight, shaderVersion, kGround,
                                              m_models.Models().parent_path());
        ASSERT_FALSE(HasFatalFailure());
        IDirect3DDevice9* device = m_device->Get();
        ASSERT_EQ(S_OK, CGateEffect::RestoreStaticDeviceObjects(device));
        ASSERT_EQ(S_OK, CTireTrack::RestoreStaticDeviceObjects(device));
        CDirtEffect::RestoreStaticDeviceObjects(device);
        testsupport::LightEffectsOverGround(device);
    }
    void Stop()
    {
        CGameObject::DeleteAll();
        CGateEffect::InvalidateStaticDeviceObjects();
        CTireTrack::InvalidateStaticDeviceObjects();
        CDirtEffect::InvalidateStaticDeviceObjects();
        testsupport::CloseDeviceOverFlatGround(&m_device);
    }

    CCamera* Look(const D3DXVECTOR3& eye, const D3DXVECTOR3& at, const D3DXVECTOR3& up)
    {
        CCamera* camera = gltest::AimMainCamera(eye, at, up);
        m_viewProj = gltest::ViewProjection(*camera);
        return camera;
    }

    std::vector<D3DCOLOR> Draw() { return gltest::DrawAllObjects(*m_device, kSky); }

    D3DCOLOR At(const std::vector<D3DCOLOR>& pixels, const D3DXVECTOR3& p) const
    {
        return gltest::PixelAt(pixels, gltest::Project(m_viewProj, p, kWidth, kHeight), kWidth);
    }

    // A gate at (100, 100) on the ground, facing +x: posts at y 89.5, 110.5.
    static CGateEffect* Flash()
    {
        D3DXMATRIX gate;
        D3DXMatrixTranslation(&gate, 100, 100, kGround);
        return new CGateEffect(&gate, 1, 25, 40);
    }

    // Seen from 40 units before the gate, level with the columns' middle.
    void LookThroughTheGate() { Look({60, 100, kGround + 10}, {100, 100, kGround + 10}, {0, 0, 1}); }

    // How far the picture with the effect differs from the one without it,
    // summed over every pixel.
    static long Contrast(const std::vector<D3DCOLOR>& with, const std::vector<D3DCOLOR>& without)
    {
        long sum = 0;
        for (size_t i = 0; i < with.size(); ++i)
            sum += std::abs(Brightness(with[i]) - Brightness(without[i]));
        return sum;
    }

    scenetest::ModelsFolder m_models;
    std::unique_ptr<GlDevice> m_device;
    D3DXMATRIX m_viewProj;
};

TEST_F(RaceEffectsPixelsTest, theFlashShowsTwoColumnsAtThePostsByProgramAndByFixedFunction)
{
    for (DWORD version : {DWORD(0x200), DWORD(0)}) {
        if (version == 0) {
            Stop();
            Start(0);
        }
        EXPECT_EQ(version != 0, CGateEffect::IsVertexShaderUsable()) << std::hex << version;
        Flash();
        LookThroughTheGate();
        const std::vector<D3DCOLOR> pixels = Draw();
        const int sky = Brightness(kSky);
        for (float y : {100 - CGateEffect::kPostOffset, 100 + CGateEffect::kPostOffset})
            EXPECT_GT(Brightness(At(pixels, {100, y, kGround + 10})), sky + 150)
                << "column at " << y << ", shader version " << std::hex << version;
        EXPECT_EQ(kSky & 0xFFFFFF, At(pixels, {100, 100, kGround + 10}) & 0xFFFFFF) << "open between the posts";
        EXPECT_EQ(kSky & 0xFFFFFF, At(pixels, {100, 100 - 14, kGround + 10}) & 0xFFFFFF) << "nothing outside";
    }
}

// Each effect fades through its material's alpha. The sky and the terrain
// leave texture stage 0 taking the alpha from the texture alone (the device's
// own default too): an effect that trusted the stage would stay at full
// strength to the end, as the gate flash did, washing out what lay behind
// its widest columns.
TEST_F(RaceEffectsPixelsTest, eachEffectFadesWithItsMaterialWhateverStageTheLastDrawLeft)
{
    struct Case {
        const char* name;
        std::function<CGameObject*()> make;
        D3DXVECTOR3 eye, at;
    };
    const Case cases[] = {
        {"gate flash", [] { return Flash(); }, {60, 100, kGround + 10}, {100, 100, kGround + 10}},
        {"tyre track",
         [] {
             D3DXMATRIX mark;
             D3DXMatrixScaling(&mark, 4, 4, 1);
             mark._41 = 80, mark._42 = 100, mark._43 = kGround;
             return new CTireTrack(&mark, 4);
         },
         {60, 100, kGround + 12}, {85, 100, kGround}},
        {"dirt spray",
         [] {
             D3DXMATRIX wheel;
             D3DXMatrixTranslation(&wheel, 85, 100, kGround);
             const D3DXVECTOR3 still(0, 0, 0);
             return new CDirtEffect(&wheel, &still, 0.99f);
         },
         {82, 100, kGround + 3}, {85, 100, kGround}},
    };
    IDirect3DDevice9* device = m_device->Get();
    for (const Case& c : cases) {
        Look(c.eye, c.at, {0, 0, 1});
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        const std::vector<D3DCOLOR> without = Draw();
        CGameObject* effect = c.make();
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        const long full = Contrast(Draw(), without);
        D3DMATERIAL9* m = effect->GetMaterial();
        for (D3DCOLORVALUE* colour : {&m->Diffuse, &m->Ambient, &m->Emissive})
            colour->a *= 0.1f;
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        const long faded = Contrast(Draw(), without);
        EXPECT_GT(full, 0) << c.name << " shows";
        EXPECT_LT(faded * 4, full) << c.name << " at a tenth of its alpha: " << faded << " of " << full;
        delete effect;
    }
}

TEST_F(RaceEffectsPixelsTest, theLowResolutionViewDrawsNoFlashTrackOrDirtButTheyStillAge)
{
    CCamera* camera = Look({60, 100, kGround + 12}, {85, 100, kGround}, {0, 0, 1});
    camera->SetViewMode(CCamera::kViewModeLowResolution);
    const std::vector<D3DCOLOR> empty = Draw();

    Flash();
    D3DXMATRIX mark;
    D3DXMatrixScaling(&mark, 4, 4, 1);
    mark._41 = 80, mark._42 = 100, mark._43 = kGround;
    new CTireTrack(&mark, 4);
    D3DXMATRIX wheel;
    D3DXMatrixTranslation(&wheel, 85, 100, kGround);
    const D3DXVECTOR3 still(0, 0, 0);
    auto* dirt = new CDirtEffect(&wheel, &still, 0.99f);
    *dirt->GetVelocity() = D3DXVECTOR3(0, 0, 0);
    EXPECT_TRUE(Draw() == empty) << "nothing of them in mode 1";

    camera->SetViewMode(0);
    const std::vector<D3DCOLOR> shown = Draw();
    const D3DXVECTOR3 trackPoint(80, 100, kGround + 0.1f);
    const D3DXVECTOR3 postPoint(100, 100 + CGateEffect::kPostOffset, kGround + 5);
    EXPECT_NE(At(shown, trackPoint) & 0xFFFFFF, kSky & 0xFFFFFF) << "the track shows outside mode 1";
    EXPECT_NE(At(shown, postPoint) & 0xFFFFFF, kSky & 0xFFFFFF) << "the flash shows outside mode 1";

    camera->SetViewMode(CCamera::kViewModeLowResolution);
    const int flashes = CGateEffect::GetCount(), tracks = CTireTrack::GetCount();
    float time = 0;
    for (int n = 0; n < 60; ++n) {
        time += 0.04f;
        CGameObject::FrameMoveAll(time, 0.04f, 1);
        Draw();
    }
    EXPECT_EQ(flashes - 1, CGateEffect::GetCount()) << "the flash aged out unseen";
    EXPECT_EQ(tracks - 1, CTireTrack::GetCount()) << "and so did the track";
}

} // namespace
