// Game data the wheelchair game cannot do without: a missing apple model,
// animation or bone is reported with its own text and ends the program
// (here a recorder stands in for the end). An apple tree whose mesh lacks
// its attachment frames is only left out: the program goes on.
#include "WheelchairFixture.h"

#include "scene/animated/AnimatedMeshProperties.h"
#include "scene/meshes/MeshProperties.h"
#include "wheelchair/Apple.h"
#include "wheelchair/AppleTree.h"
#include "wheelchair/MissingGameData.h"

#include <cstring>
#include <filesystem>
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

// A scene of trees, the first three naming the record given and the last a
// whole tree, read element by element as the scene reader does.
std::string LoadTreeScene(const std::string& path, const char* pszRecord)
{
    const std::string tree = std::string("<AppleTree PropertiesName=\"") + pszRecord + "\"/>";
    std::ofstream(path) << "<Scene>" << tree << tree << tree
                        << "<AppleTree PropertiesName=\"Apple Tree (large)\"/></Scene>";
    CXmlDocument doc;
    EXPECT_EQ(S_OK, doc.Load(path.c_str()));
    XMLNODE root = doc.GetRootElement();
    for (XMLNODE child = doc.FindChild(root, nullptr); child != INVALID_XMLNODE;) {
        CAppleTree::LoadFromFile(&doc, child);
        XMLNODE next = doc.GetNextSibling(child);
        doc.ReleaseNode(child);
        child = next;
    }
    doc.ReleaseNode(root);
    return doc.GetPath();
}

int CountTrees()
{
    int n = 0;
    for (CAppleTree* p = CAppleTree::GetFirst(); p; p = p->GetNextTree())
        ++n;
    return n;
}

int CountApples()
{
    int n = 0;
    for (CGameObject* p = CGameObject::GetFirst(); p; p = p->GetNext())
        n += p->GetType() == OBJTYPE_APPLE;
    return n;
}

// A mesh that is no tree, or a tree's mesh without one of its attachment
// frames: the element is left out, said once with the record, its mesh and
// the scene, and the program and the rest of the scene go on.
TEST_F(MissingGameDataTest, aTreeWhoseMeshLacksItsFramesIsLeftOutOnceAndTheProgramGoesOn)
{
    const struct {
        const char* what;
        const char* file; // the tree mesh broken, none for the data as it is
        const char* from;
        const char* to;
        const char* record;
        const char* said;
    } cases[] = {
        {"a record that is no tree", nullptr, nullptr, nullptr, "Apple",
         "Can't find frame \"Dummy00\" in apple tree \"Apple\" (Apple.x)."},
        {"a tree without frames", "Models/Apple Tree (small).x", "Dummy", "Dimmy", "Apple Tree (small)",
         "Can't find frame \"Dummy00\" in apple tree \"Apple Tree (small)\" (Apple Tree (small).x)."},
        // Drawn only now and then: the tree is refused all the same.
        {"a tree without its last frame", "Models/Apple Tree (small).x", "Dummy22", "Dimmy22", "Apple Tree (small)",
         "Can't find frame \"Dummy22\" in apple tree \"Apple Tree (small)\" (Apple Tree (small).x)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.file)
            BreakGameData(c.file, c.from, c.to);
        CAppleTree::DeleteAll();
        platform::MessageBoxService::ClearHistory();
        g_exitCodes.clear();

        const std::string scene = LoadTreeScene(m_folder.File(std::string(c.what) + ".mob"), c.record);

        ASSERT_EQ(1u, platform::MessageBoxService::History().size());
        const auto& shown = platform::MessageBoxService::History()[0];
        EXPECT_EQ(std::string(c.said) + "\nThe tree is left out of " + scene + ".", shown.text);
        EXPECT_TRUE(g_exitCodes.empty()) << "the program was ended";
        ASSERT_EQ(1, CountTrees()) << "the whole tree is kept, the others left out";
        EXPECT_STREQ("Apple Tree (large)", CAppleTree::GetFirst()->GetProperties()->GetMeshName());
        EXPECT_GE(CountApples(), 2) << "the whole tree's apples";
        EXPECT_LE(CountApples(), 4) << "apples of a tree left out";
    }

    // A tree made on the user's command: none of the three sizes has its
    // frames, so whichever is drawn is not made.
    BreakGameData("Models/Apple Tree (large).x", "Dummy", "Dimmy");
    for (const char* file : {"Models/Apple Tree (medium).x", "Models/Apple Tree (small).x"}) {
        const std::filesystem::path path = m_folder.Path() / file;
        std::stringstream text;
        text << std::ifstream(path, std::ios::binary).rdbuf();
        std::string s = text.str();
        for (std::size_t at = s.find("Dummy"); at != std::string::npos; at = s.find("Dummy", at))
            s[at + 1] = 'i';
        std::ofstream(path, std::ios::binary) << s;
    }
    CAppleTree::DeleteAll();
    platform::MessageBoxService::ClearHistory();
    g_exitCodes.clear();
    const D3DXVECTOR3 at(100, 100, 0);
    EXPECT_EQ(nullptr, CAppleTree::Create(&at));
    ASSERT_EQ(1u, platform::MessageBoxService::History().size());
    EXPECT_EQ(0u, platform::MessageBoxService::History()[0].text.find("Can't find frame \"Dummy00\" in apple tree"));
    EXPECT_EQ("CAppleTree::Create()", platform::MessageBoxService::History()[0].caption);
    EXPECT_TRUE(g_exitCodes.empty()) << "the program was ended";
    EXPECT_EQ(0, CountTrees());
    EXPECT_EQ(0, CountApples());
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
