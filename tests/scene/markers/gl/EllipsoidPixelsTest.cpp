// Ellipsoid markers drawn on OpenGL: a sector tints the ground only inside its
// bearing window, a light's range marks the stencil exactly where the scene
// lies inside it, and shaders loaded from files draw the marker where it
// stands. Each picture is kept as a PNG to look at.
#include "platform/gl/GlScenePixels.h"

#include "app/log/Log.h"
#include "scene/markers/Ellipsoid.h"
#include "scene/objects/GameObject.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"
#include "view/Camera.h"
#include "support/KeptPictures.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using gltest::GlDevice;

namespace {

constexpr UINT kEllipsoidSize = 200;
// Colours are written alpha, red, green, blue from the top byte. Sky, ground and mark differ from
// each other by at least 32 in each of red, green and blue, well beyond the tolerance of 8 used
// below.
constexpr D3DCOLOR kEllipsoidSky = 0xFF404040;
constexpr D3DCOLOR kGround = 0xFF206020;
constexpr D3DCOLOR kMark = 0xFFFF00FF;
constexpr float kPi = 3.14159265f;

// The two vertex stages a marker draws with: our shader, or the fixed
// function after "Default Vertex Shader".
struct EllipsoidWay {
    const char* name;
    bool shader;
};
// The shader has to come first. UseDefaultVertexShader switches the stage for all markers and
// nothing in the loops switches it back; the next test gets the shader again through SetUp.
const EllipsoidWay kEllipsoidWays[] = {{"shader", true}, {"fixed", false}};

// The layout must match D3DFVF_XYZ | D3DFVF_DIFFUSE: three floats, then a 32-bit colour, 16 bytes
// in all, which is also the stride handed to the draw call.
struct GroundVertex {
    float x, y, z;
    D3DCOLOR color;
};

// Gives each test its own OpenGL device, camera and marker resources, and the helpers to draw a
// marker over flat ground and look up the pixel under a world point.
class EllipsoidPixelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_device = std::make_unique<GlDevice>(kEllipsoidSize, kEllipsoidSize);
        ASSERT_NE(nullptr, m_device->Get());
        IDirect3DDevice9* device = m_device->Get();
        CGameObject::RestoreAllDeviceObjects(device);
        testsupport::StartEmptyLog();
        ASSERT_EQ(S_OK, CEllipsoid::RestoreStaticDeviceObjects(device));
        // Straight down from 40 units above the origin, +y up the picture.
        m_camera = gltest::NewCameraLooking(device, {0, 0, 40}, {0, 0, 0}, {0, 1, 0});
        // Taken once and kept: Project goes on using this copy, so a test that moved the camera
        // would have to refresh it before probing pixels.
        m_viewProj = gltest::ViewProjection(*m_camera);
        D3DLIGHT9 sun{};
        sun.Type = D3DLIGHT_DIRECTIONAL;
        sun.Diffuse = {0.8f, 0.8f, 0.8f, 1};
        // The direction is the way the light travels, so the negative z shines down on the side of
        // the markers that the camera sees.
        sun.Direction = D3DXVECTOR3(0.2f, 0.3f, -0.9f);
        device->SetLight(0, &sun);
        device->LightEnable(0, TRUE);
        device->SetRenderState(D3DRS_LIGHTING, TRUE);
        device->SetRenderState(D3DRS_AMBIENT, 0xFF808080);
        device->SetRenderState(D3DRS_ZENABLE, TRUE);
        device->SetRenderState(D3DRS_ALPHAREF, 0);
        // With a reference of 0, greater-or-equal lets every alpha value through, so the alpha
        // test can't cut away faint parts of a marker.
        device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    }
    void TearDown() override
    {
        // Everything that hangs on the device goes before the device does: the objects, the
        // markers' static resources, then the remaining device objects. Only then is the pointer
        // cleared and the device destroyed.
        CGameObject::DeleteAll();
        CEllipsoid::InvalidateStaticDeviceObjects();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        m_device.reset();
        platform::gfx::DeviceTestHooks::Reset();
    }

    // A flat ground square at height z, lit by nothing but its colour.
    void DrawGround(float fHalf, float z)
    {
        IDirect3DDevice9* device = m_device->Get();
        const GroundVertex quad[] = {{-fHalf, fHalf, z, kGround}, {fHalf, fHalf, z, kGround},
            {-fHalf, -fHalf, z, kGround}, {fHalf, -fHalf, z, kGround}};
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        device->SetTransform(D3DTS_WORLD, &identity);
        // The vertices carry no normals, and the probes compare against kGround itself, so
        // lighting must not alter the colour.
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetTexture(0, nullptr);
        device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(GroundVertex));
        // Lighting goes back to what SetUp chose and culling to Direct3D's default, because the
        // marker is drawn right after the ground.
        device->SetRenderState(D3DRS_LIGHTING, TRUE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    }

    // Where a world point lands on the screen.
    POINT Project(float x, float y, float z) const { return gltest::Project(m_viewProj, {x, y, z}, kEllipsoidSize, kEllipsoidSize); }
    static D3DCOLOR At(const std::vector<D3DCOLOR>& pixels, POINT p) { return gltest::PixelAt(pixels, p, kEllipsoidSize); }

    // The ground with one marker over it.
    std::vector<D3DCOLOR> DrawOverGround(CEllipsoid* marker, const std::string& picture)
    {
        IDirect3DDevice9* device = m_device->Get();
        // All three buffers are cleared, so no picture depends on the depth, stencil or colour
        // left by the one before.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, kEllipsoidSky, 1.0f, 0);
        device->BeginScene();
        // The ground comes first because the marker is blended over whatever is already in the
        // target.
        DrawGround(30, 0);
        marker->RenderTransparent(device);
        device->EndScene();
        const std::vector<D3DCOLOR> pixels = m_device->Read();
        gltest::WritePng(testsupport::PictureFile("ellipsoid_" + picture + ".png"), pixels, kEllipsoidSize,
                         kEllipsoidSize);
        return pixels;
    }

    std::unique_ptr<GlDevice> m_device;
    CCamera* m_camera = nullptr;
    D3DXMATRIX m_viewProj;
};

