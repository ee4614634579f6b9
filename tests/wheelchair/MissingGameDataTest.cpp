// Game data the wheelchair game cannot do without: a missing apple model,
// animation, bone or attachment frame is reported with its own text and
// ends the program (here a recorder stands in for the end).
#include "WheelchairFixture.h"

#include "scene/animated/AnimatedMeshProperties.h"
#include "scene/meshes/MeshProperties.h"
#include "wheelchair/Apple.h"
#include "wheelchair/AppleTree.h"
#include "wheelchair/MissingGameData.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace wheelchairtest {
namespace {

std::vector<UINT> g_exitCodes;

void RecordEnd(UINT nExitCode) { g_exitCodes.push_back(nExitCode); }

class MissingGameDataTest : public WheelchairTest {
protected:
    void SetUp() override
    {
        WheelchairTest::SetUp();
        g_exitCodes.clear();
        SetMissingGameDataEnd(RecordEnd);
    }
    void TearDown() override
    {
        SetMissingGameDataEnd(nullptr);
        WheelchairTest::TearDown();
    }

    // Fresh game data with one file changed (every `from` becomes `to`) or,
    // with no `from`, deleted; the records are read again.
    void BreakGameData(const std::string& file, const char* from, const char* to)
    {
        testsupport::UnloadWheelchairGameData();
        ASSERT_TRUE(testsupport::LoadWheelchairGameData(m_folder.Path()));
        testsupport::UnloadWheelchairGameData();
        const std::filesystem::path path = m_folder.Path() / file;
        if (!from) {
            std::filesystem::remove(path);
        } else {
            std::stringstream text;
            text << std::ifstream(path, std::ios::binary).rdbuf();
            std::string s = text.str();
            ASSERT_NE(std::string::npos, s.find(from)) << file;
            for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + std::strlen(to)))
                s.replace(at, std::strlen(from), to);
            std::ofstream(path, std::ios::binary) << s;
        }
        CMeshProperties::LoadAll();
        CAnimatedMeshProperties::LoadAll();
    }
};

TEST_F(MissingGameDataTest, eachMissingPieceIsNamedAndEndsTheProgram)
{
    auto makeChair = [] {
        const D3DXVECTOR3 at(100, 100, 0);
        delete CWheelchair::Create(&at, 0);
    };
    auto makeTree = [] {
        D3DXMATRIX m;
        D3DXMatrixTranslation(&m, 100, 100, 0);
        CAppleTree::DeleteAll();
        new CAppleTree(&m, CMeshProperties::GetByMeshName("Apple Tree (small)"));
        CAppleTree::DeleteAll();
    };
    const struct {
        const char* file;
        const char* from;
        const char* to;
        void (*make)();
        const char* text;
        const char* caption;
    } cases[] = {
        // The apple model's file and why it is not there follow the text.
        {"Models/AppleRotten.smp", nullptr, nullptr, +makeChair,
         "Error loading apple model.\nThe program will now terminate.\n\nModels\\AppleRotten.smp: it is missing",
         "CWheelchair"},
        {"Models/AppleGolden.smp", "<MeshProperties", "<MeshProperties<", +makeChair,
         "Error loading apple model.\nThe program will now terminate.\n\nModels\\AppleGolden.smp: it is not well-formed XML", "CWheelchair"},
        {"AnimatedMeshes/Wheelchair.x", "GrabWin", "GrabWon", +makeChair,
         "Can't find GrabWin animation for ", "CWheelchair"},
        {"AnimatedMeshes/Wheelchair.x", "Bip01_R_Finger1", "Bip01_R_Thumb1", +makeChair,
         "Can't find required bone frames in Wheelchair mesh.\nThe program will now terminate.", "CWheelchair"},
        {"Models/Apple Tree (small).x", "Dummy", "Dimmy", +makeTree, "Can't find frame \"Dummy", "CAppleTree"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        BreakGameData(c.file, c.from, c.to);
        platform::MessageBoxService::ClearHistory();
        g_exitCodes.clear();
        c.make();
        ASSERT_EQ(1u, platform::MessageBoxService::History().size());
        const auto& shown = platform::MessageBoxService::History()[0];
        EXPECT_EQ(0u, shown.text.find(c.text)) << shown.text;
        EXPECT_EQ(c.caption, shown.caption);
        EXPECT_EQ(std::vector<UINT>{1}, g_exitCodes);
    }
}

// The apples and trees the scene hangs and plants come without a box that
// ends the program, and say which file is missing too.
TEST_F(MissingGameDataTest, aMissingAppleOrTreeRecordIsNamedWithItsFile)
{
    const D3DXVECTOR3 at(100, 100, 0);
    const struct {
        std::vector<const char*> files;
        void (*make)(const D3DXVECTOR3* at);
        const char* text;
        const char* file; // how the box goes on, after the file's folder
    } cases[] = {
        {{"Models/Apple.smp"}, [](const D3DXVECTOR3* p) { EXPECT_EQ(nullptr, CApple::Create(p, 0)); },
         "Can't find mesh properties for Apple\n\nModels\\", "Apple.smp: it is missing"},
        // The tree's size is drawn at random: none of the three is there.
        {{"Models/Apple Tree (large).smp", "Models/Apple Tree (medium).smp", "Models/Apple Tree (small).smp"},
         [](const D3DXVECTOR3* p) { EXPECT_EQ(nullptr, CAppleTree::Create(p)); },
         "Can't find mesh properties for Apple tree\n\nModels\\Apple Tree (", ").smp: it is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        BreakGameData(c.files[0], nullptr, nullptr);
        for (const char* file : c.files)
            std::filesystem::remove(m_folder.Path() / file);
        CMeshProperties::DeleteAll();
        CMeshProperties::LoadAll();
        platform::MessageBoxService::ClearHistory();
        c.make(&at);
        ASSERT_EQ(1u, platform::MessageBoxService::History().size());
        const std::string& text = platform::MessageBoxService::History()[0].text;
        EXPECT_EQ(0u, text.find(c.text)) << text;
        EXPECT_NE(std::string::npos, text.find(c.file, std::strlen(c.text))) << text;
        EXPECT_TRUE(g_exitCodes.empty());
    }
}

TEST_F(MissingGameDataTest, completeDataNeitherReportsNorEnds)
{
    const D3DXVECTOR3 at(100, 100, 0);
    ASSERT_NE(nullptr, CWheelchair::Create(&at, 0));
    CAppleTree::Create(&at);
    EXPECT_TRUE(platform::MessageBoxService::History().empty());
    EXPECT_TRUE(g_exitCodes.empty());
}

} // namespace
} // namespace wheelchairtest
