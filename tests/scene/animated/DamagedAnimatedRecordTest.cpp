// Damaged animated-mesh records: they must neither stop the program nor
// cost the user the file they were read from.
#include "AnimatedSceneFixture.h"

#include "app/log/Log.h"
#include "app/services/SaveFailures.h"
#include "support/LogLines.h"

#include <algorithm>
#include <filesystem>
#include <unistd.h>

using scenetest::AnimatedSceneTest;

namespace {

// Fills n bytes from a linear congruential generator with a fixed seed, so each run writes the
// same "random" file and a failure can be repeated. It takes bits 16 to 23 of the state because
// the low bits of such a generator repeat after a few steps. The state is unsigned, so the
// multiplication wraps where a signed one would overflow.
std::string RandomBytes(size_t n)
{
    std::string bytes(n, '\0');
    unsigned state = 12345;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = char(state >> 16);
    }
    return bytes;
}

} // namespace

TEST_F(AnimatedSceneTest, aDamagedRecordMakesAFigureThatFailsToLoadInsteadOfEndingTheProgram)
{
    const std::string good = "<AnimatedMesh MeshName=\"Bar.x\" EffectName=\"Skinning.fx\" Class=\"1\"/>";
    // The 30 characters kept of the good text end just after the closing quote of "Bar.x", so the
    // truncated record holds one whole attribute in an element that never closes. The oversized
    // one is well formed, and carries 2 << 20 = 2097152 characters of padding.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"truncated", good.substr(0, 30)},
        {"random", RandomBytes(4000)},
        {"oversized", "<AnimatedMesh Class=\"1\" Pad=\"" + std::string(2 << 20, 'x') + "\"/>"},
        {"no file names", "<AnimatedMesh Class=\"1\" ScalingFactor=\"1\"/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The constructor reads the file, so the bytes of this case must replace those of the last
        // one before the record is made.
        m_folder.Write("Walker.amp", c.bytes);
        auto* record = new CAnimatedMeshProperties("Walker");
        CAnimatedMesh* mesh = nullptr;
        // An ASSERT and not an EXPECT: had Acquire thrown, mesh would still be null and the next
        // lines would go through it.
        ASSERT_NO_THROW(mesh = CAnimatedMesh::Acquire(record));
        EXPECT_EQ(nullptr, mesh->GetAnimationController());
        EXPECT_TRUE(FAILED(mesh->RestoreDeviceObjects(m_device.Get())));
        mesh->Release();
        delete record;
        // Read back only after the record is deleted, so that a write made on deletion would be
        // noticed as well.
        EXPECT_EQ(c.bytes, m_folder.Read("Walker.amp")) << "the damaged file is left as it was";
    }
}

// However many figures share a record whose file was not read, or names no
// files, the user reads of it once: one line, naming the record.
TEST_F(AnimatedSceneTest, aRecordThatCannotMakeAFigureIsSaidOnceHoweverManyFiguresShareIt)
{
    const struct {
        const char* what;
        std::string bytes; // ignored for a folder
        // The record's own notice of a file it could not read is two lines.
        std::size_t lines = 1;
    } cases[] = {
        {"empty", ""},
        {"a folder", ""},
        {"truncated", "<AnimatedMesh MeshName=\"Bar.x\"", 2},
        {"no file names", "<AnimatedMesh Class=\"1\" ScalingFactor=\"1\"/>"},
    };
    constexpr int kFigures = 5;
    CLog::SayRefusedFiles();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder case leaves a directory under this name, in whose place the next case could
        // not write a file. remove_all takes a file or a folder, and does nothing when the name is
        // free, as on the first pass.
        std::filesystem::remove_all(m_folder.Folder() / "Walker.amp");
        if (std::string(c.what) == "a folder")
            std::filesystem::create_directory(m_folder.Folder() / "Walker.amp");
        else
            m_folder.Write("Walker.amp", c.bytes);
        // Emptied before the record is made, because the lines its constructor logs belong to the
        // count.
        testsupport::StartEmptyLog();
        auto* record = new CAnimatedMeshProperties("Walker");
        // Each pass gives its mesh back before the next one acquires, so the notice has to stay
        // single across five separate acquisitions and not just while one mesh is held.
        for (int i = 0; i < kFigures; ++i) {
            CAnimatedMesh* mesh = CAnimatedMesh::Acquire(record);
            mesh->RestoreDeviceObjects(m_device.Get());
            mesh->Release();
        }
        delete record;
        const std::vector<std::string> log = testsupport::LogLines();
        // The whole log joined into one string, so that a wrong count shows which lines were
        // there.
        std::string all;
        for (const std::string& line : log)
            all += line + " | ";
        ASSERT_EQ(c.lines, log.size()) << all;
        EXPECT_NE(std::string::npos, all.find("Walker")) << all;
    }
}

