/*
 * Checks how a terrain file is opened, queried, edited and refused. Each test but one writes a
 * small grid to its own temporary folder, opens it through CTerrain and compares the answers with
 * numbers worked out from the samples. The open terrain, the message box history and the
 * write-denial switch are reached through static calls and so outlive a test; the fixture clears
 * the history before each test and resets the other two after it. Heights come back in grid units,
 * which are metres divided by the cell size.
 */
#include "platform/fs/MappedFile.h"
#include "platform/win/MessageBox.h"
#include "semgen/SemWriter.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"
#include "terrain/Terrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

namespace {

using platform::MessageBoxService;

// Small terrains written for each test; the open file is closed afterwards so
// tests do not see each other's terrain.
class ElevationFileTest : public testing::Test {
protected:
    // Boxes shown by an earlier test would otherwise pass for this test's in the checks for no box
    // and for the last box.
    void SetUp() override { MessageBoxService::ClearHistory(); }
    void TearDown() override
    {
        CTerrain::CloseDEMfile();
        // Done here and not in the test that sets it, because a failed ASSERT leaves that test
        // early while TearDown still runs.
        platform::MappedFile::DenyWriteAccess(false);
    }

    // EXPECT and not ASSERT, since a fatal assertion needs a function that returns void. After a
    // failed write the path is still returned.
    std::string Write(const std::string& name, const semgen::ElevationGrid& grid)
    {
        std::string path = m_folder.File(name);
        EXPECT_TRUE(semgen::WriteSemFile(path, grid));
        return path;
    }

    // A 4 x 4 grid of 2-metre cells whose samples are easy to tell apart.
    std::string WriteSmall()
    {
        // The factor 10 per row and 2 per column shows which sample an answer came from: 12 metres
        // is column 1, row 1.
        semgen::ElevationGrid grid = semgen::MakeGrid(4, 4, 2.0f, [](int c, int r) {
            return static_cast<float>(10 * r + 2 * c);
        });
        grid.At(3, 3) = -40; // in the last column and row, which never give a height
        grid.At(0, 2) = -8;
        return Write("small.sem", grid);
    }

    std::string LastBoxText() const
    {
        // Gives an empty text when no box was shown, so a comparison fails plainly where back() on
        // an empty history would be undefined.
        return MessageBoxService::History().empty() ? "" : MessageBoxService::History().back().text;
    }

