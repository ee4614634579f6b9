// What goes wrong with a file is said once, naming the file and the reason:
// not once for each element that names it, not again by the caller that
// only learnt the read failed, not at the exit for a file nothing was
// changed in.
#include "app/services/RegistrySettings.h"
#include "app/services/SaveFailures.h"
#include "app/xml/XmlDocument.h"
#include "environment/ParticleSystem.h"
#include "environment/ParticleSystemType.h"
#include "mission/Mission.h"
#include "platform/registry/Registry.h"
#include "platform/win/MessageBox.h"
#include "scene/meshes/MeshObject.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/render/TextureCache.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"
#include "wheelchair/AppleTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace saidonce {
namespace {

namespace stdfs = std::filesystem;

void WriteText(const std::string& path, const std::string& text)
{
    if (stdfs::path(path).has_parent_path())
        stdfs::create_directories(stdfs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A scene naming the same thing n times, loaded element by element.
void LoadScene(const std::string& element, int n, void (*loader)(CXmlDocument*, XMLNODE))
{
    std::string text = "<Scene>";
    for (int i = 0; i < n; ++i)
        text += element;
    WriteText("scene.mob", text + "</Scene>");
    CXmlDocument doc;
    doc.Load("scene.mob");
    XMLNODE root = doc.GetRootElement();
    for (XMLNODE child = doc.FindChild(root, nullptr); child != INVALID_XMLNODE;) {
        loader(&doc, child);
        XMLNODE next = doc.GetNextSibling(child);
        doc.ReleaseNode(child);
        child = next;
    }
    doc.ReleaseNode(root);
}

// Everything the user was told: the log's lines and the boxes' texts (a
// box is logged too; its text is what the user reads).
std::string Told()
{
    std::string told;
    for (const std::string& line : testsupport::LogLines())
        told += line + "\n";
    return told;
}

std::size_t Count(const std::string& told, const std::string& text)
{
    std::size_t n = 0;
    for (std::size_t at = told.find(text); at != std::string::npos; at = told.find(text, at + 1))
        ++n;
    return n;
}

struct Case {
    const char* what;
    void (*run)();
    // Said once: the file and the reason, in one line or box.
    std::string said;
    // Said nowhere else: any mention of the file.
    std::string file;
};

const Case kCases[] = {
    {"four apple trees of a record that is missing",
     [] { LoadScene("<AppleTree PropertiesName=\"Apple Tree (large)\"/>", 4, CAppleTree::LoadFromFile); },
     "Mesh property not found: Apple Tree (large)\n\nModels\\Apple Tree (large).smp: it is missing",
     "Apple Tree (large)"},
    {"four apple trees of a record that would not read",
     [] {
         WriteText("Models/Apple Tree (small).smp", "<MeshProperties File=");
         CMeshProperties::LoadFile("Apple Tree (small)");
         LoadScene("<AppleTree PropertiesName=\"Apple Tree (small)\"/>", 4, CAppleTree::LoadFromFile);
     },
     "ERROR opening mesh properties file: Models\\Apple Tree (small).smp", "Apple Tree (small)"},
    {"mesh objects naming an X file no record has",
     [] { LoadScene("<MeshObject MeshFileName=\"Crate.x\"/>", 3, CMeshObject::LoadFromFile); },
     "Mesh property not found: Crate.x\n\nNo record in Models names the X file Crate.x", "Crate.x"},
    {"a mission whose name the code page cannot hold",
     [] {
         // As a scenario lists it, and the planner then loads it.
         WriteText("list.xml", "<Missions><Mission Name=\"Missions\\Re\xE4\xBA\x94on.mis\"/></Missions>");
         CXmlDocument doc;
         doc.Load("list.xml");
         XMLNODE root = doc.GetRootElement();
         XMLNODE element = doc.FindChild(root, nullptr);
         const std::string name = doc.GetFileNameAttribute(element, "Name").value_or("");
         doc.ReleaseNode(element);
         doc.ReleaseNode(root);
         delete new CMission(name.c_str());
     },
     "Missions\\Re<U+4E94>on.mis is not read: its name holds <U+4E94>", "Re<U+4E94>on.mis"},
    {"a particle system's file that is damaged",
     [] {
         WriteText("Particle/Fire.par", "<ParticleSystem");
         CParticleSystemType type;
         CParticleSystem::CreateFromFile(&type, (CParticleSystem::GetParticleFolder() + "\\Fire.par").c_str());
     },
     // The folder is the working folder's whole path: named as this system
     // writes it.
     "/Particle/Fire.par: ", "Fire.par"},
    {"a texture that is missing",
     [] { CTextureCache::Acquire(nullptr, "Missing.tga")->Release(); },
     "CMesh could not find texture: Missing.tga: it is missing", "Missing.tga"},
};

class SaidOnceWithFileAndReasonTest : public testing::Test {
protected:
    SaidOnceWithFileAndReasonTest() : m_previous(stdfs::current_path())
    {
        stdfs::current_path(m_folder.Path());
        setenv("BRELMORA_CONFIG_DIR", m_folder.File("config").c_str(), 1);
    }
    ~SaidOnceWithFileAndReasonTest() override
    {
        CMeshProperties::DeleteAll();
        stdfs::current_path(m_previous);
    }

    testsupport::TempFolder m_folder;
    stdfs::path m_previous;
};

TEST_F(SaidOnceWithFileAndReasonTest, eachFaultIsSaidOnceNamingItsFileAndWhy)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        testsupport::StartEmptyLog();
        platform::MessageBoxService::ClearHistory();
        c.run();
        const std::string told = Told();
        EXPECT_EQ(1u, Count(told, c.said)) << told;
        EXPECT_EQ(Count(c.said, c.file), Count(told, c.file)) << "said elsewhere too:\n" << told;
        CMeshProperties::DeleteAll();
    }
}

// A settings file that could not be read is said as the program starts; a
// run that changed no setting loses nothing, and the exit says nothing more.
// A run that changed one is told, once, that the change is lost.
TEST_F(SaidOnceWithFileAndReasonTest, aSettingsFileNotReadIsToldAtTheExitOnlyWhenASettingChanged)
{
    stdfs::create_directories(m_folder.Path() / "config" / "registry.txt");
    testsupport::StartEmptyLog();
    platform::MessageBoxService::ClearHistory();
    const DWORD left = ReadRegistryDword("Main Window", "Left", 7);
    const float gravity = ReadRegistryFloat("Globals", "Gravity", 9.8f);

    for (bool bChange : {false, true}) {
        SCOPED_TRACE(bChange ? "a setting changed" : "nothing changed");
        platform::MessageBoxService::ClearHistory();
        BeginGatheringFailedSaves();
        BeginGatheringSettings();
        WriteRegistryDword("Main Window", "Left", bChange ? left + 1 : left);
        WriteRegistryFloat("Globals", "Gravity", gravity);
        EndGatheringSettings();
        EndGatheringFailedSaves();
        const auto& boxes = platform::MessageBoxService::History();
        ASSERT_EQ(bChange ? 1u : 0u, boxes.size()) << (boxes.empty() ? "" : boxes[0].text);
        if (bChange) {
            EXPECT_NE(std::string::npos, boxes[0].text.find("registry.txt: it could not be read")) << boxes[0].text;
        }
    }
    EXPECT_EQ(1u, Count(Told(), "registry.txt is not read: it is a folder")) << Told();
}

} // namespace
} // namespace saidonce