// A file of another root element is read as a record, but may be anything
// of the user's: neither the box the program works out for the figure nor an
// edit is written over it.
TEST_F(AnimatedSceneTest, aRecordUnderAnotherRootElementIsReadButNeverWrittenOver)
{
    // The box in the file is all zero, so the box found further down can only be one the program
    // worked out.
    const std::string file = "<AnimatedMeshx MeshName=\"Bar.x\" EffectName=\"Skinning.fx\" Class=\"1\" "
                             "ScalingFactor=\"1\" BoundingBoxMin=\"0,0,0\" BoundingBoxMax=\"0,0,0\"/>";
    // The first pass leaves only the computed box as something that might be written; the second
    // adds an edit made through the record.
    for (bool bEdited : {false, true}) {
        SCOPED_TRACE(bEdited);
        m_folder.Write("Walker.amp", file);
        testsupport::StartEmptyLog();
        auto* record = new CAnimatedMeshProperties("Walker");
        EXPECT_STREQ("Bar.x", record->m_pszMeshName);
        CAnimatedMesh* mesh = CAnimatedMesh::Acquire(record);
        D3DXVECTOR3 lo, hi;
        mesh->GetBoundingBox(&lo, &hi);
        EXPECT_NE(D3DXVECTOR3(0, 0, 0), hi) << "the figure has its box";
        mesh->Release();
        if (bEdited)
            record->m_fBrightness = 0.5f;
        delete record;
        EXPECT_EQ(file, m_folder.Read("Walker.amp"));
        const std::vector<std::string> log = testsupport::LogLines();
        // The exact line must be somewhere in the log; other lines may stand beside it.
        EXPECT_NE(log.end(), std::find(log.begin(), log.end(),
                                       "ERROR: AnimatedMeshes\\Walker.amp has the root element \"AnimatedMeshx\", "
                                       "not \"AnimatedMesh\": it is read, and kept as it is"));
    }
}

// NaN and infinity are refused, and so is 1e30, which is a finite number but too large for a box.
// One bad component costs the whole vector: the maximum "1,1,1e30" reads as 0,0,0 and not as
// 1,1,0.
TEST_F(AnimatedSceneTest, valuesNoFigureCanHaveReadAsTheDefaultsAndAreNotWrittenBack)
{
    const std::string file =
        "<AnimatedMesh MeshName=\"Bar.x\" EffectName=\"Skinning.fx\" Class=\"1\" ScalingFactor=\"1\" "
        "Transform=\"nan,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1\" OriginFactor=\"nan\" Brightness=\"inf\" "
        "BoundingBoxMin=\"-1e30,0,0\" BoundingBoxMax=\"1,1,1e30\"/>";
    m_folder.Write("Odd.amp", file);
    auto* record = new CAnimatedMeshProperties("Odd");
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    EXPECT_EQ(identity, record->m_matTransform);
    EXPECT_EQ(0.0f, record->m_fOriginFactor);
    EXPECT_EQ(0.0f, record->m_fBrightness);
    EXPECT_EQ(D3DXVECTOR3(0, 0, 0), record->m_vBoundingBoxMin);
    EXPECT_EQ(D3DXVECTOR3(0, 0, 0), record->m_vBoundingBoxMax);
    delete record;
    EXPECT_EQ(file, m_folder.Read("Odd.amp")) << "nothing the user changed: the file stays as it was";
}