    testsupport::TempFolder m_folder;
};

TEST_F(ElevationFileTest, opensAndDescribesTheGrid)
{
    testsupport::StartEmptyLog();
    std::string path = WriteSmall();
    ASSERT_TRUE(CTerrain::OpenDEMfile(path.c_str()));
    // A terrain this small has its one block's mesh cached at once.
    EXPECT_EQ((std::vector<std::string>{path, "4 columns, 4 rows", "Caching terrain meshes",
                                        "1 terrain meshes cached"}),
              testsupport::LogLines());
    EXPECT_EQ(4, CTerrain::GetDEMcolumns());
    EXPECT_EQ(4, CTerrain::GetDEMrows());
    EXPECT_FLOAT_EQ(0.002f, CTerrain::GetCellSizeKm());
    // Cells are 2 metres wide: 10 metres are 5 cells, and 5 cells are 10 metres again.
    EXPECT_FLOAT_EQ(5.0f, CTerrain::MetersToGrid(10));
    EXPECT_FLOAT_EQ(10.0f, CTerrain::GridToMeters(5));
    EXPECT_EQ(GENERIC_READ | GENERIC_WRITE, CTerrain::GetDEMAccessMode());
    ASSERT_NE(nullptr, CTerrain::GetDEMHeader());
    // The header's minimum covers the last column and row too, though no height query reaches
    // them.
    EXPECT_EQ(-40, CTerrain::GetDEMHeader()->nMinElevation);
    EXPECT_TRUE(MessageBoxService::History().empty());

    // Only x and y become kilometres, at 0.002 per cell. The height goes from grid units to
    // metres: 3 * 2 = 6.
    D3DXVECTOR3 v(1, 2, 3);
    CTerrain::GridToKilometers(&v);
    EXPECT_FLOAT_EQ(0.002f, v.x);
    EXPECT_FLOAT_EQ(0.004f, v.y);
    EXPECT_FLOAT_EQ(6.0f, v.z);
}

// One query point in grid coordinates and its height; the name becomes the last part of the test's
// name.
struct HeightCase {
    const char* name;
    float x, y;
    float expected; // grid units: metres / 2
};

class ElevationHeightTest : public ElevationFileTest,
                            public testing::WithParamInterface<HeightCase> {};

// For example, (0.25, -0.25) lies 0.75 of a cell along the columns and 0.25 along the rows from
// sample (0, 0). The height is 0.75 * 2 + 0.25 * 10 = 4 metres, which is 2 grid units.
TEST_P(ElevationHeightTest, heightIsThePlaneOfTheCellsTriangle)
{
    ASSERT_TRUE(CTerrain::OpenDEMfile(WriteSmall().c_str()));
    const HeightCase& c = GetParam();
    EXPECT_NEAR(c.expected, CTerrain::GetElevation(c.x, c.y), 1e-5) << c.x << ", " << c.y;
}

// Sample (c, r) is 10r + 2c metres, except (0, 2) = -8 and (3, 3) = -40; it
// stands at the grid point (c - 0.5, r - 0.5).
INSTANTIATE_TEST_SUITE_P(
    Cases, ElevationHeightTest,
    testing::Values(HeightCase{"ExactSample", 0.5f, 0.5f, 12 / 2.0f},
                    HeightCase{"CellCorner", -0.5f, -0.5f, 0},
                    HeightCase{"FirstTriangle", 0.25f, -0.25f, (0.75f * 2 + 0.25f * 10) / 2},
                    HeightCase{"SecondTriangle", -0.25f, 0.25f, (0.25f * 2 + 0.75f * 10) / 2},
                    HeightCase{"Diagonal", 0.0f, 0.0f, 0.5f * 12 / 2.0f},
                    HeightCase{"FarLowSide", -100.0f, -100.0f, 0},
                    // Clamped at columns - 2 and rows - 2, to sample (2, 2): the
                    // last column and row (holding -40) never reach a height.
                    HeightCase{"FarHighSide", 100.0f, 100.0f, 24 / 2.0f},
                    HeightCase{"FarRight", 100.0f, -0.5f, 4 / 2.0f},
                    HeightCase{"NegativeSample", -0.5f, 1.5f, -8 / 2.0f}),
    [](const auto& info) { return info.param.name; });

// The three grids are opened one after another with no close between them: a successful open
// replaces the terrain that was open.
TEST_F(ElevationFileTest, normalsFollowTheSlope)
{
    semgen::ElevationGrid flat = semgen::MakeGrid(3, 3, 1.0f, [](int, int) { return 7.0f; });
    ASSERT_TRUE(CTerrain::OpenDEMfile(Write("flat.sem", flat).c_str()));
    D3DXVECTOR3 normal;
    EXPECT_FLOAT_EQ(7.0f, CTerrain::GetElevation(0.2f, 0.7f, &normal));
    EXPECT_EQ(D3DXVECTOR3(0, 0, 1), normal);

    semgen::ElevationGrid slope = semgen::MakeGrid(3, 3, 1.0f, [](int c, int) { return 2.0f * c; });
    ASSERT_TRUE(CTerrain::OpenDEMfile(Write("slope.sem", slope).c_str()));
    CTerrain::GetElevation(0.2f, 0.1f, &normal);
    EXPECT_NEAR(1.0f, D3DXVec3Length(&normal), 1e-5);
    // The ground rises towards higher x, so the upward normal tips towards lower x.
    EXPECT_LT(normal.x, 0) << "leans away from the rise";

    semgen::ElevationGrid both =
        semgen::MakeGrid(3, 3, 1.0f, [](int c, int r) { return 2.0f * c + 3.0f * r; });
    ASSERT_TRUE(CTerrain::OpenDEMfile(Write("both.sem", both).c_str()));
    CTerrain::GetElevation(0.2f, 0.1f, &normal);
    // With a rise along both axes the normal comes back shorter than 1, so callers cannot count on
    // a unit vector.
    EXPECT_LT(D3DXVec3Length(&normal), 0.99f);
}

// With the lowest sample at 0, the expected values are 0.8 times the highest, but no less than
// 1000: 2000 gives 1600, 1250 gives exactly 1000, and 1000 would give 800 and is raised to 1000.
TEST_F(ElevationFileTest, gradientNormaliserIsAtLeastAThousandMetres)
{
    struct Case {
        float highest;
        float normaliser;
    } cases[] = {{500, 1000}, {1000, 1000}, {1250, 1000}, {2000, 1600}};
    for (const Case& c : cases) {
        semgen::ElevationGrid grid =
            semgen::MakeGrid(2, 2, 1.0f, [&](int col, int) { return col ? c.highest : 0.0f; });
        ASSERT_TRUE(CTerrain::OpenDEMfile(Write("g.sem", grid).c_str()));
        EXPECT_FLOAT_EQ(c.normaliser, CTerrain::GetGradientNormalizer()) << c.highest;
    }
}

// The centre is half the sample counts, 5 / 2 and 7 / 2, with the ground's height there as z.
// Cells of 1 metre make grid units and metres equal.
TEST_F(ElevationFileTest, centrePointStandsOnTheGround)
{
    semgen::ElevationGrid grid = semgen::MakeGrid(5, 7, 1.0f, [](int, int) { return 3.0f; });
    ASSERT_TRUE(CTerrain::OpenDEMfile(Write("c.sem", grid).c_str()));
    D3DXVECTOR3 centre;
    CTerrain::GetCenterPoint(&centre);
    EXPECT_EQ(D3DXVECTOR3(2.5f, 3.5f, 3.0f), centre);
}

// Each bad file is refused with its message, and the terrain that was open
// keeps answering.
TEST_F(ElevationFileTest, badFilesAreRefusedAndKeepTheOldTerrain)
{
    ASSERT_TRUE(CTerrain::OpenDEMfile(WriteSmall().c_str()));
    const float before = CTerrain::GetElevation(0.5f, 0.5f);

    // Builds a 128-byte header, zero but for the magic and the three fields at bytes 20, 24 and
    // 28, followed by 16-bit zero samples. The sample count is given apart from columns and rows,
    // so a body can disagree with its header.
    auto header = [&](std::int32_t columns, std::int32_t rows, float cell, size_t samples) {
        std::string bytes(128 + samples * 2, '\0');
        std::memcpy(bytes.data(), "BRELMDEM", 8);
        std::memcpy(bytes.data() + 20, &columns, 4);
        std::memcpy(bytes.data() + 24, &rows, 4);
        std::memcpy(bytes.data() + 28, &cell, 4);
        return bytes;
    };
    // Only the first letter is wrong; size and fields fit a 2 x 2 grid, so nothing but the magic
    // can cause the refusal.
    std::string wrongMagic = header(2, 2, 1, 4);
    wrongMagic[0] = 'X';
    // NaN compares false with everything, so a plain "zero or less" test would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
        const char* reason;
    } cases[] = {
        {"ShortHeader", std::string(100, 'B'), "Error reading DEM file header", "shorter than its 128-byte header"},
        {"Empty", std::string(), "Error reading DEM file header", "shorter than its 128-byte header"},
        {"WrongMagic", wrongMagic, "DEM file invalid format", "does not begin with \"BRELMDEM\""},
        {"ShortBody", header(10, 10, 1, 99), "DEM file invalid format", "of the 10 x 10 samples its header names"},
        {"OneColumn", header(1, 10, 1, 10), "DEM file invalid format", "grid of 1 x 10 samples"},
        {"NegativeRows", header(4, -3, 1, 0), "DEM file invalid format", "grid of 4 x -3 samples"},
        {"ZeroCell", header(2, 2, 0, 4), "DEM file invalid format", "cell size (the float at byte 28) is 0,"},
        {"NanCell", header(2, 2, nan, 4), "DEM file invalid format", "cell size (the float at byte 28) is nan"},
        {"HugeGrid", header(65536, 65536, 1, 4), "DEM file invalid format", "of the 65536 x 65536 samples"},
    };
    // Each case is wrong in one way. ShortBody has 99 samples where 100 are named. HugeGrid names
    // 65536 * 65536 samples, a product that wraps to 0 in 32 bits and would then seem to fit its
    // tiny body.
    for (const Case& c : cases) {
        std::string path = m_folder.File(std::string(c.name) + ".sem");
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the open reads them.
        std::ofstream(path, std::ios::binary) << c.bytes;
        EXPECT_FALSE(CTerrain::OpenDEMfile(path.c_str())) << c.name;
        // The box names the file and what is wrong with it.
        EXPECT_EQ(0u, LastBoxText().rfind(std::string(c.message) + "\n\n" + path + ": ", 0)) << LastBoxText();
        EXPECT_NE(std::string::npos, LastBoxText().find(c.reason)) << LastBoxText();
        EXPECT_EQ("CTerrain::OpenDEMfile()", MessageBoxService::History().back().caption);
        // Holds only if a file is checked in full before the open terrain is let go.
        EXPECT_FLOAT_EQ(before, CTerrain::GetElevation(0.5f, 0.5f)) << c.name;
        EXPECT_EQ(4, CTerrain::GetDEMcolumns()) << c.name;
    }

