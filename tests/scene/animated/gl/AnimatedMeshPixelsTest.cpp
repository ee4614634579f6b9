// The skinned three-bone bar drawn on OpenGL through the skinning effect:
// straight at the start of "Bend", its tip folded back at the middle, with the
// palette the device allows and with a palette of two (two draws). Each
// picture is kept as a PNG to look at.
#include "platform/gl/GlScenePixels.h"
#include "scene/animated/AnimatedMeshFolder.h"

#include "platform/gfx/DeviceTestHooks.h"
#include "scene/animated/AnimatedMeshObject.h"
#include "scene/objects/GameObject.h"
#include "support/LogLines.h"
#include "view/Camera.h"
#include "support/KeptPictures.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class AnimatedMeshPixelsTest : public gltest::OneFigurePixelsTest {
protected:
    // A device and a camera straight above the bar's middle, +y up the picture.
    void Open(DWORD shaderVersion)
    {
        OpenDevice();
        ASSERT_FALSE(HasFatalFailure());
        platform::gfx::DeviceTestHooks::Get().shaderVersion = shaderVersion;
        CGameObject::RestoreAllDeviceObjects(m_device->Get());
        m_camera = gltest::NewCurrentCamera(D3DXVECTOR3(1.5f, 0.5f, 8), D3DXVECTOR3(1.5f, 0.5f, 0), D3DXVECTOR3(0, 1, 0));
    }

    // The picture after a frame that advances the figure by elapsed seconds.
    std::vector<D3DCOLOR> Draw(CAnimatedMeshObject* figure, float elapsed, const std::string& name)
    {
        return DrawFrame(figure, elapsed, testsupport::PictureFile("animated_" + name + ".png"));
    }

    // Whether the bar covers the pixel of a point on the ground plane.
    bool Covers(const std::vector<D3DCOLOR>& pixels, float x, float y) const
    {
        const D3DXMATRIX viewProj = *m_camera->GetViewMatrix() * *m_camera->GetProjectionMatrix();
        D3DXVECTOR3 p(x, y, 0);
        D3DXVec3TransformCoord(&p, &p, &viewProj);
        const int px = int((p.x + 1) / 2 * kSize), py = int((1 - p.y) / 2 * kSize);
        return (pixels[std::size_t(py) * kSize + std::size_t(px)] & 0xFFFFFF) != (kSky & 0xFFFFFF);
    }

    scenetest::AnimatedMeshFolder m_folder;
};

} // namespace

TEST_F(AnimatedMeshPixelsTest, TheBarIsStraightAtTheStartAndFoldedAtTheMiddle)
{
    const struct {
        const char* name;
        DWORD shader;
        const char* paletteMacro; // the effect's default palette
    } cases[] = {{"palette35", 0x200, "26"}, {"palette2", 0x101, "2"}};
    for (const auto& c : cases) {
        std::string effect = meshgen::SkinningEffectText();
        effect.replace(effect.find("MATRIX_PALETTE_SIZE_DEFAULT 26"), 30, std::string("MATRIX_PALETTE_SIZE_DEFAULT ") + c.paletteMacro);
        m_folder.Write("Skinning.fx", effect);
        m_folder.WriteBarRecord(c.name);
        Open(c.shader);
        const D3DXVECTOR3 origin(0, 0, 0);
        auto* figure = new CAnimatedMeshObject(&origin, CAnimatedMeshProperties::GetByName(c.name, 1));
        ASSERT_NE(nullptr, figure->GetAnimationController()) << c.name;
        ID3DXAnimationController* controller = figure->GetAnimationController();
        ID3DXAnimationSet* bend = nullptr;
        controller->GetAnimationSetByName("Bend", &bend);
        controller->SetTrackAnimationSet(0, bend);
        controller->SetTrackEnable(0, TRUE);
        bend->Release();

        const auto straight = Draw(figure, 0.0f, std::string(c.name) + "_straight");
        EXPECT_TRUE(Covers(straight, 0.5f, 0)) << c.name;
        EXPECT_TRUE(Covers(straight, 2.5f, 0)) << c.name;
        EXPECT_FALSE(Covers(straight, 0.5f, 1)) << c.name;

        const auto folded = Draw(figure, 0.5f, std::string(c.name) + "_folded");
        EXPECT_TRUE(Covers(folded, 0.5f, 0)) << c.name;
        EXPECT_TRUE(Covers(folded, 1.0f, 0.5f)) << c.name;
        EXPECT_TRUE(Covers(folded, 0.5f, 1)) << c.name; // the tip, come back over the start
        EXPECT_FALSE(Covers(folded, 2.5f, 0)) << c.name;
        delete figure;
        CCamera::DeleteAll();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        m_device.reset();
    }
}
