// The held board: which file makes which board, its limits in front of the
// camera, turning, pages, and what is drawn.
#include "ObserverFixture.h"

#include "meshgen/Shapes.h"
#include "meshgen/XModel.h"
#include "scene/meshes/Mesh.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

namespace {

using namespace observertest;

// Gives the boards their models: a flat map, a phone and a brief of 13 pages. There is one held
// board at a time, reached through static calls, so tests that try several files destroy each
// board before they create the next.
class HeldMapTest : public ObserverTest {
protected:
    void SetUp() override
    {
        ObserverTest::SetUp();
        m_camera->SetFieldOfView(0.785f);
        Record("grgMap.x", {-1, -1, 0}, {1, 1, 0.02f});
        Record("phone.x", {-0.2f, -0.5f, 0}, {0.2f, 0.5f, 0.1f});
        // The brief: one page a frame, each its own subset.
        std::vector<meshgen::XFrame> pages;
        for (int page = 0; page < 13; ++page) {
            char name[8];
            // The precision pads to three digits, NL000 to NL012. That is five characters and the
            // end mark, which fit in the eight.
            std::snprintf(name, sizeof name, "NL%.3d", page);
            meshgen::XFrame frame = meshgen::XFrame::At(name, {0, 0, 0});
            frame.meshes.push_back(meshgen::GreyBox(std::string(name) + "Mesh", {-1, -1, 0}, {1, 1, 0.02f}));
            pages.push_back(frame);
        }
        // The model is written before its record is made, so the record names a file that exists.
        m_models.Write("NineLine.x", meshgen::WriteXText(pages));
        new CMeshProperties("NineLine.x");
    }
};

TEST_F(HeldMapTest, theFileNamesTheKindAndAnUnknownFileMakesNoBoard)
{
    struct Row {
        const char* file;
        int kind;
        float radius;
    } rows[] = {{"GRGMAP.X", CHeldMap::kKindMap, 0.6f},
                {"NineLine.x", CHeldMap::kKindNineLine, 0.6f},
                {"phone.x", CHeldMap::kKindOther, 1.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        CHeldMap* board = CHeldMap::Create(row.file);
        ASSERT_NE(nullptr, board);
        // While a board is held, Create returns it whatever file is asked for. This is why each
        // pass has to end with Destroy.
        EXPECT_EQ(board, CHeldMap::Create("phone.x")) << "a second board is the first";
        EXPECT_EQ(row.kind, board->GetKind());
        D3DXVECTOR3 center;
        // The scale fits the mesh to a fixed size in the hand: bounding radius times scale is 0.6
        // for the map and the brief and 1.0 for another board, whatever the size of the model.
        EXPECT_NEAR(row.radius, board->GetMesh()->GetBoundingSphere(&center) * board->GetScale(), 1e-4f);
        EXPECT_EQ(0.0f, board->GetAngle());
        CHeldMap::Destroy();
        EXPECT_EQ(nullptr, CHeldMap::GetHeldMap());
    }
    // A file without a record gives null and no message box.
    EXPECT_EQ(nullptr, CHeldMap::Create("radio.x"));
    EXPECT_TRUE(platform::MessageBoxService::History().empty());
}

TEST_F(HeldMapTest, theBoardKeepsWithinItsDepthsAndNearThePicturesBottomEdge)
{
    struct Row {
        const char* file;
        float nearest, farthest;
    } rows[] = {{"grgMap.x", 0.8f, 1.7f}, {"phone.x", 1.0f, 2.5f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        CHeldMap* board = CHeldMap::Create(row.file);
        // A change of 10 goes far past either limit, so the depth stops at the limit itself.
        board->RotateAndRaise(0, -10);
        EXPECT_NEAR(row.nearest, board->GetOffset()->z, 1e-5f);
        board->RotateAndRaise(0, 10);
        EXPECT_NEAR(row.farthest, board->GetOffset()->z, 1e-5f);
        CHeldMap::Destroy();
    }
    CHeldMap* map = CHeldMap::Create("grgMap.x");
    // The second argument is a change of depth and not a target, so the distance still missing to
    // 1.0 is passed.
    map->RotateAndRaise(0, 1.0f - map->GetOffset()->z);
    ASSERT_NEAR(1.0f, map->GetOffset()->z, 1e-5f);
    map->MoveTo(0.3f, 5);
    // With a field of view of 0.785 the picture's bottom edge at depth 1 lies at -tan(0.785 / 2) =
    // -0.414. The board's y is kept within 0.2 of it, between -0.614 and -0.214, so both 5 and -5
    // end at a limit.
    EXPECT_NEAR(-0.214f, map->GetOffset()->y, 1e-3f);
    EXPECT_EQ(0.3f, map->GetOffset()->x) << "sideways without limit";
    map->MoveTo(-7, -5);
    EXPECT_NEAR(-0.614f, map->GetOffset()->y, 1e-3f);
    EXPECT_EQ(-7.0f, map->GetOffset()->x);
    D3DXVECTOR3 position;
    EXPECT_EQ(*map->GetOffset(), *map->GetPosition(&position)) << "dragged in the camera's frame";
}

TEST_F(HeldMapTest, onlyTheMapTurns)
{
    for (const char* file : {"grgMap.x", "NineLine.x", "phone.x"}) {
        CHeldMap* board = CHeldMap::Create(file);
        board->RotateAndRaise(0.3f, 0);
        // The angle runs against the argument, so 0.3 turns the map to -0.3. The brief and the
        // phone stay at 0.
        EXPECT_EQ(board->GetKind() == CHeldMap::kKindMap ? -0.3f : 0.0f, board->GetAngle()) << file;
        CHeldMap::Destroy();
    }
}

TEST_F(HeldMapTest, pagesAreTheBriefsFramesAndOtherBoardsIgnoreThem)
{
    CHeldMap* brief = CHeldMap::Create("NineLine.x");
    EXPECT_EQ(0, brief->GetMesh()->GetSelectedSubset()) << "a new brief opens on NL000";
    // The call is static and acts on whichever board is held at the moment.
    CHeldMap::SelectPage(12);
    EXPECT_EQ(12, brief->GetMesh()->GetSelectedSubset());
    CHeldMap::Destroy();
    CHeldMap* phone = CHeldMap::Create("phone.x");
    CHeldMap::SelectPage(3);
    // The phone's mesh stays at -1: neither this call nor the page chosen on the brief before it
    // has an effect here.
    EXPECT_EQ(-1, phone->GetMesh()->GetSelectedSubset());
}

TEST_F(HeldMapTest, theBoardIsPlacedBeforeTheCameraAndHiddenWhileTheInstrumentIsRaised)
{
    LookAlong(0, 0, 10);
    CHeldMap* phone = CHeldMap::Create("phone.x");
    phone->Place();
    D3DXVECTOR3 expected;
    // The offset is in the camera's frame, so taking it through the camera's world matrix gives
    // the place where the board must be.
    D3DXVec3TransformCoord(&expected, phone->GetOffset(), m_camera->GetWorldMatrix());
    const D3DXMATRIX& world = *phone->GetWorldMatrix();
    EXPECT_NEAR(expected.x, world._41, 1e-4f);
    EXPECT_NEAR(expected.z, world._43, 1e-4f);
    EXPECT_LT(world._43, 10.0f) << "low in the picture";

    // Goes through Render alone. A board draws nothing there in any case, so its real drawing is
    // checked below through RenderTransparent.
    const auto drawsOf = [&](CHeldMap* board) {
        m_device.Recorder().ClearRecords();
        board->Render(m_device.Get());
        return m_device.Recorder().Draws().size();
    };
    EXPECT_EQ(0u, drawsOf(phone)) << "the board waits for the transparent pass";
    // A copy, since the pointer would show the changed value if raising the instrument moved the
    // board.
    const D3DXVECTOR3 offset = *phone->GetOffset();
    CRangeFinder::Create(m_camera->GetWorldMatrix());
    EXPECT_EQ(0u, drawsOf(phone));
    EXPECT_EQ(offset, *phone->GetOffset());
    D3DXVECTOR3 ahead = MatrixRow(*m_camera->GetWorldMatrix(), 2);
    EXPECT_EQ(FLT_MAX, phone->Pick(m_camera->GetWorldMatrix(), &ahead)) << "not in the beam";
    CRangeFinder::Destroy();
    CHeldMap::Destroy();
    // Every board waits for the transparent pass and is drawn over the
    // scene: the ground ahead of a low eye would otherwise cut it off. It
    // leaves its depth, so what is drawn after it hides behind it.
    for (const char* file : {"grgMap.x", "NineLine.x", "phone.x"}) {
        CHeldMap* board = CHeldMap::Create(file);
        EXPECT_EQ(0u, drawsOf(board)) << file;
        m_device.Recorder().ClearRecords();
        board->RenderTransparent(m_device.Get());
        ASSERT_FALSE(m_device.Recorder().Draws().empty()) << file;
        // The state recorded with the first draw, not the device's present state, which has been
        // set back by the time RenderTransparent returns.
        const auto& drawn = m_device.Recorder().Draws()[0].renderState;
        EXPECT_EQ(DWORD(D3DCMP_ALWAYS), drawn[D3DRS_ZFUNC]) << file << " is drawn over the scene";
        EXPECT_TRUE(drawn[D3DRS_ZENABLE] && drawn[D3DRS_ZWRITEENABLE]) << file << " leaves its depth";
        // Both start at the opposite of what is expected, so a query that wrote nothing would fail
        // the checks.
        DWORD zEnable = FALSE, zFunc = D3DCMP_ALWAYS;
        m_device->GetRenderState(D3DRS_ZENABLE, &zEnable);
        m_device->GetRenderState(D3DRS_ZFUNC, &zFunc);
        EXPECT_EQ(DWORD(TRUE), zEnable) << file << " and set back";
        EXPECT_EQ(DWORD(D3DCMP_LESSEQUAL), zFunc) << file << " and set back";
        CHeldMap::Destroy();
    }
}

} // namespace
