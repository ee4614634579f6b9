// The random building generator: which footprints a tile fits, the tile
// scale of the current building, and the order of its random draws.
#include "buildings/AtlasFolder.h"
#include "buildings/Building.h"

#include "platform/math/Random.h"

#include <gtest/gtest.h>

#include <numbers>

using buildingtest::AtlasFolder;
using buildingtest::AtlasTile;

namespace {

class GeneratorTest : public testing::Test {
protected:
    void SetUp() override { CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234)); }
    void TearDown() override
    {
        CBuilding::DeleteAll();
        CGameObject::DeleteAll();
        CGameObject::SetMainWindow(nullptr);
    }
    // One door and one window tile, both of the given world size.
    void WriteSingleTiles(float width, float height)
    {
        for (AtlasTile& t : m_folder.tiles) {
            if (std::string(t.group) == "WindowTextures" || std::string(t.group) == "DoorTextures")
                t.worldW = width, t.worldH = height;
        }
        m_folder.tiles.erase(m_folder.tiles.begin() + 1); // the second door
        m_folder.Write();
    }
    // Frees the atlas at the end by way of the last building.
    static int Generate(BldgDesc& d)
    {
        const int n = CBuilding::GenerateRandomDescription(d);
        return n;
    }
    AtlasFolder m_folder;
};

} // namespace

TEST_F(GeneratorTest, AcceptsAFootprintWhoseBaysAreWithinAFifthOfTheTile)
{
    WriteSingleTiles(2.0f, 3.0f);
    struct Case {
        float xdim, ydim;
        int result, xRepeat, yRepeat;
    } cases[] = {
        {7.0f, 4.4f, 1, 4, 2},  // bays of 1.75 and 2.2
        {0.9f, 4.4f, 0, 0, 0},  // rounds to no bay at all
        {2.5f, 4.4f, 0, 1, 0},  // one bay of 2.5, more than 2.4
        {4.8f, 3.2f, 1, 2, 2},  // 2.4 and 1.6, the bounds themselves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdim);
        platform::SRand(7);
        BldgDesc d;
        d.Xdim = c.xdim, d.Ydim = c.ydim;
        EXPECT_EQ(c.result, Generate(d));
        if (c.result) {
            EXPECT_EQ(c.xRepeat, d.XdoorRepeat);
            EXPECT_EQ(c.yRepeat, d.YdoorRepeat);
            EXPECT_EQ(c.xRepeat, d.XwindowRepeat);
            EXPECT_EQ(3.0f, d.GrndFloorHeight);
        } else {
            EXPECT_EQ(c.xRepeat, d.XdoorRepeat);
        }
    }
    new CBuilding(0, 0, BldgDesc());
}

TEST_F(GeneratorTest, TheCurrentBuildingsTileScaleMakesTilesLarger)
{
    WriteSingleTiles(2.0f, 3.0f);
    BldgDesc big;
    big.Stories = 1, big.Xdim = 6, big.Ydim = 9, big.GrndFloorHeight = 4.5f, big.XdoorRepeat = 2, big.YdoorRepeat = 3;
    new CBuilding(0, 0, big);
    ASSERT_FLOAT_EQ(1.5f, CBuilding::GetCurrentBuilding()->GetTileScale());
    BldgDesc d;
    d.Xdim = 7.0f, d.Ydim = 6.2f;
    ASSERT_EQ(1, Generate(d));
    // Tiles count 3 wide: two bays of 3.5 and two of 3.1, where tiles of 2
    // would have made four and three.
    EXPECT_EQ(2, d.XdoorRepeat);
    EXPECT_EQ(2, d.YdoorRepeat);
    EXPECT_FLOAT_EQ(4.5f, d.GrndFloorHeight);
    EXPECT_FLOAT_EQ(4.5f, d.UpperFloorHeight);
}

TEST_F(GeneratorTest, DrawsNineRandomNumbersInItsStatedOrder)
{
    // Three of each tile that the generator draws from, all 2 x 3, so that
    // every draw shows in the result.
    m_folder.tiles.clear();
    int x = 0;
    for (const char* group : {"DoorTextures", "WindowTextures", "CorniceTextures", "RoofTextures", "WallTextures",
                              "ColorTextures", "DomeTextures", "AwningTextures", "BalconyTextures"})
        for (int i = 0; i < 3; ++i, x += 8)
            m_folder.tiles.push_back({group, x, 0, 8, 8, 2.0f, 3.0f, 0xFFFFFFFF});
    m_folder.marks.clear();
    m_folder.Write();
    for (unsigned seed : {1u, 2u, 99u, 12345u}) {
        SCOPED_TRACE(seed);
        platform::SRand(seed);
        int r[10];
        for (int& v : r)
            v = platform::Rand();
        platform::SRand(seed);
        BldgDesc d;
        d.Xdim = 4.0f, d.Ydim = 6.0f;
        ASSERT_EQ(1, Generate(d));
        EXPECT_EQ(r[0] % 3 + 2, d.Stories);
        EXPECT_EQ(r[1] % 3, d.DoorTex);
        EXPECT_EQ(r[2] % 3, d.WallTex);
        EXPECT_EQ(r[3] % 3, d.RoofTex);
        EXPECT_EQ(r[4] % 3, d.WindowTex);
        EXPECT_EQ(r[5] % 3, d.CorniceTex);
        EXPECT_EQ((r[6] & 1) != 0, (d.Flags & BldgDesc::kCornice) != 0);
        EXPECT_EQ((r[7] & 1) != 0, (d.Flags & BldgDesc::kDome) != 0);
        EXPECT_EQ(r[8] % 3, d.DomeStyle);
        EXPECT_EQ(r[9], platform::Rand());
        // What the generator sets besides its draws.
        EXPECT_EQ(0, d.Flags & ~(BldgDesc::kCornice | BldgDesc::kDome));
        EXPECT_FLOAT_EQ(0.125f, d.GrndFloorThickness);
        EXPECT_FLOAT_EQ(0.75f, d.CorniceHeight);
        EXPECT_EQ(8, d.XcorniceRepeat); // a 2 x 3 cornice tile is 0.5 wide at 0.75 high
        EXPECT_EQ(12, d.YcorniceRepeat);
        EXPECT_FLOAT_EQ(0.9f, d.DomeDiameterFactor);
        EXPECT_FLOAT_EQ(std::numbers::pi_v<float> / 4, d.AwningAngle);
        EXPECT_EQ(1, d.DoorMaskPosX);
        const float walls = 3.0f + float(d.Stories - 1) * 3.0f;
        EXPECT_FLOAT_EQ(walls, d.WallHeight);
        EXPECT_FLOAT_EQ((d.Flags & BldgDesc::kCornice) ? walls + 0.75f : walls, d.Zdim);
    }
    new CBuilding(0, 0, BldgDesc());
}