TEST_F(EllipsoidPixelsTest, aSectorTintsTheGroundOnlyInsideItsBearingWindow)
{
    for (const EllipsoidWay& way : kEllipsoidWays) {
        SCOPED_TRACE(way.name);
        if (!way.shader)
            CEllipsoid::UseDefaultVertexShader();
        ASSERT_EQ(way.shader ? 1 : 0, CEllipsoid::GetUseVertexShader());
        // From east (0) round to north (90 degrees), radius 12.
        auto* sector = new CEllipsoid(12, 0, kPi / 2);
        const std::vector<D3DCOLOR> pixels = DrawOverGround(sector, std::string("sector_") + way.name);
        // Bearings are in degrees, counter-clockwise from +x. Each miss breaks one limit only:
        // 135, 225 and -20 degrees lie outside the window but within radius 12, while 45 degrees
        // at 15 lies inside the window but beyond the radius.
        struct Probe {
            float bearing, radius;
            bool tinted;
        } probes[] = {
            {45, 6, true}, {10, 9, true}, {80, 3, true}, {135, 6, false}, {225, 6, false}, {-20, 6, false},
            {45, 15, false},
        };
        for (const Probe& p : probes) {
            // For example 45 degrees becomes 0.785 radians, and at radius 6 the probe lands on the
            // ground at about (4.24, 4.24).
            const float a = p.bearing * kPi / 180;
            const D3DCOLOR c = At(pixels, Project(p.radius * std::cos(a), p.radius * std::sin(a), 0));
            // This asks only whether the marker changed the ground colour by more than the
            // tolerance, not which tint it gave.
            EXPECT_EQ(p.tinted, !gltest::ColorNear(c, kGround, 8)) << p.bearing << " degrees at " << p.radius
                                                                   << std::hex << " colour " << c;
        }
        delete sector;
    }
}

TEST_F(EllipsoidPixelsTest, thePivotShowsTexturedAndIsGoneASecondLater)
{
    for (const EllipsoidWay& way : kEllipsoidWays) {
        SCOPED_TRACE(way.name);
        if (!way.shader)
            CEllipsoid::UseDefaultVertexShader();
        // The clock is set to 5 before the pivot is made, so its age is 0 in the first picture and
        // 6.2 - 5 = 1.2 seconds in the second, past the one second it shows.
        CGameObject::FrameMoveAll(5, 0, 1);
        auto* pivot = new CEllipsoid(nullptr, D3DXVECTOR3(6, 6, 6), CEllipsoid::kKindPivot, nullptr);
        const std::vector<D3DCOLOR> shown = DrawOverGround(pivot, std::string("pivot_") + way.name);
        EXPECT_FALSE(gltest::ColorNear(At(shown, Project(1, 1, 0)), kGround, 8));
        CGameObject::FrameMoveAll(6.2f, 0, 1);
        const std::vector<D3DCOLOR> gone = DrawOverGround(pivot, std::string("pivot_gone_") + way.name);
        // All four points lie within the pivot's radius of 6, the farthest, (4, -4), at about
        // 5.66. The tolerance is down to 3 here, so even a faint remainder of the marker would
        // fail.
        for (const POINT& p : {Project(0, 0, 0), Project(1, 1, 0), Project(-3, 2, 0), Project(4, -4, 0)})
            EXPECT_TRUE(gltest::ColorNear(At(gone, p), kGround, 3)) << std::hex << At(gone, p);
        CGameObject::FrameMoveAll(0, 0, 1);
        delete pivot;
    }
}

