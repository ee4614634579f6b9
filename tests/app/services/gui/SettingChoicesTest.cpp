// Every stored whole number that picks something (an entry of a list, a
// tool, a device's setting, a flag) read by the component that owns it: a
// number outside what it may pick and a text that is no number are each said
// once in the log, with the settings file, the setting and the value as
// stored, and the owner takes the default; a number it may pick is taken as
// it stands; and what the owner writes back after a refused value reads back
// without a word.
#include "aircraft/LaunchPage.h"
#include "app/audio/Sound.h"
#include "app/log/Log.h"
#include "app/services/CleanEnd.h"
#include "app/services/RegistrySettings.h"
#include "app/shell/AppFramework.h"
#include "app/shell/SelectDeviceDialog.h"
#include "app/shell/WinMain.h"
#include "editors/SceneSchema.h"
#include "editors/TerrainEditorFixture.h"
#include "mission/Mission.h"
#include "platform/registry/Registry.h"
#include "support/FileBytes.h"
#include "support/LogLines.h"
#include "vehicles/NetworkRole.h"
#include "vehicles/NetworkingDialog.h"
#include "view/CaptureModule.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace {

using testsupport::LogLines;
using testsupport::ReadFileBytes;

enum class Owner {
    kSafeMode,
    kDeviceFrame,
    kDeviceDialog,
    kSound,
    kSceneSchema,
    kTerrainEditor,
    kLaunchPage,
    kNetworking,
    kCapture,
};

struct Member {
    Owner owner;
    const char* section;
    const char* name;
    DWORD byDefault;
    // A stored number the owner may not pick, and one it may, not the default.
    std::optional<DWORD> outside;
    DWORD inRange;
};

// Every integer the program reads from its settings and uses to pick
// something, by the component that reads it.
const Member kMembers[] = {
    {Owner::kSafeMode, "SafeMode", "SuccessfulCompletion", 1, 2, 0},
    {Owner::kDeviceFrame, "D3D Device Settings", "Always use", 0, 7, 1},
    {Owner::kDeviceFrame, "D3D Device Settings", "Multi-sample type", 0, 4, 1},
    {Owner::kDeviceFrame, "D3D Device Settings", "Multi-sample quality", 0, 4, 3},
    {Owner::kDeviceDialog, "D3D Device Settings", "Always use", 0, 0xFFFFFFFF, 1},
    {Owner::kSound, "Sound", "Mute sound effects", 0, 2, 1},
    {Owner::kSceneSchema, "Scene schema", "Show snapshot footprints", 1, 5, 0},
    {Owner::kSceneSchema, "Scene schema", "Show rollover names", 0, 5, 1},
    {Owner::kTerrainEditor, "Terrain Editor", "Shape", 0, 7, 3},
    {Owner::kTerrainEditor, "Terrain Editor", "Mode", 0, 5, 3},
    {Owner::kTerrainEditor, "Terrain Editor", "Auto Smooth", 1, 0xFFFFFFFF, 0},
    {Owner::kTerrainEditor, "Terrain Editor", "Current Tool", CTerrainEditor::kToolPoint, 322,
     CTerrainEditor::kToolRectangle},
    {Owner::kLaunchPage, "Launch Dialog", "Speed Multiplier", 10, 11, 4},
    {Owner::kLaunchPage, "Launch Dialog", "Stop After", 0, 2, 1},
    {Owner::kLaunchPage, "Launch Dialog", "Stop After Waypoints", 5, 0, 3},
    {Owner::kLaunchPage, "Launch Dialog", "Permutations", 0, 3, 1},
    {Owner::kLaunchPage, "Launch Dialog", "Formation Lock", 0, 0xFFFFFFFF, 1},
    {Owner::kLaunchPage, "Launch Dialog", "Independent Calculations", 0, 9, 1},
    {Owner::kLaunchPage, "Launch Dialog", "Bidding Mode", 0, 3, 2},
    {Owner::kNetworking, "Networking", "Max players", 4, 17, 16},
    {Owner::kNetworking, "Networking", "Fill with bots", 0, 2, 1},
    {Owner::kCapture, "VideoCapture", "Flags", 5, 0x20, 0x1F},
    {Owner::kCapture, "VideoCapture", "Width", 640, 1281, 256},
    {Owner::kCapture, "VideoCapture", "Height", 480, 191, 960},
    {Owner::kCapture, "VideoCapture", "LengthSeconds", 30, 601, 10},
};

// The device frame's reading of its present parameters, on a device
// interface of its own as at the program's start.
class PresentParameters : public CAppFramework {
public:
    D3DPRESENT_PARAMETERS Read()
    {
        m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
        FillPresentParameters();
        m_pD3D->Release();
        m_pD3D = nullptr;
        return m_d3dpp;
    }
};

