// Every file the program writes back on its own at the end of a run (the
// control settings, the wheelchair's physics, the mesh and animated-mesh
// records, the convoy manifests; the settings store has a table of its own) is written only when
// it was read whole and is of the program's own form. Where it stands too large, as a folder, a
// named pipe, a link to a device or a loop of links, or holds text the program does not
// understand (another root element, another program's form), it is kept as it is, and the
// changes of the run to it are told lost once, in the words of every failed save.
#include "app/input/UserControls.h"
#include "app/services/SaveFailures.h"
#include "platform/win/MessageBox.h"
#include "routing/ConvoyManifest.h"
#include "scene/animated/AnimatedMeshProperties.h"
#include "scene/meshes/MeshProperties.h"
#include "support/FileBytes.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"
#include "support/WhatStands.h"
#include "wheelchair/WheelchairPhysics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* kXmlHead = "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n";

struct WrittenBack {
    const char* name;
    const char* file;
    std::string readable;
    // A run that reads the file, changes what it holds and ends.
    std::function<void()> run;
};

const WrittenBack kFiles[] = {
    {"control settings", "UserControls.xml", std::string(kXmlHead) + "<UserControls/>\n",
     [] {
         CUserControls* controls = CUserControls::Create(nullptr);
         controls->GetSettings()->m_fEnvelopeAttackTime = 2.5f;
         delete controls;
     }},
    {"wheelchair physics", "AnimatedMeshes/WheelchairPhysics.xml",
     std::string(kXmlHead) + "<WheelchairPhysics TopSpeed=\"2\"/>\n",
     [] {
         CWheelchairPhysics::RestoreDefaults();
         CWheelchairPhysics::Load();
         CWheelchairPhysics::Get().fGravity = 0.75f;
         CWheelchairPhysics::SaveIfChanged();
     }},
    {"animated-mesh record", "AnimatedMeshes/Walker.amp", std::string(kXmlHead) + "<AnimatedMesh/>\n",
     [] {
         auto* record = new CAnimatedMeshProperties("Walker");
         record->m_fBrightness = 0.75f;
         CAnimatedMeshProperties::DeleteAll();
     }},
    {"mesh record", "Models/Probe.smp", std::string(kXmlHead) + "<MeshProperties File=\"Probe.x\"/>\n",
     [] {
         CMeshProperties::LoadAll();
         CMeshProperties* record = CMeshProperties::GetByMeshName("Probe");
         if (!record)
             record = new CMeshProperties("Probe.x");
         record->m_fBrightness = 0.75f;
         CMeshProperties::DeleteAll();
     }},
    // The default manifest stands in when no manifest loads; the editor
    // changes its speed.
    {"convoy manifest", "Convoy/Convoy.cvy", std::string(kXmlHead) + "<Convoy Flags=\"0\" Speed=\"2\" Spacing=\"6\"/>\n",
     [] {
         CConvoyManifest::LoadAll();
         CConvoyManifest::GetCurrent()->SetSpeed(1.121f);
         CConvoyManifest::DeleteAll();
     }},
    // A new manifest named like a file that did not load (or, when it did,
    // that manifest itself).
    {"new convoy manifest", "Convoy/Trucks.cvy", std::string(kXmlHead) + "<Convoy Flags=\"0\" Speed=\"2\" Spacing=\"6\"/>\n",
     [] {
         CConvoyManifest::LoadAll();
         if (CConvoyManifest* loaded = CConvoyManifest::FindByName("trucks"))
             loaded->SetSpeed(1.5f);
         else
             new CConvoyManifest("trucks", 1.5f);
         CConvoyManifest::DeleteAll();
     }},
};

// The readable file with "x" added to its root element's name, as a user
// who renamed it or another program's file of a like name has it.
std::string UnderAnotherRoot(const std::string& readable)
{
    const std::size_t root = readable.find('<', readable.find("?>"));
    const std::size_t nameEnd = readable.find_first_of(" />", root);
    return readable.substr(0, nameEnd) + "x" + readable.substr(nameEnd);
}

struct Form {
    const char* name;
    // Puts what stands at the path, given the readable file's text; null:
    // the readable file.
    std::function<void(const std::string& path, const std::string& readable)> make;
    // Said once as the program starts, after the file's name.
    const char* said = nullptr;
};

