// The demo's nine-line board held before the eyes on a real device: its page
// reads as dark type on light paper, laid out from the left, and another page
// shows other text; fire behind any board stays behind it. Each picture is
// kept as a PNG for a person to look at.
#include "platform/gl/GlDemoModels.h"
#include "scene/meshes/ModelsFolder.h"

#include "environment/ExplosionVoxel.h"
#include "meshgen/Models.h"
#include "scene/meshes/Mesh.h"
#include "scene/meshes/MeshProperties.h"
#include "view/Camera.h"
#include "view/HeldMap.h"
#include "support/KeptPictures.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using gltest::GlDevice;

constexpr UINT kWidth = 480;
constexpr UINT kHeight = 360;
constexpr D3DCOLOR kSky = 0xFF3366AA;

bool IsInk(D3DCOLOR c) { return gltest::Brightness(c) < 200; }
bool IsPaper(D3DCOLOR c) { return gltest::Brightness(c) > 480; }

// What a picture of the board shows: its ink, and where the paper lies.
struct Page {
    int ink = 0;
    // Changes between paper and ink along the rows: type, not a few bars.
    int strokes = 0;
    int paperLeft = int(kWidth), paperRight = -1;
    // The mean x of the paper and of the ink.
    double paperMiddle = 0, inkMiddle = 0;
};

Page Read(const std::vector<D3DCOLOR>& pixels)
{
    Page page;
    int paper = 0;
    for (UINT y = 0; y < kHeight; ++y)
        for (UINT x = 0; x < kWidth; ++x) {
            const D3DCOLOR c = pixels[y * kWidth + x];
            const bool ink = IsInk(c);
            page.ink += ink;
            if (x > 0 && ink != IsInk(pixels[y * kWidth + x - 1]))
                ++page.strokes;
            if (ink)
                page.inkMiddle += x;
            if (IsPaper(c)) {
                ++paper;
                page.paperMiddle += x;
                page.paperLeft = std::min(page.paperLeft, int(x)), page.paperRight = std::max(page.paperRight, int(x));
            }
        }
    page.paperMiddle /= std::max(paper, 1);
    page.inkMiddle /= std::max(page.ink, 1);
    return page;
}

class HeldBoardPixelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, m_device.Get());
        IDirect3DDevice9* device = m_device.Get();
        m_backBuffer.Width = kWidth;
        m_backBuffer.Height = kHeight;
        CGameObject::SetBackBufferDesc(&m_backBuffer);
        CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
        CGameObject::RestoreAllDeviceObjects(device);
        testsupport::StartEmptyLog();
        ASSERT_TRUE(gltest::LoadDemoModelsInSunlight(device, m_models, meshgen::ObserverModels()));
        // Looking level along +x from above the ground, as the observer does.
        gltest::NewCameraLooking(device, {0, 0, 2}, {10, 0, 2}, {0, 0, 1});
    }
    void TearDown() override
    {
        CHeldMap::Destroy();
        CMesh::DeleteStaticDeviceObjects();
        CMeshProperties::DeleteAll();
        gltest::ForgetScene();
        CGameObject::SetBackBufferDesc(nullptr);
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        SetLightDirectionMatrix(&identity);
    }

    Page Picture(const std::string& name)
    {
        const std::vector<D3DCOLOR> pixels = gltest::DrawAllObjects(m_device, kSky);
        gltest::WritePng(testsupport::PictureFile("nineline_" + name + ".png"), pixels, kWidth, kHeight);
        return Read(pixels);
    }

    scenetest::ModelsFolder m_models;
    GlDevice m_device{kWidth, kHeight};
    D3DSURFACE_DESC m_backBuffer{};
};

} // namespace

