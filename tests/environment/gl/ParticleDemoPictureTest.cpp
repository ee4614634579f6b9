// The demo town through the whole program on OpenGL: the fire with its smoke
// burns in the square, green in night vision and gone at low resolution, and
// the particle editor's preview reshapes at once. The pictures are kept, when
// the test fails, for a person to look at.
#include "aircraft/gl/DemoPictureFixture.h"
#include "environment/ParticleSystem.h"
#include "environment/ParticleSystemDialog.h"
#include "platform/gl/GlScenePixels.h"
#include "view/Camera.h"
#include "support/KeptPictures.h"

#include <QSlider>

#include <gtest/gtest.h>

namespace {

using demopicture::Differs;
using demopicture::Picture;
using demopicture::WritePng;

class ParticleDemoPictureTest : public demopicture::DemoPictureTest {
protected:
    POINT Project(const D3DXVECTOR3& p, const Picture& picture) const
    {
        return gltest::Project(gltest::ViewProjection(*CCamera::GetMainCamera()), p, picture.width, picture.height);
    }
    // How many pixels of a square around p differ between two pictures.
    static int Changed(const Picture& a, const Picture& b, POINT p, int half)
    {
        int n = 0;
        for (int y = p.y - half; y <= p.y + half; ++y)
            for (int x = p.x - half; x <= p.x + half; ++x)
                n += Differs(a.At(x, y), b.At(x, y)) ? 1 : 0;
        return n;
    }
};

TEST_F(ParticleDemoPictureTest, theFireBurnsInTheSquareGreenInNightVisionAndGoneAtLowResolution)
{
    ASSERT_NO_FATAL_FAILURE(StartDemo());
    RemoveWalkers();
    CParticleSystem* fire = Fire();
    ASSERT_NE(nullptr, fire);
    ASSERT_NE(nullptr, fire->GetParticleType());
    const D3DXMATRIX* w = fire->GetWorldMatrix();
    const D3DXVECTOR3 flames(w->_41, w->_42, w->_43 + 1.5f);

    const Picture burning = Frame(0.5);
    WritePng(testsupport::PictureFile("particle_demo.png"), burning);
    const POINT at = Project(flames, burning);

    CCamera* camera = CCamera::GetMainCamera();
    camera->SetViewMode(CCamera::kViewModeNightVision);
    Frame(0.05);
    const Picture green = Frame(0.05);
    WritePng(testsupport::PictureFile("particle_demo_green.png"), green);
    const D3DCOLOR g = green.At(at.x, at.y);
    EXPECT_GT(int((g >> 8) & 0xFF), int((g >> 16) & 0xFF) + 40);

    camera->SetViewMode(CCamera::kViewModeLowResolution);
    const Picture low = Frame(0.05);
    const POINT lowAt = Project(flames, low);
    WritePng(testsupport::PictureFile("particle_demo_low.png"), low);
    CParticleSystem::DeleteAll();
    const Picture without = Frame(0.0);
    EXPECT_EQ(0, Changed(low, without, lowAt, 6));

    // The flames against the same view without them: many pixels, warmer
    // than grey on the whole although their core burns white. The square
    // takes in the whole flame, not only its core: a core that happened to
    // flare up filled a smaller square with white.
    camera->SetViewMode(0);
    const Picture plain = Frame(0.0);
    int changed = 0, red = 0, blue = 0;
    for (int y = at.y - 60; y <= at.y + 60; ++y)
        for (int x = at.x - 60; x <= at.x + 60; ++x) {
            if (!Differs(burning.At(x, y), plain.At(x, y)))
                continue;
            ++changed;
            red += int((burning.At(x, y) >> 16) & 0xFF);
            blue += int(burning.At(x, y) & 0xFF);
        }
    EXPECT_GT(changed, 400);
    EXPECT_GT(red, blue + 10 * changed) << changed;
}

TEST_F(ParticleDemoPictureTest, theEditorsPreviewReshapesAsVelocityZIsDragged)
{
    ASSERT_NO_FATAL_FAILURE(StartDemo());
    CParticleSystem::ShowEditorDialog();
    CParticleSystem* preview = CParticleSystem::GetPreview();
    ASSERT_NE(nullptr, preview);
    ASSERT_NE(nullptr, preview->GetParticleType());
    Frame(0.05);
    const Picture before = Frame(0.05);
    WritePng(testsupport::PictureFile("particle_preview.png"), before);
    auto* velocityZ = CParticleSystemDialog::GetDialog()->findChild<QSlider*>("1598");
    ASSERT_NE(nullptr, velocityZ);
    velocityZ->setSliderPosition(100);
    EXPECT_FLOAT_EQ(40.0f, preview->GetParticleType()->MaxVelocity.z);
    const Picture after = Frame(0.05);
    WritePng(testsupport::PictureFile("particle_preview_dragged.png"), after);
    const D3DXMATRIX* w = preview->GetWorldMatrix();
    const POINT at = Project(D3DXVECTOR3(w->_41, w->_42, w->_43), before);
    EXPECT_GT(Changed(before, after, at, 40), 20);
    CParticleSystemDialog::Destroy();
}

} // namespace
