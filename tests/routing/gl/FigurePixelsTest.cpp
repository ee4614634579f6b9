// A wandering figure drawn on OpenGL: seen from the side in view mode 0, not
// drawn at all in view mode 1. The pictures are kept as PNGs to look at.
#include "platform/gl/GlScenePixels.h"
#include "scene/animated/AnimatedMeshFolder.h"

#include "meshgen/SkinnedModels.h"
#include "platform/math/Random.h"
#include "routing/Tiny.h"
#include "scene/objects/GameObject.h"
#include "support/LogLines.h"
#include "view/Camera.h"
#include "support/KeptPictures.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class FigurePixelsTest : public gltest::OneFigurePixelsTest {
protected:
    void SetUp() override
    {
        OneFigurePixelsTest::SetUp();
        platform::SRand(3);
        m_folder.Write("Walker.x", meshgen::SkinnedXText(meshgen::Walker()));
        m_folder.Write("Wanderer.amp", "<AnimatedMesh MeshName=\"Walker.x\" EffectName=\"Skinning.fx\" Class=\"15\" "
                                       "ScalingFactor=\"1\"><Animations><Animation Name=\"Idle\"/><Animation "
                                       "Name=\"Walk\" SpeedFactor=\"1.6\"/><Animation Name=\"Run\" "
                                       "SpeedFactor=\"4.5\"/></Animations></AnimatedMesh>");
        OpenDevice();
        ASSERT_FALSE(HasFatalFailure());
        CGameObject::RestoreAllDeviceObjects(m_device->Get());
    }

    // The main camera 5 units to the figure's -y side, looking at its middle.
    void LookAt(const D3DXVECTOR3& figure)
    {
        const D3DXVECTOR3 eye(figure.x, figure.y - 5, 0.9f), at(figure.x, figure.y, 0.9f), up(0, 0, 1);
        m_camera = gltest::NewCurrentCamera(eye, at, up);
    }
    // How many pixels the figure covers after a frame of 0.1 s.
    int Covered(CTiny* figure, const std::string& name)
    {
        const std::vector<D3DCOLOR> pixels = DrawFrame(figure, 0.1f, testsupport::PictureFile("tiny_" + name + ".png"));
        int covered = 0;
        for (D3DCOLOR c : pixels)
            covered += (c & 0xFFFFFF) != (kSky & 0xFFFFFF);
        return covered;
    }

    scenetest::AnimatedMeshFolder m_folder;
};

} // namespace

TEST_F(FigurePixelsTest, theFigureShowsInViewModeZeroAndNotInViewModeOne)
{
    const D3DXVECTOR3 anchor(0, 0, 0);
    auto* figure = new CTiny(&anchor, CAnimatedMeshProperties::GetByName("Wanderer", 1));
    ASSERT_EQ(nullptr, figure->GetError());
    ASSERT_NE(nullptr, figure->GetAnimationController());
    // It stands still for the pictures.
    figure->SetTarget(D3DXVECTOR3(figure->GetWorldMatrix()->_41, figure->GetWorldMatrix()->_42, 0));
    figure->SetState(CTiny::kStateLoiter);
    LookAt(D3DXVECTOR3(figure->GetWorldMatrix()->_41, figure->GetWorldMatrix()->_42, 0));
    EXPECT_GT(Covered(figure, "mode0"), 300);
    m_camera->SetViewMode(CCamera::kViewModeLowResolution);
    EXPECT_EQ(0, Covered(figure, "mode1"));
}
