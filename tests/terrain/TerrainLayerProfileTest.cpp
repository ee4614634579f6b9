// Layer profiles: reading ".tlp" files into the terrain's profile, the
// failures that leave it off at its defaults, writing a working copy and the
// file actions of the Layers page.
#include "TerrainFixture.h"

#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "app/xml/XmlDocument.h"
#include "platform/win/FileDialog.h"
#include "platform/win/MessageBox.h"
#include "support/LogLines.h"
#include "support/MapImage.h"
#include "support/NoFileToRead.h"
#include "terrain/TerrainLayerFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using platform::FileDialogService;
using platform::MessageBoxService;

// A profile unlike the defaults in every field.
CTerrainLayerProfile Distinct()
{
    // Each value depends on the layer index, so a swapped or skipped layer shows up in a
    // comparison: ScaleX runs 10, 11, 12, 13 and the texture names run from layer0.tga to
    // layer3.tga. The expected values of the reading cases below are taken from this sequence and
    // must change with it.
    CTerrainLayerProfile p;
    for (int i = 0; i < CTerrainLayerProfile::kLayerCount; ++i) {
        p.ScaleX[i] = 10.0f + i;
        p.ScaleY[i] = 20.5f + i;
        p.OffsetX[i] = 1.25f * i;
        p.OffsetY[i] = -3.0f - i;
        p.MapOneToOne[i] = i % 2;
        std::snprintf(p.TextureFile[i], MAX_PATH, "layer%d.tga", i);
    }
    p.UseBaseTextureAsGradient = 1;
    p.UseTwoLayersWithGradient = 1;
    p.LODIncrement = 77.5f;
    // This has to be the name OpenGround gives its file, because a profile saved from these values
    // is loaded again and must find its elevation file.
    std::snprintf(p.SEMFilename, MAX_PATH, "%s", "ground.sem");
    std::snprintf(p.DustColorTexture, MAX_PATH, "%s", "dust.tga");
    return p;
}

// Compares with EXPECT rather than ASSERT, so one run reports each field that differs, with the
// layer index beside it. Numbers must match exactly, and texts are compared up to their
// terminator, so leftover bytes behind a shorter name do not matter. A field added to the profile
// needs a line here and a value in Distinct, or the save and load test will not notice its loss.
void ExpectEqual(const CTerrainLayerProfile& a, const CTerrainLayerProfile& b)
{
    for (int i = 0; i < CTerrainLayerProfile::kLayerCount; ++i) {
        EXPECT_EQ(a.ScaleX[i], b.ScaleX[i]) << i;
        EXPECT_EQ(a.ScaleY[i], b.ScaleY[i]) << i;
        EXPECT_EQ(a.OffsetX[i], b.OffsetX[i]) << i;
        EXPECT_EQ(a.OffsetY[i], b.OffsetY[i]) << i;
        EXPECT_EQ(a.MapOneToOne[i], b.MapOneToOne[i]) << i;
        EXPECT_STREQ(a.TextureFile[i], b.TextureFile[i]) << i;
    }
    EXPECT_EQ(a.UseBaseTextureAsGradient, b.UseBaseTextureAsGradient);
    EXPECT_EQ(a.UseTwoLayersWithGradient, b.UseTwoLayersWithGradient);
    EXPECT_EQ(a.LODIncrement, b.LODIncrement);
    EXPECT_STREQ(a.SEMFilename, b.SEMFilename);
    EXPECT_STREQ(a.DustColorTexture, b.DustColorTexture);
}

class TerrainLayerProfileTest : public terraintest::TerrainFixture {
protected:
    void SetUp() override
    {
        // The base builds the device first; the dialog services are then answered from a script.
        // They are static and outlive a test, so their histories are emptied before the counts and
        // [0] lookups below rely on them.
        TerrainFixture::SetUp();
        MessageBoxService::SetScripted(true);
        MessageBoxService::ClearHistory();
        FileDialogService::SetScripted(true);
        FileDialogService::ClearHistory();
    }
    void TearDown() override
    {
        // The static services go back to normal before the base class deletes the game objects and
        // releases the device.
        CMessageService::SetRecording(false);
        CMessageService::ClearRecorded();
        FileDialogService::ClearHistory();
        FileDialogService::SetScripted(false);
        MessageBoxService::SetScripted(false);
        TerrainFixture::TearDown();
    }

