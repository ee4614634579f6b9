// The building atlas: read lazily once, freed with the last building and
// read again; the doorway outlines found in the outline bitmap; the tile
// scale of a building.
#include "buildings/AtlasFolder.h"
#include "buildings/Building.h"
#include "buildings/BuildingMeshWriter.h"

#include "platform/win/MessageBox.h"

#include <gtest/gtest.h>

#include <filesystem>

using buildingtest::AtlasFolder;
using buildingtest::AtlasTile;
using buildingtest::Mark;

namespace {

// Runs the static atlas of CBuilding against small atlas files that each test writes for itself. A
// test changes the tile and mark lists of its folder, writes them out, then causes a load, either
// by constructing a building or by calling LoadTextureSpecs, and reads the tiles back through the
// static getters. The atlas is shared by the buildings and goes with the last one, so changed
// files show only after the count has fallen to nothing. A test that loads without a building
// therefore has to create one before it ends.
std::vector<std::pair<int, int>> Points(const std::vector<POINT>& points)
{
    std::vector<std::pair<int, int>> out;
    for (const POINT& p : points)
        out.emplace_back(int(p.x), int(p.y));
    return out;
}

// The tests create buildings with new and mostly leave them behind; TearDown deletes them, and the
// atlas goes with the last one. Without that, the next test would still see the tiles of this one.
class AtlasTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The message history outlives a test, and the outline test expects exactly one box in it.
        platform::MessageBoxService::ClearHistory();
        // The handle is a made-up value and no real window, so it is set back to null when the
        // test ends.
        CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
    }
    void TearDown() override
    {
        CBuilding::DeleteAll();
        CGameObject::DeleteAll();
        CGameObject::SetMainWindow(nullptr);
    }
    AtlasFolder m_folder;
};

} // namespace

TEST_F(AtlasTest, IsReadWithTheFirstBuildingFreedWithTheLastAndReadAgain)
{
    m_folder.Write();
    // Writing the files loads nothing; the read waits for the first constructor.
    EXPECT_FALSE(CBuilding::AreTextureSpecsLoaded());
    auto* first = new CBuilding(0, 0, BldgDesc());
    ASSERT_TRUE(CBuilding::AreTextureSpecsLoaded());
    EXPECT_EQ(256, CBuilding::GetAtlasWidth());
    EXPECT_EQ(2, CBuilding::GetTextureCount(CBuilding::kDoorTextures));
    EXPECT_EQ(3, CBuilding::GetTextureCount(CBuilding::kColorTextures));
    // A second building does not read the files again: a change to them
    // shows only after the last building has gone.
    m_folder.tiles.push_back({"DoorTextures", 32, 0, 10, 20, 2.0f, 3.0f, buildingtest::kDoorColor});
    // The file now holds three door tiles while the loaded atlas still has two.
    m_folder.Write();
    auto* second = new CBuilding(5, 0, BldgDesc());
    EXPECT_EQ(2, CBuilding::GetTextureCount(CBuilding::kDoorTextures));
    // The building that caused the read goes first, which shows that the atlas depends on the
    // number left and not on its first user.
    delete first;
    EXPECT_TRUE(CBuilding::AreTextureSpecsLoaded());
    delete second;
    EXPECT_FALSE(CBuilding::AreTextureSpecsLoaded());
    // The count can be asked for without an atlas and is then 0.
    EXPECT_EQ(0, CBuilding::GetTextureCount(CBuilding::kDoorTextures));
    // This is a first building again, so the files are read anew and the door tile added above
    // appears: 2 + 1 = 3.
    new CBuilding(0, 0, BldgDesc());
    EXPECT_EQ(3, CBuilding::GetTextureCount(CBuilding::kDoorTextures));
}

TEST_F(AtlasTest, TilesReadTheirAttributesAndAMissingGroupHasNoEntries)
{
    // Going through std::string compares the group names by their characters.
    m_folder.tiles.erase(std::remove_if(m_folder.tiles.begin(), m_folder.tiles.end(),
                                        [](const AtlasTile& t) { return std::string(t.group) == "DomeTextures"; }),
                         m_folder.tiles.end());
    m_folder.Write();
    // This loads the atlas with no building alive, so no destructor is due yet that would free it.
    CBuilding::LoadTextureSpecs();
    EXPECT_EQ(0, CBuilding::GetTextureCount(CBuilding::kDomeTextures));
    const BldgTextureSpec& window = CBuilding::GetTexture(CBuilding::kWindowTextures, 0);
    EXPECT_EQ(2.0f, window.WorldWidth);
    EXPECT_EQ(2.5f, window.WorldHeight);
    EXPECT_EQ(96, window.TextureX);
    EXPECT_EQ(10, window.TextureHeight);
    float u, v;
    CBuilding::GetDefaultColorCoords(&u, &v);
    // The coordinates are texel positions divided by the atlas size: 200 / 256 = 0.78125 and 8 /
    // 256 = 0.03125.
    EXPECT_FLOAT_EQ(200.0f / 256, u);
    EXPECT_FLOAT_EQ(8.0f / 256, v);
    new CBuilding(0, 0, BldgDesc()); // so the teardown frees the atlas
}