TEST_F(EllipsoidPixelsTest, aLightRangeMarksTheStencilWhereTheSceneLiesInside)
{
    IDirect3DDevice9* device = m_device->Get();
    auto* range = new CEllipsoid(nullptr, D3DXVECTOR3(8, 8, 8), CEllipsoid::kKindLightRange, nullptr);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, kEllipsoidSky, 1.0f, 0);
    device->BeginScene();
    DrawGround(30, 0);
    range->RenderStencilVolume();
    // The colour is untouched; then mark every pixel whose stencil is set.
    const std::vector<D3DCOLOR> before = m_device->Read();
    // Not-equal against a reference of 0 passes exactly the pixels whose stencil is set. With
    // depth testing off as well, nothing but the stencil decides where the mark lands.
    device->SetRenderState(D3DRS_STENCILENABLE, TRUE);
    device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_NOTEQUAL);
    device->SetRenderState(D3DRS_STENCILREF, 0);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    const float s = float(kEllipsoidSize);
    // Already in screen coordinates: a strip of two triangles from corner to corner of the
    // picture, used again for the second half of the test.
    const gltest::ScreenVertex cover[] = {{0, 0, 0, 1, kMark, 0, 0}, {s, 0, 0, 1, kMark, 0, 0},
        {0, s, 0, 1, kMark, 0, 0}, {s, s, 0, 1, kMark, 0, 0}};
    device->SetTexture(0, nullptr);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetFVF(gltest::kScreenFVF);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, cover, sizeof(gltest::ScreenVertex));
    // It has to be off before the second half. There the stencil is cleared to 0, and a not-equal
    // test against 0 would reject the whole ground.
    device->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    device->EndScene();
    const std::vector<D3DCOLOR> pixels = m_device->Read();
    gltest::WritePng(testsupport::PictureFile("ellipsoid_stencil.png"), pixels, kEllipsoidSize, kEllipsoidSize);

    // The point (2, 2) lies well inside the range, where a volume that wrote colour would show.
    EXPECT_TRUE(gltest::ColorNear(At(before, Project(2, 2, 0)), kGround)) << "no colour written";
    // A sphere of radius 8 centred on the ground cuts it in a circle of radius 8. The pair (-5, 5)
    // is 7.07 away and inside, while (6.5, 6.5) is 9.19 away and outside although both coordinates
    // are below 8, so a square mark would fail.
    struct Probe {
        float x, y;
        bool inside;
    } probes[] = {{0, 0, true}, {5, 0, true}, {0, -7, true}, {-5, 5, true}, {9, 0, false}, {0, 12, false},
        {6.5f, 6.5f, false}, {-11, -11, false}};
    for (const Probe& p : probes) {
        const D3DCOLOR c = At(pixels, Project(p.x, p.y, 0));
        EXPECT_TRUE(gltest::ColorNear(c, p.inside ? kMark : kGround)) << p.x << ", " << p.y << std::hex << " " << c;
    }
    // A range wholly above the ground holds no scene: no stencil anywhere.
    D3DXVECTOR3 high(0, 0, 20);
    // With radius 8 the range now spans heights 12 to 28, clear of the ground at 0 and still below
    // the camera at 40.
    range->SetPosition(&high);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, kEllipsoidSky, 1.0f, 0);
    device->BeginScene();
    DrawGround(30, 0);
    range->RenderStencilVolume();
    device->SetRenderState(D3DRS_STENCILENABLE, TRUE);
    device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_NOTEQUAL);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetFVF(gltest::kScreenFVF);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, cover, sizeof(gltest::ScreenVertex));
    device->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    device->EndScene();
    EXPECT_TRUE(gltest::ColorNear(At(m_device->Read(), Project(0, 0, 0)), kGround));
    delete range;
}