class SettingChoicesTest : public terraintest::TerrainEditorTest {
protected:
    void SetUp() override
    {
        TerrainEditorTest::SetUp();
        InitLog();
        CGameObject::SetMainWindow(platform::HandleFromWidget(m_host.get()));
    }
    void TearDown() override
    {
        CNetworkingDialog::Close();
        QApplication::processEvents();
        TerrainEditorTest::TearDown();
    }

    // What the owner took for the member, as it reads its settings.
    DWORD Read(const Member& m)
    {
        const std::string name = m.name;
        switch (m.owner) {
        case Owner::kSafeMode: {
            platform::MessageBoxService::ClearHistory();
            platform::MessageBoxService::QueueAnswer(IDNO);
            AskForSafeMode();
            // A clean last run asks nothing.
            return platform::MessageBoxService::History().empty() ? 1 : 0;
        }
        case Owner::kDeviceFrame: {
            // The type and quality are taken only when always used; a
            // quality of 2 shows that it was.
            if (name != "Always use")
                WriteRegistryDword(m.section, "Always use", 1);
            else {
                WriteRegistryDword(m.section, "Multi-sample type", 1);
                WriteRegistryDword(m.section, "Multi-sample quality", 2);
            }
            const D3DPRESENT_PARAMETERS p = PresentParameters().Read();
            return name == "Always use" ? p.MultiSampleQuality == 2
                   : name == "Multi-sample type" ? DWORD(p.MultiSampleType)
                                                 : p.MultiSampleQuality;
        }
        case Owner::kDeviceDialog: {
            m_parameters = D3DPRESENT_PARAMETERS{};
            m_pDialog = std::make_unique<CSelectDeviceDialog>(nullptr, &m_parameters, nullptr);
            m_pDialog->OnInit();
            return m_pDialog->IsAlwaysUseTicked();
        }
        case Owner::kSound:
            EXPECT_EQ(S_OK, CSound::InitDirectSound(nullptr));
            return DWORD(CSound::IsMuted());
        case Owner::kSceneSchema:
            // An empty scene gets no schema, but reads the settings first.
            CSceneSchema::Create(platform::HandleFromWidget(m_host.get()));
            return name == "Show rollover names" ? CSceneSchema::GetShowRolloverNames()
                                                 : CSceneSchema::GetShowSnapshotFootprints();
        case Owner::kTerrainEditor: {
            CTerrainEditor* editor = Make(600, 600);
            CTerrainToolPanel* panel = editor->GetPanel();
            return name == "Shape"         ? DWORD(panel->GetShape())
                   : name == "Mode"        ? DWORD(panel->GetMode())
                   : name == "Auto Smooth" ? DWORD(panel->IsAutoSmooth())
                                           : DWORD(editor->GetTool());
        }
        case Owner::kLaunchPage: {
            // Six waypoints: from the first, five are left to fly. The count
            // shows only while "Stop after" is ticked.
            if (name == "Stop After Waypoints")
                WriteRegistryDword(m.section, "Stop After", 1);
            const std::string path = m_folder.File("six.mis");
            std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<Mission Type=\"0\">"
                                   "<Waypoint Xcoord=\"1\"/><Waypoint Xcoord=\"2\"/><Waypoint Xcoord=\"3\"/>"
                                   "<Waypoint Xcoord=\"4\"/><Waypoint Xcoord=\"5\"/><Waypoint Xcoord=\"6\"/>"
                                   "</Mission>";
            CMission* mission = new CMission(path.c_str());
            CLaunchPage page(nullptr, mission->GetFirstWaypoint());
            const DWORD taken = name == "Speed Multiplier"       ? DWORD(page.GetSpeedFactor()->value())
                                : name == "Stop After"           ? DWORD(page.GetStopAfter()->isChecked())
                                : name == "Stop After Waypoints" ? DWORD(page.GetStopCount()->value())
                                : name == "Permutations"         ? DWORD(page.GetPermutations()->isChecked())
                                : name == "Formation Lock"       ? DWORD(page.GetFormationLock()->isChecked())
                                : name == "Independent Calculations"
                                    ? DWORD(page.GetIndependent()->isChecked())
                                    : DWORD(!page.GetBiddingButton(0)->isChecked() +
                                            page.GetBiddingButton(2)->isChecked());
            return taken;
        }
        case Owner::kNetworking:
            OpenNetworkingDialog(platform::HandleFromWidget(m_host.get()));
            return DWORD(name == "Max players" ? GetMaxPlayers() : GetFillWithBots());
        case Owner::kCapture:
            CCaptureModule::LoadSettings();
            return name == "Flags"    ? CCaptureModule::m_dwFlags
                   : name == "Width"  ? DWORD(CCaptureModule::m_nWidth)
                   : name == "Height" ? DWORD(CCaptureModule::m_nHeight)
                                      : DWORD(CCaptureModule::m_nLengthSeconds);
        }
        return 0;
    }