TEST_F(AtlasTest, OutlinePairsEachOuterPointWithTheNearestFreeInnerPoint)
{
    // The worked example, and a tie that the first collected inner point wins.
    struct Case {
        // In the first case (0, 0) is nearest to (2, 1), with squared distance 5 against 50 and
        // 29. Then (0, 5) takes (2, 5), and (9, 0) gets (7, 1), the only one left.
        std::vector<POINT> outer, inner;
        // The result alternates outer and inner points in the order of the outer ones. In the tie,
        // (0, 10) is at squared distance 9 + 4 = 13 from both inner points. In the last case the
        // nearer (0, 5) is taken although it comes second, and (2, 4) stays unused.
        std::vector<std::pair<int, int>> outline;
    } cases[] = {
        {{{0, 0}, {0, 5}, {9, 0}}, {{2, 1}, {7, 1}, {2, 5}}, {{0, 0}, {2, 1}, {0, 5}, {2, 5}, {9, 0}, {7, 1}}},
        {{{0, 10}, {9, 19}}, {{3, 8}, {3, 12}}, {{0, 10}, {3, 8}, {9, 19}, {3, 12}}},
        {{{0, 4}}, {{2, 4}, {0, 5}}, {{0, 4}, {0, 5}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.outline, Points(CBuilding::PairOutlinePoints(c.outer, c.inner)));
}

TEST_F(AtlasTest, DoorwayOutlinesComeFromTheBitmapsGreenAndRedPixels)
{
    // Door 0: the worked example of three pairs; door 1: red pixels without
    // green ones; door 2: a white pixel is both; door 3: two green and one
    // red; door 4: a tie, as the bitmap orders it.
    const std::uint32_t G = buildingtest::kGreen, R = buildingtest::kRed;
    // A mark gives the door, the position and the colour. The outlines expected below have the
    // same positions, so they count from the door's own corner and not from that of the atlas.
    m_folder.marks = {Mark{0, 0, 0, G}, Mark{0, 0, 5, G}, Mark{0, 9, 0, G},
                      Mark{0, 2, 1, R}, Mark{0, 7, 1, R}, Mark{0, 2, 5, R}};
    // The new doors go to places 2, 3 and 4 of the list, straight after the two doors already
    // there, because a door's index follows from its place among the tiles. At 10 wide and 16
    // apart they do not overlap.
    for (int x : {32, 48, 64})
        m_folder.tiles.insert(m_folder.tiles.begin() + 2 + (x - 32) / 16,
                              {"DoorTextures", x, 0, 10, 20, 2.0f, 3.0f, buildingtest::kDoorColor});
    // Door 4 lists its red pixel at y = 12 before the one at y = 8, yet (3, 8) wins the tie below:
    // what counts is the order in which the bitmap is scanned, not the order of the marks.
    m_folder.marks.insert(m_folder.marks.end(), {Mark{1, 4, 4, R}, Mark{2, 0, 3, buildingtest::kWhite},
                                                 Mark{3, 0, 2, G}, Mark{3, 0, 8, G}, Mark{3, 4, 4, R},
                                                 Mark{4, 0, 10, G}, Mark{4, 9, 19, G}, Mark{4, 3, 12, R},
                                                 Mark{4, 3, 8, R}});
    m_folder.Write();
    CBuilding::LoadTextureSpecs();
    ASSERT_EQ(5, CBuilding::GetTextureCount(CBuilding::kDoorTextures));
    auto outline = [](int d) { return Points(CBuilding::GetTexture(CBuilding::kDoorTextures, d).Outline); };
    using P = std::vector<std::pair<int, int>>;
    EXPECT_EQ((P{{0, 0}, {2, 1}, {0, 5}, {2, 5}, {9, 0}, {7, 1}}), outline(0));
    EXPECT_EQ(P{}, outline(1));
    // The one white pixel gives one outer and one inner point at the same place, so the pair
    // repeats it.
    EXPECT_EQ((P{{0, 3}, {0, 3}}), outline(2));
    EXPECT_EQ(P{}, outline(3));
    EXPECT_EQ((P{{0, 10}, {3, 8}, {9, 19}, {3, 12}}), outline(4));
    // Only the unequal counts are reported.
    const auto& boxes = platform::MessageBoxService::History();
    // Door 1 has no green pixel and one red, and still gives no box; only door 3, with two against
    // one, does.
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Green pixels not equal to red pixels for doorway 3", boxes[0].text);
    EXPECT_EQ("CBuilding::InitializeOpenings()", boxes[0].caption);
    // The atlas was loaded without a building, so this one is there for its deletion to free it.
    new CBuilding(0, 0, BldgDesc());
}

TEST_F(AtlasTest, TileScaleIsOneWhenBaysMatchTheTilesWorldSize)
{
    m_folder.Write();
    struct Case {
        // With one storey the upper height of 1 has no say: it does not fit the window tile's 2.5,
        // and the scale is 1 all the same.
        int stories;
        float xdim, ydim, ground, upper;
        float scale;
    } cases[] = {
        {1, 4.0f, 6.0f, 3.0f, 1.0f, 1.0f},   // door 2 x 3: two and three bays of 2
        {1, 6.0f, 9.0f, 4.5f, 1.0f, 1.5f},
        {2, 4.0f, 6.0f, 3.0f, 2.5f, 1.0f},   // window 2 x 2.5, one column per side... of 4 and 6
    };
    for (const Case& c : cases) {
        BldgDesc d;
        d.Stories = c.stories, d.Xdim = c.xdim, d.Ydim = c.ydim, d.GrndFloorHeight = c.ground;
        d.UpperFloorHeight = c.upper;
        // The bay counts are worked back from the expected scale. For 6 x 9 at 1.5 they are 6 / 2
        // / 1.5 = 2 and 9 / 2 / 1.5 = 3, so a bay is 3 wide, one and a half times the door tile's
        // 2, just as 4.5 is to its height of 3.
        d.XdoorRepeat = int(c.xdim / 2 / c.scale), d.YdoorRepeat = int(c.ydim / 2 / c.scale);
        d.XwindowRepeat = d.XdoorRepeat, d.YwindowRepeat = d.YdoorRepeat;
        auto* building = new CBuilding(0, 0, d);
        EXPECT_FLOAT_EQ(c.scale, building->GetTileScale()) << c.stories << " " << c.xdim;
    }
}

TEST_F(AtlasTest, GroupsLeftOutOfTheFileGiveDefaultTilesAndNoRandomBuildings)
{
    for (const char* left : {"AwningTextures", "WallTextures"})
        m_folder.tiles.erase(std::remove_if(m_folder.tiles.begin(), m_folder.tiles.end(),
                                            [&](const AtlasTile& t) { return std::string(t.group) == left; }),
                             m_folder.tiles.end());
    m_folder.Write();
    BldgDesc d;
    // The awning is switched on although its group is gone, so the mesh has to ask for a tile that
    // is not there.
    d.Flags = BldgDesc::kAwningPosY;
    d.AwningTex = -3; // no file writes one, but a hand-edited file can
    d.ComputeHeights();
    auto* building = new CBuilding(0, 0, d);
    EXPECT_EQ(0, CBuilding::GetTextureCount(CBuilding::kWallTextures));
    // Index 0 is already out of range in an empty group; the default tile, 10 wide, is returned
    // instead.
    EXPECT_EQ(10.0f, CBuilding::GetTexture(CBuilding::kWallTextures, 0).WorldWidth);
    // In a group with entries, an index outside it gives the nearest one: with three colours 7
    // reads as 2, and -1 reads as 0.
    EXPECT_EQ(CBuilding::GetTexture(CBuilding::kColorTextures, 2).TextureX,
              CBuilding::GetTexture(CBuilding::kColorTextures, 7).TextureX);
    EXPECT_EQ(CBuilding::GetTexture(CBuilding::kColorTextures, 0).TextureX,
              CBuilding::GetTexture(CBuilding::kColorTextures, -1).TextureX);
    // The mesh is built from the default tiles.
    BldgDesc built = building->GetDesc();
    std::vector<BUILDINGVERTEX> vertices(100);
    std::vector<WORD> indices(100);
    CBuildingMeshWriter writer(vertices.data(), 100, indices.data(), 100);
    CBuilding::GenerateMesh(built, writer);
    // That makes 56 vertices, well within the 100 that the writer was given room for.
    EXPECT_EQ(9 * 4 + 20, writer.GetWrittenVertexCount());
    BldgDesc random;
    random.Xdim = 4, random.Ydim = 6;
    // With no wall tiles to draw on, the call returns 0 even for a size that is filled in.
    EXPECT_EQ(0, CBuilding::GenerateRandomDescription(random));
}