const Form kForms[] = {
    {"read whole", nullptr},
    {"too large",
     [](const std::string& path, const std::string&) {
         std::ofstream(path) << kXmlHead;
         fs::resize_file(path, 257u << 20);
     }},
    {"a folder", [](const std::string& path, const std::string&) { fs::create_directory(path); }},
    {"a named pipe", [](const std::string& path, const std::string&) { ASSERT_EQ(0, ::mkfifo(path.c_str(), 0644)); }},
    {"a link to a device", [](const std::string& path, const std::string&) { fs::create_symlink("/dev/zero", path); }},
    {"a loop of links", [](const std::string& path, const std::string&) { fs::create_symlink(path, path); }},
    {"under another root element",
     [](const std::string& path, const std::string& readable) {
         std::ofstream(path, std::ios::binary) << UnderAnotherRoot(readable);
     },
     " has the root element \""},
    {"in another program's form",
     [](const std::string& path, const std::string&) {
         std::ofstream(path, std::ios::binary) << "[General]\nGravity=9\nMaster volume=0.5\n";
     }},
};

class UnreadFilesKeptTableTest : public testing::Test {
protected:
    void SetUp() override { m_oldFolder = fs::current_path(); }
    void TearDown() override { fs::current_path(m_oldFolder); }

    // Each case in a data folder of its own, as each run of its own file.
    fs::path EnterCaseFolder()
    {
        const fs::path folder = m_folder.Path() / ("case" + std::to_string(++m_nCases));
        fs::create_directories(folder / "AnimatedMeshes");
        fs::create_directories(folder / "Models");
        fs::create_directories(folder / "Convoy");
        fs::current_path(folder);
        setenv("BRELMORA_CONFIG_DIR", folder.c_str(), 1);
        return folder;
    }

    testsupport::TempFolder m_folder;
    fs::path m_oldFolder;
    int m_nCases = 0;
};

TEST_F(UnreadFilesKeptTableTest, aFileWrittenBackOnItsOwnIsWrittenOnlyWhenReadWholeElseKeptAndToldOnce)
{
    for (const WrittenBack& file : kFiles) {
        for (const Form& form : kForms) {
            SCOPED_TRACE(std::string(file.name) + ", " + form.name);
            const std::string path = (EnterCaseFolder() / file.file).string();
            if (form.make)
                form.make(path, file.readable);
            else
                std::ofstream(path, std::ios::binary) << file.readable;
            const std::string before = testsupport::WhatStands(path);
            platform::MessageBoxService::ClearHistory();
            testsupport::StartEmptyLog();
            // Two runs: the second is told nothing new.
            file.run();
            file.run();
            const auto& boxes = platform::MessageBoxService::History();
            if (!form.make) {
                EXPECT_NE(file.readable, testsupport::ReadFileBytes(path)) << "the change is written";
                EXPECT_TRUE(boxes.empty()) << boxes.front().text;
            } else {
                EXPECT_EQ(before, testsupport::WhatStands(path)) << "kept as it is";
                EXPECT_EQ(1u, boxes.size());
                if (boxes.empty())
                    continue;
                EXPECT_EQ(kSaveFailedCaption, boxes[0].caption);
                EXPECT_NE(std::string::npos, boxes[0].text.find(fs::path(file.file).filename().string() +
                                                                ": it could not be read when the program started"))
                    << boxes[0].text;
                EXPECT_NE(std::string::npos, boxes[0].text.find("so it is kept as it is")) << boxes[0].text;
            }
            if (form.said) {
                EXPECT_EQ(1, testsupport::CountLogLinesWith(fs::path(file.file).filename().string() + form.said))
                    << testing::PrintToString(testsupport::LogLines());
            }
            fs::remove_all(path);
            int left = 0;
            for ([[maybe_unused]] const auto& entry : fs::directory_iterator(fs::path(path).parent_path()))
                left += entry.path().filename() != "AnimatedMeshes" && entry.path().filename() != "Models" &&
                        entry.path().filename() != "Convoy" && entry.path().filename() != "registry.txt";
            EXPECT_EQ(0, left) << "nothing left beside it";
        }
    }
}

} // namespace
