// The scene schema drawn on OpenGL: two crossing streets, the schema in its
// corner after the fade-in. The crossing shows dark at the corner's middle
// over the map's background, and nothing is drawn outside the corner. The
// picture is kept, when the test fails, for a person to look at.
#include "platform/gl/GlScenePixels.h"

#include "editors/SceneSchema.h"
#include "routing/Street.h"
#include "scene/objects/GameObject.h"
#include "view/Camera.h"
#include "support/KeptPictures.h"

#include <string>
#include <vector>

namespace {

constexpr UINT kWidth = 200, kHeight = 150;
// Opaque white, so a pixel that still has this value was not visibly drawn on.
constexpr D3DCOLOR kClear = 0xFFFFFFFF;

// The lowest byte of a D3DCOLOR is its blue channel.
int Blue(D3DCOLOR c) { return int(c & 0xFF); }

class SceneSchemaPixelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, m_device.Get());
        CGameObject::RestoreAllDeviceObjects(m_device.Get());
        m_camera = new CCamera;
    }
    // The schema goes before the scene objects, and device objects are released while the device
    // member still exists. The last call sets the time back to 0, since the test moves it forward.
    void TearDown() override
    {
        CSceneSchema::Destroy();
        CGameObject::DeleteAll();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CGameObject::FrameMoveAll(0, 0, 1);
    }
    // The schema's texture is brought up to date before the frame is cleared and begun; the frame
    // itself then draws the schema. The PNG is written before the caller checks a pixel, so a
    // failed check still leaves a picture.
    std::vector<D3DCOLOR> Draw(const char* name)
    {
        IDirect3DDevice9* d = m_device.Get();
        CSceneSchema::UpdateSchemaTexture(d);
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
        d->BeginScene();
        CSceneSchema::RenderInstance(d);
        d->EndScene();
        std::vector<D3DCOLOR> pixels = m_device.Read();
        gltest::WritePng(testsupport::PictureFile(std::string("schema_") + name + ".png"), pixels, kWidth, kHeight);
        return pixels;
    }
    // Pixels run row by row, so (10, 10) is index 10 * 200 + 10 = 2010; the device must have the
    // same width as this index assumes.
    static D3DCOLOR At(const std::vector<D3DCOLOR>& pixels, int x, int y) { return pixels[size_t(y * kWidth + x)]; }

    gltest::GlDevice m_device{kWidth, kHeight};
    CCamera* m_camera = nullptr;
};

TEST_F(SceneSchemaPixelsTest, aStreetCrossingShowsInTheCornerSchema)
{
    // The streets meet at (50, 50), the middle of the 100 x 100 area they span, which is why the
    // crossing is looked for at the middle of the corner.
    const D3DXVECTOR2 w(0, 50), e(100, 50), n(50, 0), s(50, 100);
    new CStreet(&w, &e, 6);
    new CStreet(&n, &s, 6);
    CStreet::RebuildAll();
    CSceneSchema::Create(nullptr);
    CSceneSchema* schema = CSceneSchema::GetSceneSchema();
    ASSERT_NE(nullptr, schema);
    schema->SetMaximized(false);
    m_camera->SetViewMode(CCamera::kViewModeLowResolution);
    // Goes one unit past the camera's transition, so the fade-in is over; partway through, the
    // colours compared below would not be final.
    CGameObject::FrameMoveAll(CGameObject::GetTime() + m_camera->GetTransitionDuration() + 1.0f, 0, 1);

    const std::vector<D3DCOLOR> pixels = Draw("corner");
    const RECT corner = schema->GetCornerRect();
    ASSERT_GT(corner.right - corner.left, 20);
    const int cx = (corner.left + corner.right) / 2, cy = (corner.top + corner.bottom) / 2;
    // A quarter of the way in from the left and top lies off both streets, so this pixel shows
    // plain background.
    const int qx = corner.left + (corner.right - corner.left) / 4, qy = corner.top + (corner.bottom - corner.top) / 4;
    const D3DCOLOR crossing = At(pixels, cx, cy), background = At(pixels, qx, qy);
    EXPECT_NE(kClear, background) << "the schema covers its corner";
    // The margin keeps a slight difference in shade from passing: over a background of 200 the
    // crossing's blue must be below 185.
    EXPECT_LT(Blue(crossing) + 15, Blue(background)) << std::hex << crossing << " over " << background;
    EXPECT_EQ(kClear, At(pixels, 10, 10)) << "nothing outside the corner";
    // Just left of the corner at the height of the west-east street, where a street drawn past the
    // schema's edge would show.
    EXPECT_EQ(kClear, At(pixels, corner.left - 2, cy));

    // View mode 0 hides it; the schema stays open.
    m_camera->SetViewMode(0);
    // Drawn again without moving the time on, so the schema must vanish at once, with no fade-out
    // to wait for.
    const std::vector<D3DCOLOR> hidden = Draw("hidden");
    EXPECT_EQ(kClear, At(hidden, cx, cy));
    EXPECT_EQ(schema, CSceneSchema::GetSceneSchema());
}

} // namespace
