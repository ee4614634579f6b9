// The custom terrain texture: its bitmap headers, the colour by height, the
// route's track and where rows land; written whole or not at all.
#include "TerrainFixture.h"

#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "platform/win/MessageBox.h"
#include "resources/TerrainTextures.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using platform::MessageBoxService;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The Default ramp at u, as the texture blends it.
Rgb RampAt(float u)
{
    const DWORD* ramp = TerrainRampTexels(156);
    const float t = kTerrainRampWidth * u;
    const int i0 = std::min(int(t), kTerrainRampWidth - 1);
    const int i1 = std::min(i0 + 1, kTerrainRampWidth - 1);
    const float f = t - i0;
    auto channel = [&](int shift) {
        return int(((ramp[i0] >> shift) & 0xFF) * (1 - f) + ((ramp[i1] >> shift) & 0xFF) * f);
    };
    return Rgb{channel(16), channel(8), channel(0)};
}

class TerrainTrackTextureTest : public terraintest::TerrainFixture {
protected:
    void SetUp() override
    {
        TerrainFixture::SetUp();
        MessageBoxService::SetScripted(true);
        MessageBoxService::ClearHistory();
    }
    void TearDown() override
    {
        CMission::DeleteAll(-1);
        MessageBoxService::SetScripted(false);
        TerrainFixture::TearDown();
    }

    // 128 x 128 cells of 1 m: water west of column 32, a 100 m plateau east
    // of it. Each grid unit is 8 pixels of the picture.
    void OpenCoast()
    {
        Open(semgen::MakeGrid(128, 128, 1.0f, [](int c, int) { return c < 32 ? 0.0f : 100.0f; }));
    }

    std::string Create()
    {
        const std::string path = m_folder.File("ground_tex.bmp");
        EXPECT_EQ(0, CTerrain::CreateTrackTexture(path.c_str()));
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The pixel of grid point (x, y): image row 0 is the file's last row.
    static Rgb At(const std::string& bmp, float x, float y)
    {
        const int k = int(x * 8), j = int(y * 8);
        const std::size_t at = 54 + 3 * std::size_t(k + (1023 - j) * 1024);
        return Rgb{(unsigned char)bmp[at + 2], (unsigned char)bmp[at + 1], (unsigned char)bmp[at]};
    }
};

TEST_F(TerrainTrackTextureTest, theBitmapIs1024SquareWith24BitsBottomUp)
{
    OpenCoast();
    const std::string bmp = Create();
    ASSERT_EQ(3145782u, bmp.size());
    EXPECT_EQ("BM", bmp.substr(0, 2));
    auto u32 = [&](std::size_t at) {
        return unsigned((unsigned char)bmp[at]) | unsigned((unsigned char)bmp[at + 1]) << 8 |
               unsigned((unsigned char)bmp[at + 2]) << 16 | unsigned((unsigned char)bmp[at + 3]) << 24;
    };
    EXPECT_EQ(3145782u, u32(2));
    EXPECT_EQ(54u, u32(10));
    EXPECT_EQ(40u, u32(14));
    EXPECT_EQ(1024u, u32(18));
    EXPECT_EQ(1024u, u32(22));
    EXPECT_EQ(24u << 16 | 1u, u32(26));
    EXPECT_EQ(0u, u32(30));
    EXPECT_EQ(2834u, u32(38));
    EXPECT_EQ(2834u, u32(42));
}

TEST_F(TerrainTrackTextureTest, waterTakesTheRampAtFiveHundredthsAndTheSummitItsLastTexel)
{
    OpenCoast();
    const std::string bmp = Create();
    EXPECT_EQ(RampAt(0.05f), At(bmp, 10, 10));
    const DWORD last = TerrainRampTexels(156)[kTerrainRampWidth - 1];
    const Rgb summit{int((last >> 16) & 0xFF), int((last >> 8) & 0xFF), int(last & 0xFF)};
    EXPECT_EQ(summit, At(bmp, 80, 10));
    EXPECT_EQ(summit, At(bmp, 80, 120));
}

// Water along the first rows of the grid: the picture's top rows, which the
// file keeps last.
TEST_F(TerrainTrackTextureTest, gridRowZeroIsThePicturesTopRow)
{
    Open(semgen::MakeGrid(128, 128, 1.0f, [](int, int r) { return r < 32 ? 0.0f : 100.0f; }));
    const std::string bmp = Create();
    const std::size_t lastFileRow = 54 + 3 * std::size_t(1023 * 1024);
    const Rgb water = RampAt(0.05f);
    EXPECT_EQ(water, (Rgb{(unsigned char)bmp[lastFileRow + 2], (unsigned char)bmp[lastFileRow + 1],
                          (unsigned char)bmp[lastFileRow]}));
    EXPECT_NE(water, (Rgb{(unsigned char)bmp[56], (unsigned char)bmp[55], (unsigned char)bmp[54]}));
}

// A route along y = 64 over the plateau: the track within 4 units, the
// ground from 12 on, half of each at 8.
TEST_F(TerrainTrackTextureTest, theRouteIsDrawnAsATrackThatBlendsIntoTheGround)
{
    OpenCoast();
    CMission* mission = new CMission;
    new CWaypoint(40, 64, mission);
    new CWaypoint(120, 64, mission);
    mission->RebuildSpline();
    ASSERT_EQ(mission, CMission::GetCurrentMission());
    const std::string bmp = Create();
    const Rgb track{64, 32, 0};
    const Rgb ground = At(bmp, 80, 20);
    EXPECT_EQ(track, At(bmp, 80, 64));
    EXPECT_EQ(track, At(bmp, 80, 68));
    EXPECT_EQ(track, At(bmp, 80, 60));
    EXPECT_EQ((Rgb{int(ground.r * 0.5f + 32), int(ground.g * 0.5f + 16), int(ground.b * 0.5f)}), At(bmp, 80, 72));
    EXPECT_EQ(ground, At(bmp, 80, 76));
    EXPECT_EQ(ground, At(bmp, 80, 52));
}

// No land above 0 m: no division by nothing, every pixel is water.
TEST_F(TerrainTrackTextureTest, aTerrainWithoutLandIsAllWater)
{
    Open(semgen::MakeGrid(128, 128, 1.0f, [](int, int) { return -5.0f; }));
    const std::string bmp = Create();
    ASSERT_EQ(3145782u, bmp.size());
    EXPECT_EQ(RampAt(0.05f), At(bmp, 0, 0));
    EXPECT_EQ(RampAt(0.05f), At(bmp, 127, 127));
}

// The target is a folder: the file cannot be made, and no half-written or
// temporary file stays beside it.
TEST_F(TerrainTrackTextureTest, aFileThatCannotBeWrittenIsReportedAndLeavesNothing)
{
    OpenCoast();
    const std::string path = m_folder.File("ground_tex.bmp");
    std::filesystem::create_directory(path);
    EXPECT_EQ(0, CTerrain::CreateTrackTexture(path.c_str()));
    ASSERT_EQ(1u, MessageBoxService::History().size());
    EXPECT_EQ("Failed to open output bitmap file\n\n" + path + ": Is a directory", MessageBoxService::History()[0].text);
    EXPECT_EQ("Save failed", MessageBoxService::History()[0].caption);
    EXPECT_EQ(unsigned(MB_ICONWARNING), MessageBoxService::History()[0].type);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"ground.sem", "ground_tex.bmp"}), names);
}

} // namespace