    // The owner's writing of its settings, as at its end; false for an owner
    // that writes none back of itself.
    bool WriteBack(const Member& m)
    {
        switch (m.owner) {
        case Owner::kSafeMode: MarkCleanEnd(); return true;
        case Owner::kDeviceDialog: m_pDialog->OnOk(); return true;
        case Owner::kSound: CSound::ShutdownDirectSound(); return true;
        case Owner::kTerrainEditor:
            delete m_editor;
            m_editor = nullptr;
            return true;
        case Owner::kCapture: CCaptureModule::SaveSettings(); return true;
        default: return false;
        }
    }

    // Leaves the owner as the next reading needs it.
    void Close(const Member& m)
    {
        if (m.owner == Owner::kSound)
            CSound::ShutdownDirectSound();
        if (m.owner == Owner::kTerrainEditor) {
            delete m_editor;
            m_editor = nullptr;
        }
        if (m.owner == Owner::kNetworking) {
            CNetworkingDialog::Close();
            QApplication::processEvents();
        }
        m_pDialog.reset();
    }

    // The log's lines about the member, in a log begun anew.
    static int LinesAbout(const Member& m, const std::string& words)
    {
        const std::string field = platform::RegistryFilePath() + ": " + m.section + "\\" + m.name + " \"";
        int count = 0;
        for (const std::string& line : LogLines())
            count += line.find(field) != std::string::npos && line.find(words) != std::string::npos;
        return count;
    }

    // The store with the member's line written as the text given, as a hand
    // edit leaves it.
    void StoreText(const Member& m, const std::string& text)
    {
        constexpr DWORD kMarker = 987654321;
        WriteRegistryDword(m.section, m.name, kMarker);
        const std::string path = platform::RegistryFilePath();
        std::string bytes = ReadFileBytes(path);
        const std::string marker = "\t" + std::to_string(kMarker) + "\n";
        bytes.replace(bytes.find(marker), marker.size(), "\t" + text + "\n");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    std::unique_ptr<CSelectDeviceDialog> m_pDialog;
    D3DPRESENT_PARAMETERS m_parameters{};
    testsupport::TempFolder m_folder;
};

TEST_F(SettingChoicesTest, aStoredPickOutsideItsRangeOrNoNumberIsSaidOnceAndTheDefaultTakenAndWrittenBack)
{
    for (const Member& m : kMembers) {
        SCOPED_TRACE(std::string(m.section) + "\\" + m.name);
        struct Stored {
            std::string text;
            const char* words;
        };
        std::vector<Stored> refused = {{"12abc", "\"12abc\" is not a number"}};
        if (m.outside)
            refused.push_back({std::to_string(*m.outside), nullptr});
        for (const Stored& stored : refused) {
            SCOPED_TRACE(stored.text);
            const std::string said = stored.words ? stored.words
                                                  : "\"" + stored.text + "\" " + (m.owner == Owner::kTerrainEditor &&
                                                                                 std::string(m.name) == "Current Tool"
                                                                             ? "is none of "
                                                                             : "lies outside ");
            InitLog();
            StoreText(m, stored.text);
            EXPECT_EQ(m.byDefault, Read(m));
            // Safe mode's reading marks a run in progress: there is no
            // second reading of what was stored.
            if (m.owner != Owner::kSafeMode) {
                Close(m);
                EXPECT_EQ(m.byDefault, Read(m)) << "read again, as at the next opening";
            }
            EXPECT_EQ(1, LinesAbout(m, said)) << "said once, with the value used";
            EXPECT_EQ(1, LinesAbout(m, std::to_string(m.byDefault) + " is used"));

            // What the owner writes back is taken without a word.
            if (WriteBack(m)) {
                InitLog();
                EXPECT_EQ(m.byDefault, Read(m));
                EXPECT_EQ(0, LinesAbout(m, "")) << "written back: " << ReadFileBytes(platform::RegistryFilePath());
            }
            Close(m);
        }

        InitLog();
        WriteRegistryDword(m.section, m.name, m.inRange);
        EXPECT_EQ(m.inRange, Read(m));
        Close(m);
        EXPECT_EQ(0, LinesAbout(m, ""));
    }
}

} // namespace