    std::string WriteTlp(const std::string& text, const char* name = "ground.tlp")
    {
        const std::string path = m_folder.File(name);
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before a test passes the path to the loader.
        std::ofstream(path) << text;
        return path;
    }
    void OpenGround() { OpenFlat(101, 101); }
};

struct ReadCase {
    const char* name;
    // Markup placed inside the Globals element; its nodes fill the layers by position.
    const char* children;
    // Texture file and ScaleX of each layer after reading.
    const char* textures[4];
    float scaleX[4];
};

class LayerReadingTest : public TerrainLayerProfileTest, public testing::WithParamInterface<ReadCase> {};

// The profile starts from Distinct(): layers the file does not name keep it.
TEST_P(LayerReadingTest, theFirstFourChildNodesFillTheLayers)
{
    const ReadCase& c = GetParam();
    OpenGround();
    const CTerrainLayerProfile before = Distinct();
    CTerrain::SetLayerProfile(&before);
    // SEMFilename carries no folder; the profile is written into the same folder as the elevation
    // file it names.
    const std::string tlp = WriteTlp(std::string("<Globals SEMFilename=\"ground.sem\">") + c.children + "</Globals>");
    ASSERT_TRUE(CTerrain::LoadLayerProfile(tlp.c_str()));
    const CTerrainLayerProfile* p = CTerrain::GetLayerProfile();
    for (int i = 0; i < CTerrainLayerProfile::kLayerCount; ++i) {
        EXPECT_STREQ(c.textures[i], p->TextureFile[i]) << i;
        EXPECT_EQ(c.scaleX[i], p->ScaleX[i]) << i;
    }
    EXPECT_EQ(tlp, CTerrain::GetLayerProfilePath());
}

