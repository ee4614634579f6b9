// One plant drawn on OpenGL from three cameras at the same distance: seen
// level from the south and from the east it shows the same face (it turned
// with the pan); seen from 45 degrees above it stands upright, so it looks
// shorter instead of tilting toward the camera. The pictures are kept when the
// test fails.
#include "platform/gl/GlTestDevice.h"

#include "environment/Brush.h"
#include "scene/objects/GameObject.h"
#include "semgen/SemWriter.h"
#include "support/TempFolder.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"
#include "support/KeptPictures.h"

#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using gltest::GlDevice;

constexpr UINT kSize = 160;
constexpr D3DCOLOR kSky = 0xFFFFFFFF;

// Bounding box of the pixels that are not sky. The bounds start inverted, so the first counted
// pixel sets all four; with none counted, Height and Width come out as -160. Both ends are
// inclusive, hence the + 1: rows 70 to 89 give a height of 20.
struct Coverage {
    int pixels = 0;
    int top = kSize, bottom = -1, left = kSize, right = -1;
    int Height() const { return bottom - top + 1; }
    int Width() const { return right - left + 1; }
};

// The terrain, camera, brush and device objects are shared through static functions of their
// classes, so each test sets them up afresh and TearDown has to clear them. GoogleTest also runs
// TearDown after a failed ASSERT in SetUp, when m_device may still be null.
class BrushPixelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string path = m_folder.File("flat.sem");
        ASSERT_TRUE(semgen::WriteSemFile(path, semgen::MakeGrid(100, 100, 1.0f, [](int, int) { return 1.0f; })));
        ASSERT_TRUE(CTerrain::OpenDEMfile(path.c_str()));
        m_device = std::make_unique<GlDevice>(kSize, kSize);
        ASSERT_NE(nullptr, m_device->Get());
        CGameObject::RestoreAllDeviceObjects(m_device->Get());
        m_camera = new CCamera;
    }
    void TearDown() override
    {
        CBrush::DeleteAll();
        CCamera::DeleteAll();
        CGameObject::DeleteAll();
        // The device objects go while the device still exists; m_device.reset() below destroys it.
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CTerrain::CloseDEMfile();
        m_device.reset();
        platform::gfx::DeviceTestHooks::Reset();
    }

    // Looks at the brush's middle from the eye and counts what is not sky.
    Coverage Draw(CBrush* brush, const D3DXVECTOR3& eye, const std::string& picture)
    {
        D3DXMATRIX view, world;
        const D3DXVECTOR3 at = brush->GetCentre(), up(0, 0, 1);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        // The camera takes its placement in the world, which is the inverse of a view matrix. The
        // device then gets the matrices read back from the camera, not the local view.
        D3DXMatrixInverse(&world, nullptr, &view);
        m_camera->SetMatrix(&world);
        m_camera->UpdateProjectionMatrix();
        m_camera->BeginRender();
        IDirect3DDevice9* device = m_device->Get();
        device->SetTransform(D3DTS_VIEW, m_camera->GetViewMatrix());
        device->SetTransform(D3DTS_PROJECTION, m_camera->GetProjectionMatrix());
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kSky, 1.0f, 0);
        device->BeginScene();
        brush->RenderTransparent(device);
        device->EndScene();
        const std::vector<D3DCOLOR> pixels = m_device->Read();
        std::vector<std::uint8_t> rgba;
        Coverage c;
        for (int i = 0; i < int(pixels.size()); ++i) {
            const D3DCOLOR p = pixels[std::size_t(i)];
            // D3DCOLOR holds red in bits 16 to 23 and blue in the lowest byte, while the PNG
            // writer wants bytes in the order R, G, B, A. Alpha is forced to 255 so that the kept
            // picture is opaque.
            rgba.insert(rgba.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), 255});
            if ((p & 0xFFFFFF) == (kSky & 0xFFFFFF))
                continue;
            // Pixels come row by row: index 325 is x 5, y 2.
            const int x = i % int(kSize), y = i / int(kSize);
            ++c.pixels;
            c.top = std::min(c.top, y), c.bottom = std::max(c.bottom, y);
            c.left = std::min(c.left, x), c.right = std::max(c.right, x);
        }
        stbi_write_png(testsupport::PictureFile("brush_" + picture + ".png").c_str(), int(kSize), int(kSize), 4,
                       rgba.data(), int(kSize) * 4);
        return c;
    }

    testsupport::TempFolder m_folder;
    std::unique_ptr<GlDevice> m_device;
    CCamera* m_camera = nullptr;
};

TEST_F(BrushPixelsTest, thePlantTurnsWithThePanAndStaysUprightWhenTheCameraPitches)
{
    const D3DXVECTOR2 at(50, 50), size(2.0f, 2.6f);
    CBrush* brush = new CBrush(&at, &size);
    const D3DXVECTOR3 c = brush->GetCentre();
    // The raised eye goes back and up by s, about 8.49, so its distance is the square root of 2 *
    // 72, again 12. Equal distances keep the sizes comparable.
    const float d = 12.0f, s = d * std::sqrt(0.5f);
    const Coverage south = Draw(brush, c + D3DXVECTOR3(0, -d, 0), "south");
    const Coverage east = Draw(brush, c + D3DXVECTOR3(d, 0, 0), "east");
    const Coverage above = Draw(brush, c + D3DXVECTOR3(0, -s, s), "above");
    // This has to stop the test: empty pictures would agree with each other in the comparisons
    // below. It also keeps the 5 percent tolerance, an integer division, at 5 pixels or more.
    ASSERT_GT(south.pixels, 100) << "the plant shows";
    EXPECT_NEAR(south.pixels, east.pixels, south.pixels / 20) << "the same face, not its edge";
    EXPECT_NEAR(south.Width(), east.Width(), 2);
    EXPECT_NEAR(south.Height(), east.Height(), 2);
    // Upright, the plant is foreshortened by cos 45 degrees from above.
    EXPECT_NEAR(south.Width(), above.Width(), 2);
    // The two bounds bracket 0.71: a plant 50 rows high from the south must be 31 to 39 rows high
    // here. One tilting to face the camera would stay near 50 and fail.
    EXPECT_LT(above.Height(), south.Height() * 0.8f);
    EXPECT_GT(above.Height(), south.Height() * 0.6f);
}

} // namespace
