// A file the user chooses in the terrain editor's tools (a height-field
// bitmap, a profile curve) that is no file to read is told once, in the
// tool's box, with what it is; nothing the tool holds changes.
#include "app/log/Log.h"
#include "editors/ProfileCurveDialog.h"
#include "editors/TerrainEditorFixture.h"
#include "platform/win/FileDialog.h"
#include "platform/win/MessageBox.h"
#include "support/LogLines.h"
#include "support/NoFileToRead.h"

#include <filesystem>
#include <string>

namespace {

using terraintest::TerrainEditorTest;

class RefusedChosenFilesTest : public TerrainEditorTest {
protected:
    void SetUp() override
    {
        TerrainEditorTest::SetUp();
        // No curve from the settings is tried when the dialog opens.
        CTerrainEditor::SetProfileLoadPending(false);
        Make();
        CLog::SayRefusedFiles();
    }
    void TearDown() override
    {
        CProfileCurveDialog::Destroy();
        TerrainEditorTest::TearDown();
    }
};

struct Chooser {
    const char* name;
    void (*open)(CTerrainEditor* pEditor);
};

const Chooser kChoosers[] = {
    {"height-field bitmap", [](CTerrainEditor* pEditor) { pEditor->OpenBitmap(); }},
    {"profile curve",
     [](CTerrainEditor* pEditor) {
         CProfileCurveDialog::Create(pEditor->GetHwnd());
         CProfileCurveDialog::Get()->LoadFile(true);
     }},
};

TEST_F(RefusedChosenFilesTest, aChosenFileThatIsNoFileToReadIsToldOnceInTheToolsBox)
{
    const std::string path = m_folder.File("refused.file");
    for (const Chooser& chooser : kChoosers) {
        for (const testsupport::NoFileToRead& form : testsupport::kNoFileToRead) {
            SCOPED_TRACE(std::string(chooser.name) + ", " + form.what);
            form.make(path);
            testsupport::StartEmptyLog();
            platform::MessageBoxService::ClearHistory();
            platform::FileDialogService::QueueAnswer(path);
            chooser.open(m_editor);
            const auto& boxes = platform::MessageBoxService::History();
            ASSERT_EQ(1u, boxes.size());
            EXPECT_NE(std::string::npos, boxes[0].text.find(path + ": " + form.reason)) << boxes[0].text;
            EXPECT_EQ(1, testsupport::CountLogLinesWith("refused.file"))
                << testing::PrintToString(testsupport::LogLines());
            std::filesystem::remove_all(path);
        }
    }
}

} // namespace