// In the first case the fifth node, "e", is dropped. With two nodes, layers 2 and 3 keep the
// scales 10 + 2 = 12 and 10 + 3 = 13. A Tile node counts like a Layer node, since position decides
// and not the name. A node without attributes still claims its layer: layer 0 goes to "NotFound"
// and 50 instead of keeping layer0.tga and 10.
INSTANTIATE_TEST_SUITE_P(
    Children, LayerReadingTest,
    testing::Values(
        ReadCase{"FiveLayersFillFour",
                 "<Layer TextureFile=\"a\" ScaleX=\"1\"/><Layer TextureFile=\"b\" ScaleX=\"2\"/>"
                 "<Layer TextureFile=\"c\" ScaleX=\"3\"/><Layer TextureFile=\"d\" ScaleX=\"4\"/>"
                 "<Layer TextureFile=\"e\" ScaleX=\"5\"/>",
                 {"a", "b", "c", "d"},
                 {1, 2, 3, 4}},
        ReadCase{"TwoLayersKeepTheOthers",
                 "<Layer TextureFile=\"a\" ScaleX=\"1\"/><Layer TextureFile=\"b\" ScaleX=\"2\"/>",
                 {"a", "b", "layer2.tga", "layer3.tga"},
                 {1, 2, 12, 13}},
        ReadCase{"OtherNamesCount", "<Tile TextureFile=\"a\" ScaleX=\"1\"/><Layer TextureFile=\"b\" ScaleX=\"2\"/>",
                 {"a", "b", "layer2.tga", "layer3.tga"},
                 {1, 2, 12, 13}},
        // A scale of 0 would stretch one texel over the world: the default.
        ReadCase{"MissingAttributes", "<Layer/>", {"NotFound", "layer1.tga", "layer2.tga", "layer3.tga"},
                 {50, 11, 12, 13}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST_F(TerrainLayerProfileTest, missingGlobalsTakeTheirDefaultsAndLongTextsAreCut)
{
    OpenGround();
    // Loaded over non-default values, so that a global the file leaves out is seen to return to
    // its default and not to keep what was there.
    const CTerrainLayerProfile before = Distinct();
    CTerrain::SetLayerProfile(&before);
    // Longer than the MAX_PATH of 260 characters that a name field holds: 259 characters and the
    // terminator remain after the cut.
    const std::string longName(300, 'x');
    const std::string tlp =
        WriteTlp("<Globals SEMFilename=\"GROUND.SEM\"><Layer MapOneToOne=\"1\" TextureFile=\"" + longName + "\"/></Globals>");
    ASSERT_TRUE(CTerrain::LoadLayerProfile(tlp.c_str()));
    const CTerrainLayerProfile* p = CTerrain::GetLayerProfile();
    EXPECT_EQ(0, p->UseBaseTextureAsGradient);
    EXPECT_EQ(0, p->UseTwoLayersWithGradient);
    EXPECT_FLOAT_EQ(144.1f, p->LODIncrement);
    EXPECT_STREQ("NotFound", p->DustColorTexture);
    EXPECT_EQ(std::string(259, 'x'), p->TextureFile[0]);
    EXPECT_EQ(1, p->MapOneToOne[0]);
    // Distinct had -3 here. The layer's node is present without the attribute, so the default
    // replaces the old value.
    EXPECT_EQ(0.0f, p->OffsetY[0]);
}

TEST_F(TerrainLayerProfileTest, scalesAndStepsNoLayerCanHaveReadAsTheDefaults)
{
    OpenGround();
    // Each attribute is judged on its own: ScaleY -3 becomes 50 while OffsetY 2 beside it is kept,
    // and ScaleX "inf" becomes 50 while ScaleY 7 stays. An offset may be any of these finite
    // numbers, but a scale has to be finite and above zero.
    const std::string tlp = WriteTlp("<Globals SEMFilename=\"ground.sem\" LODIncrement=\"0\">"
                                     "<Layer ScaleX=\"0\" ScaleY=\"-3\" OffsetX=\"nan\" OffsetY=\"2\"/>"
                                     "<Layer ScaleX=\"inf\" ScaleY=\"7\"/></Globals>");
    ASSERT_TRUE(CTerrain::LoadLayerProfile(tlp.c_str()));
    const CTerrainLayerProfile* p = CTerrain::GetLayerProfile();
    EXPECT_EQ(144.1f, p->LODIncrement);
    EXPECT_EQ(50.0f, p->ScaleX[0]);
    EXPECT_EQ(50.0f, p->ScaleY[0]);
    EXPECT_EQ(0.0f, p->OffsetX[0]);
    EXPECT_EQ(2.0f, p->OffsetY[0]);
    EXPECT_EQ(50.0f, p->ScaleX[1]);
    EXPECT_EQ(7.0f, p->ScaleY[1]);
}

// The open file is gone from the disk: reopening it would fail.
TEST_F(TerrainLayerProfileTest, theOpenElevationFileInAnotherCaseIsKept)
{
    OpenGround();
    std::filesystem::remove(m_folder.File("ground.sem"));
    const std::string tlp = WriteTlp("<Globals SEMFilename=\"Ground.SEM\"/>");
    EXPECT_TRUE(CTerrain::LoadLayerProfile(tlp.c_str()));
    // The path keeps the spelling it was opened with, not the one in the profile.
    EXPECT_STREQ(m_folder.File("ground.sem").c_str(), CTerrain::GetDEMFileName());
}

struct FailureCase {
    const char* name;
    const char* text; // null: no file at all
    // Empty means that the case makes no demand on the log, not that the log must be empty.
    const char* logLine;
};

class LayerFailureTest : public TerrainLayerProfileTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(LayerFailureTest, aFailedLoadLeavesTheProfileOffAtItsDefaults)
{
    const FailureCase& c = GetParam();
    OpenGround();
    // Starting from non-default values proves that the failure resets the profile; otherwise
    // untouched defaults would pass as well.
    const CTerrainLayerProfile before = Distinct();
    CTerrain::SetLayerProfile(&before);
    const std::string tlp = c.text ? WriteTlp(c.text) : m_folder.File("none.tlp");
    testsupport::StartEmptyLog();
    EXPECT_FALSE(CTerrain::LoadLayerProfile(tlp.c_str()));
    EXPECT_EQ(0, CTerrain::IsLayerProfileOn());
    ExpectEqual(CTerrainLayerProfile(), *CTerrain::GetLayerProfile());
    const auto lines = testsupport::LogLines();
    if (*c.logLine) {
        // Looks for the whole line anywhere in the log, so other lines may stand around it.
        EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), c.logLine));
    }
}