TEST_F(AnimatedSceneTest, aRecordIsWrittenAtExitOnlyWhenSomethingInItChanged)
{
    // Written by hand, with blanks the program would not write.
    const std::string file = "<AnimatedMesh  MeshName=\"Bar.x\" EffectName=\"Skinning.fx\" Class=\"1\" "
                             "ScalingFactor=\"1\" />\n";
    m_folder.Write("Kept.amp", file);
    m_folder.Write("Edited.amp", file);
    // The pointer is not kept: DeleteAll finds and deletes the records that exist, and writes the
    // changed ones as it goes.
    new CAnimatedMeshProperties("Kept");
    auto* edited = new CAnimatedMeshProperties("Edited");
    edited->m_fScalingFactor = 2.5f;
    // A record asked for by a name that has no file is not made one.
    CAnimatedMeshProperties::GetByName("Nowhere", 1);
    CAnimatedMeshProperties::DeleteAll();

    // The double blank and the line end would be lost in a rewrite, so equal text shows that the
    // file was not written at all.
    EXPECT_EQ(file, m_folder.Read("Kept.amp"));
    EXPECT_NE(std::string::npos, m_folder.Read("Edited.amp").find("ScalingFactor=\"2.5\""));
    EXPECT_FALSE(m_folder.Exists("Nowhere.amp"));
}

TEST_F(AnimatedSceneTest, aRecordThatCannotBeSavedIsShownNamingTheFileAndAtExitAllInOneBox)
{
    const std::string pid = std::to_string(getpid());
    for (const char* name : {"First", "Second"}) {
        // A record is saved by way of a new file named after it with ".tmp" and the process id. A
        // directory already holding that name makes creating the file fail with "Is a directory",
        // while the record itself stays readable.
        m_folder.WriteBarRecord(name);
        // The folder refuses the new file that replaces the record.
        std::filesystem::create_directory(m_folder.Folder() / (std::string(name) + ".amp.tmp" + pid));
    }
    auto* first = new CAnimatedMeshProperties("First");
    auto* second = new CAnimatedMeshProperties("Second");
    // Both records need a change, or there would be nothing to save and so no failure to show.
    first->m_fScalingFactor = second->m_fScalingFactor = 3;
    platform::MessageBoxService::ClearHistory();
    EXPECT_FALSE(first->WriteFile());
    ASSERT_EQ(1u, platform::MessageBoxService::History().size());
    EXPECT_NE(std::string::npos,
              platform::MessageBoxService::History()[0].text.find("AnimatedMeshes/First.amp: Is a directory"));

    platform::MessageBoxService::ClearHistory();
    // From here to EndGatheringFailedSaves a failed save is held back and not shown. The end call
    // then puts both names into one box, where the direct WriteFile above showed its own at once.
    BeginGatheringFailedSaves();
    CAnimatedMeshProperties::DeleteAll();
    EXPECT_TRUE(platform::MessageBoxService::History().empty()) << "nothing while the program exits";
    EndGatheringFailedSaves();
    ASSERT_EQ(1u, platform::MessageBoxService::History().size());
    const std::string& text = platform::MessageBoxService::History()[0].text;
    EXPECT_NE(std::string::npos, text.find("AnimatedMeshes/First.amp")) << text;
    EXPECT_NE(std::string::npos, text.find("AnimatedMeshes/Second.amp")) << text;
    EXPECT_NE(std::string::npos, m_folder.Read("First.amp").find("ScalingFactor=\"1\"")) << "the old file is whole";
}