TEST_F(EllipsoidPixelsTest, shadersFromFilesDrawTheMarkerWhereItStands)
{
    testsupport::TempFolder folder;
    // Writes plain green as the vertex colour, with no lighting, so a green centre shows that this
    // shader ran; its matrix has to be set for the marker to land on the probed pixel.
    std::ofstream(folder.File("green.vsh")) << R"(uniform mat4 matWorldViewProj;
void VertexShader()
{
    SetClipPosition(matWorldViewProj * inPosition);
    oD0 = vec4(0.0, 1.0, 0.0, 1.0);
}
)";
    // It reads a constant of its own, from its own table.
    std::ofstream(folder.File("blue.psh")) << R"(uniform vec4 materialDiffuse;
vec4 PixelShader()
{
    return vec4(0.0, 0.0, materialDiffuse.r, 1.0);
}
)";
    // The name "nowhere" is not declared, so compiling this one must fail.
    std::ofstream(folder.File("broken.vsh")) << "void VertexShader() { SetClipPosition(nowhere); }\n";
    // One marker serves all the steps, since the shaders are loaded through static calls on the
    // class and not on a marker.
    auto* volume = new CEllipsoid(nullptr, D3DXVECTOR3(6, 6, 6), CEllipsoid::kKindVolume, nullptr);
    // An empty path leaves that stage as it is. The blue centre also checks the constant: the
    // shader copies the material's red into blue, so an unset materialDiffuse of 0 would give
    // black and not 0xFF0000FF.
    struct Step {
        const char* name;
        std::string vertex, pixel;
        D3DCOLOR centre;
        bool fixedVertex;
    } steps[] = {
        {"green_vertex", folder.File("green.vsh"), "", 0xFF00FF00, false},
        {"blue_pixel", "", folder.File("blue.psh"), 0xFF0000FF, false},
        // The pixel shader alone, over the fixed-function vertex stage.
        {"blue_pixel_fixed_vertex", "", folder.File("blue.psh"), 0xFF0000FF, true},
    };
    // The steps build on each other, as nothing resets the shaders between them. The second runs
    // the blue pixel shader over the green vertex shader from the first, and the third takes that
    // vertex shader away.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.fixedVertex)
            CEllipsoid::UseDefaultVertexShader();
        // Cleared after the switch to fixed function, so that only the loading is counted. Each
        // step names one file, hence the single line expected below.
        ClearLog();
        if (!s.vertex.empty())
            CEllipsoid::LoadVertexShaderFile(s.vertex.c_str());
        if (!s.pixel.empty())
            CEllipsoid::LoadPixelShaderFile(s.pixel.c_str());
        EXPECT_EQ(1u, testsupport::LogLines().size());
        const std::vector<D3DCOLOR> pixels = DrawOverGround(volume, s.name);
        // Opaque in the middle, and only over the marker: the vertex
        // shader's matrices are set whatever the pixel shader declares.
        EXPECT_TRUE(gltest::ColorNear(At(pixels, Project(0, 0, 0)), s.centre, 8)) << std::hex
                                                                                 << At(pixels, Project(0, 0, 0));
        // Ten units out is beyond the marker's radius of 6, so a shader that put the marker in the
        // wrong place or at the wrong size could show up here.
        EXPECT_TRUE(gltest::ColorNear(At(pixels, Project(10, 0, 0)), kGround));
    }
    // A file that does not build leaves the fixed function: the marker is
    // lit, translucent, and neither green nor blue.
    CEllipsoid::UseDefaultPixelShader();
    // The blue pixel shader had to go first: it ignores the vertex colour and would paint the
    // centre blue whatever the vertex stage did.
    ClearLog();
    CEllipsoid::LoadVertexShaderFile(folder.File("broken.vsh").c_str());
    // The whole log is compared, so the failure must be reported in exactly these words and
    // nothing else may be logged with it.
    EXPECT_EQ(std::vector<std::string>{"FAILURE: Ellipsoid vertex shader compiled from file. Setting to default D3D "
                                       "vertex shader."},
        testsupport::LogLines());
    const std::vector<D3DCOLOR> pixels = DrawOverGround(volume, "fixed_after_broken");
    const D3DCOLOR c = At(pixels, Project(0, 0, 0));
    // The marker must still be drawn, so the centre differs from the ground. In the two checks
    // after this, the wide tolerance of 40 makes the test stricter, ruling out colours merely
    // close to pure green or blue.
    EXPECT_FALSE(gltest::ColorNear(c, kGround, 8));
    EXPECT_FALSE(gltest::ColorNear(c, 0xFF00FF00, 40));
    EXPECT_FALSE(gltest::ColorNear(c, 0xFF0000FF, 40));
    delete volume;
}

} // namespace