// The malformed text lacks its closing tag. The other two texts are well formed and fail over the
// elevation file, one naming a file that was not written and one naming none.
INSTANTIATE_TEST_SUITE_P(
    Files, LayerFailureTest,
    testing::Values(FailureCase{"Missing", nullptr, ""},
                    FailureCase{"Malformed", "<Globals SEMFilename=\"ground.sem\">",
                                "Cannot open Terrain Layer Profile file: CTerrain::LoadGradientTextures()."},
                    FailureCase{"NoSuchElevationFile", "<Globals SEMFilename=\"elsewhere.sem\"/>", ""},
                    FailureCase{"NoElevationFileNamed", "<Globals/>", ""}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// Opened at start, the caller is given the failure and says it, in its
// box: the reading adds no line of its own.
TEST_F(TerrainLayerProfileTest, aProfileThatFailsAtStartIsLeftForItsCallerToSayOnce)
{
    // The shared table is copied into a vector so that two failures peculiar to XML can join it.
    // Their reason is an empty text, which find locates at position 0, so for them only the path
    // in front of the message is checked.
    std::vector<testsupport::NoFileToRead> cases(std::begin(testsupport::kNoFileToRead),
                                                 std::end(testsupport::kNoFileToRead));
    cases.push_back(
        {"malformed", [](const std::string& path) { std::ofstream(path) << "<Globals SEMFilename=\"ground.sem\">"; },
         ""});
    cases.push_back(
        {"no root element", [](const std::string& path) { std::ofstream(path) << "<?xml version=\"1.0\"?>"; }, ""});
    OpenGround();
    for (const testsupport::NoFileToRead& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string tlp = m_folder.File("start.tlp");
        c.make(tlp);
        testsupport::StartEmptyLog();
        std::string failure;
        // Passing the string is what moves the report from the log to the caller, so the log must
        // stay empty here.
        EXPECT_FALSE(CTerrain::LoadLayerProfile(tlp.c_str(), &failure));
        EXPECT_EQ(std::vector<std::string>{}, testsupport::LogLines());
        // Position 0 means that the message starts with the path, a colon and a space.
        EXPECT_EQ(0u, failure.find(tlp + ": ")) << failure;
        EXPECT_NE(std::string::npos, failure.find(c.reason)) << failure;
        // Handles a folder as well as a plain file, and clears the one path that the cases share.
        std::filesystem::remove_all(tlp);
    }
}

TEST_F(TerrainLayerProfileTest, aSavedProfileHasFourLayersAndReadsBackEqual)
{
    OpenGround();
    // Answers are queued before the call that opens the dialog, because the scripted service takes
    // them from there.
    FileDialogService::QueueAnswer(m_folder.File("saved.tlp"));
    const CTerrainLayerProfile working = Distinct();
    SaveTerrainLayerProfile(nullptr, &working);
    ASSERT_EQ(1u, FileDialogService::History().size());
    EXPECT_EQ("Save Terrain Layer Profile", FileDialogService::History()[0].title);
    // The proposal is the elevation file's name with its extension changed: ground.sem gives
    // ground.tlp in the same folder.
    EXPECT_EQ(m_folder.File("ground.tlp"), FileDialogService::History()[0].proposed);

    // The file is first read with the XML class alone, so its layout is checked without the
    // profile loader.
    CXmlDocument doc;
    ASSERT_EQ(S_OK, doc.Load(m_folder.File("saved.tlp").c_str()));
    XMLNODE root = doc.GetRootElement();
    char name[32] = {};
    doc.CopyNodeName(root, name, sizeof name);
    EXPECT_STREQ("Globals", name);
    int layers = 0;
    // A null name matches a child of any name, so the loop visits each one and the strcmp does the
    // sorting. Four Layer nodes out of four children means that nothing else was written under the
    // root.
    for (XMLNODE child = doc.FindChild(root, nullptr); child != INVALID_XMLNODE; child = doc.GetNextSibling(child)) {
        doc.CopyNodeName(child, name, sizeof name);
        layers += std::strcmp(name, "Layer") == 0 ? 1 : 0;
    }
    EXPECT_EQ(4, layers);
    EXPECT_EQ(4, doc.GetChildCount(root));

    // Without the reset, values left in the terrain could hide a field that the file lacks. The
    // numbers in Distinct are short binary fractions such as 1.25 and 77.5, so exact equality
    // survives the trip through text.
    CTerrain::ResetLayerProfile();
    ASSERT_TRUE(CTerrain::LoadLayerProfile(m_folder.File("saved.tlp").c_str()));
    ExpectEqual(working, *CTerrain::GetLayerProfile());
}

TEST_F(TerrainLayerProfileTest, choosingTheOpenElevationFileAgainIsRefused)
{
    OpenGround();
    CTerrainLayerProfile working = Distinct();
    // Differs from the open file only in case, and must still count as the same file.
    FileDialogService::QueueAnswer(m_folder.File("GROUND.sem"));
    ChooseSEMFile(nullptr, &working);
    ASSERT_EQ(1u, MessageBoxService::History().size());
    EXPECT_EQ("That SEM file is already assigned to this TLP file.", MessageBoxService::History()[0].text);
    EXPECT_EQ("Cannot load SEM file.", MessageBoxService::History()[0].caption);
    EXPECT_EQ("Set SEM File", FileDialogService::History()[0].title);
    EXPECT_EQ("ground.sem", FileDialogService::History()[0].proposed);
}

TEST_F(TerrainLayerProfileTest, aNewElevationFileIsOpenedNamedAndAnnounced)
{
    // Open both writes a file and opens it. OpenGround follows so that other.sem exists on disk
    // but ground.sem is the open one when the choice is made.
    Open(semgen::MakeGrid(101, 101, 1.0f, [](int, int) { return 5.0f; }), "other.sem");
    // The planner made for it shows its map.
    testsupport::WriteMapImage(m_folder.File("other.bmp"));
    OpenGround();
    CTerrainLayerProfile working = Distinct();
    // Recording starts after both files have been opened, so the single message counted below
    // comes from the choice itself.
    CMessageService::SetRecording(true);
    FileDialogService::QueueAnswer(m_folder.File("other.sem"));
    ChooseSEMFile(nullptr, &working);
    // The terrain holds the full path, while the profile stores only the file name.
    EXPECT_STREQ(m_folder.File("other.sem").c_str(), CTerrain::GetDEMFileName());
    EXPECT_STREQ("other.sem", working.SEMFilename);
    ASSERT_EQ(1u, CMessageService::GetRecorded().size());
    EXPECT_EQ(WM_APP_OPEN_TERRAIN, CMessageService::GetRecorded()[0].uMsg);
    EXPECT_NE(0u, CMessageService::GetRecorded()[0].wParam);
}

TEST_F(TerrainLayerProfileTest, aLayerTextureThatDoesNotLoadIsLoggedWithItsPath)
{
    OpenGround();
    CTerrainLayerProfile working = Distinct();
    const std::string missing = m_folder.File("nothing.tga");
    testsupport::StartEmptyLog();
    FileDialogService::QueueAnswer(missing);
    ChooseLayerTexture(nullptr, &working, 2);
    // Comparing the whole list proves both the wording and that nothing else was logged.
    EXPECT_EQ(std::vector<std::string>{"Failed to load texture " + missing + ": it is missing"}, testsupport::LogLines());
    // A failed choice leaves the working copy's old name in place.
    EXPECT_STREQ("layer2.tga", working.TextureFile[2]);
    EXPECT_EQ("Set Texture for Layer", FileDialogService::History()[0].title);
    EXPECT_FALSE(CTerrain::SetLayerTexture(missing.c_str(), 4));
    EXPECT_FALSE(CTerrain::SetLayerTexture(missing.c_str(), -1));
}

TEST_F(TerrainLayerProfileTest, aChosenDustTextureBecomesTheTerrainsProfile)
{
    OpenGround();
    CTerrainLayerProfile working = Distinct();
    const std::string dust = m_folder.File("sand dust.tga");
    // One byte is enough: the file has to exist, but its content is no image, and the choice is
    // still accepted.
    std::ofstream(dust) << "x";
    FileDialogService::QueueAnswer(dust);
    ChooseDustTextureFile(nullptr, &working);
    EXPECT_STREQ("sand dust.tga", working.DustColorTexture);
    // The choice reaches the terrain's own profile as well as the working copy, and carries the
    // copy's other fields with it.
    ExpectEqual(working, *CTerrain::GetLayerProfile());
}

} // namespace