TEST_F(HeldBoardPixelsTest, theNineLineBoardShowsTypedPagesAndAPageChangeShows)
{
    ASSERT_NE(nullptr, CHeldMap::Create("NineLine.x"));
    const Page first = Picture("page1");
    ASSERT_GT(first.paperRight - first.paperLeft, int(kWidth) / 4) << "no paper in the picture";
    EXPECT_GT(first.ink, 500) << "the page carries no type";
    EXPECT_GT(first.strokes, 400) << "the page's marks are not letters";
    // Typed from the left margin, lines of different lengths: the type
    // leans to the paper's left (a mirrored page's to its right).
    EXPECT_LT(first.inkMiddle, first.paperMiddle - 10) << "the page reads mirrored";

    CHeldMap::SelectPage(4);
    const Page fifth = Picture("page5");
    EXPECT_GT(fifth.ink, first.ink * 5 / 4) << "the fifth page shows no more of the brief than the first";
    CHeldMap::SelectPage(0);
    EXPECT_EQ(first.ink, Picture("page1-again").ink);
}

// A missile's fire a step behind the held board is drawn after it, as it is
// sorted near the eye (a flame counts a unit nearer than it is): the board
// in the hand must still hide it, whichever board it is.
TEST_F(HeldBoardPixelsTest, fireBehindAHeldBoardStaysHiddenBehindIt)
{
    for (const char* file : {"grgMap.x", "NineLine.x", "phone.x"}) {
        CHeldMap* board = CHeldMap::Create(file);
        ASSERT_NE(nullptr, board) << file;
        // Pulled as near as it goes, where the user holds it up close.
        for (int step = 0; step < 30; ++step)
            board->RotateAndRaise(0.0f, -0.1f);
        const std::vector<D3DCOLOR> alone = gltest::DrawAllObjects(m_device, kSky);

        // A little behind the board's centre, on the line from the eye, and
        // near enough to be sorted after the board.
        const D3DXMATRIX& eye = *CCamera::GetCurrentCamera()->GetWorldMatrix();
        D3DXVECTOR3 centre, eyeAt(eye._41, eye._42, eye._43);
        D3DXVec3TransformCoord(&centre, board->GetOffset(), &eye);
        D3DXVECTOR3 away = centre - eyeAt;
        const float distance = D3DXVec3Length(&away);
        constexpr float kBehind = 0.3f;
        ASSERT_LT(distance + kBehind - 1.0f, CHeldMap::kMapQueueDistance) << file;
        const D3DXVECTOR3 behind = eyeAt + away * ((distance + kBehind) / distance);
        CGameObject::FrameMoveAll(1.0f, 0.0f, 1.0f);
        const D3DXVECTOR3 still(0, 0, 0);
        auto* flame = new CExplosionVoxel(&behind, 0.8f, 0.8f, &still, 100.0f, 0.0f, 0.0f);
        ASSERT_EQ(S_OK, CExplosionVoxel::RestoreStaticDeviceObjects(m_device.Get()));
        const std::vector<D3DCOLOR> withFire = gltest::DrawAllObjects(m_device, kSky);
        gltest::WritePng(testsupport::PictureFile(std::string("fire_behind_") + file + ".png"), withFire, kWidth,
                         kHeight);

        int boardPixels = 0, fireOnBoard = 0, fireBeside = 0;
        for (std::size_t i = 0; i < alone.size(); ++i) {
            const bool changed = alone[i] != withFire[i];
            if (alone[i] != kSky) {
                ++boardPixels;
                fireOnBoard += changed;
            } else {
                fireBeside += changed;
            }
        }
        ASSERT_GT(boardPixels, int(kWidth * kHeight / 20)) << file << ": no board in the picture";
        ASSERT_GT(fireBeside, 100) << file << ": the fire was not drawn at all";
        EXPECT_LT(fireOnBoard, boardPixels / 100) << file << ": the fire shows through the board";
        delete flame;
        CHeldMap::Destroy();
    }
    // The atlas belongs to this test's device.
    CExplosionVoxel::InvalidateStaticDeviceObjects();
}