    // A file that cannot be opened has its own message form: the path in the first line, then the
    // path again with the system's reason.
    EXPECT_FALSE(CTerrain::OpenDEMfile(m_folder.File("missing.sem").c_str()));
    EXPECT_EQ("Failed to open DEM file " + m_folder.File("missing.sem") + "\n\n" + m_folder.File("missing.sem")
                  + ": No such file or directory",
              LastBoxText());
}

TEST_F(ElevationFileTest, withoutAFileTheGroundIsFlatAtZero)
{
    // Starts at a value that is no normal, so a query that left it unset would show.
    D3DXVECTOR3 normal(9, 9, 9);
    EXPECT_FLOAT_EQ(0.0f, CTerrain::GetElevation(3, 4, &normal));
    EXPECT_EQ(D3DXVECTOR3(0, 0, 1), normal);
    EXPECT_EQ(nullptr, CTerrain::GetDEMFileName());
    EXPECT_EQ(nullptr, CTerrain::GetDEMHeader());
}

TEST_F(ElevationFileTest, rectanglesReadAndWriteWithinTheirBounds)
{
    ASSERT_TRUE(CTerrain::OpenDEMfile(WriteSmall().c_str()));
    std::int16_t samples[16] = {};

    // Right and bottom are exclusive and samples come row by row: index 3 is column 3 of row 0
    // (6), index 15 is the last sample (-40), which rectangles do reach.
    RECT whole{0, 0, 4, 4};
    ASSERT_TRUE(CTerrain::ReadHeightRectangle(&whole, samples));
    EXPECT_EQ(0, samples[0]);
    EXPECT_EQ(6, samples[3]);
    EXPECT_EQ(-40, samples[15]);

    // In order: a negative left, a negative top, one column too many, one row too many, no width,
    // no height, and left beyond right.
    RECT refused[] = {{-1, 0, 2, 2}, {0, -1, 2, 2}, {0, 0, 5, 2}, {0, 0, 2, 5},
                      {2, 0, 2, 2}, {0, 2, 2, 2}, {3, 0, 2, 2}};
    for (const RECT& r : refused) {
        EXPECT_FALSE(CTerrain::ReadHeightRectangle(&r, samples)) << r.left << "," << r.top;
        EXPECT_FALSE(CTerrain::WriteHeightRectangle(&r, samples));
    }

    RECT inner{1, 1, 3, 3};
    const std::int16_t written[4] = {100, 101, 102, 103};
    ASSERT_TRUE(CTerrain::WriteHeightRectangle(&inner, written));
    std::int16_t readBack[4] = {};
    ASSERT_TRUE(CTerrain::ReadHeightRectangle(&inner, readBack));
    EXPECT_EQ(0, std::memcmp(written, readBack, sizeof written));
    // The point (0.5, 0.5) is sample (1, 1), the first one written: 100 metres over 2-metre cells
    // is 50.
    EXPECT_FLOAT_EQ(50.0f, CTerrain::GetElevation(0.5f, 0.5f)) << "queries see the write";
}

TEST_F(ElevationFileTest, aWriteProtectedFileOpensReadOnlyAndRefusesWrites)
{
    std::string path = WriteSmall();
    // Must come before the open, which settles the access mode.
    platform::MappedFile::DenyWriteAccess(true);
    ASSERT_TRUE(CTerrain::OpenDEMfile(path.c_str()));
    EXPECT_EQ(GENERIC_READ, CTerrain::GetDEMAccessMode());
    RECT r{0, 0, 2, 2};
    std::int16_t samples[4] = {1, 2, 3, 4};
    EXPECT_FALSE(CTerrain::WriteHeightRectangle(&r, samples));
    EXPECT_TRUE(CTerrain::ReadHeightRectangle(&r, samples));
    // The read replaces the buffer's 1 with the file's sample (0, 0). Had the write gone through,
    // it would read 1.
    EXPECT_EQ(0, samples[0]) << "nothing was written";
}

} // namespace
