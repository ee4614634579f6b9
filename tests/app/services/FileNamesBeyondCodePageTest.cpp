// Every name of a file that the program reads from its own files, listed
// from the readers: a name holding a letter the program's code page lacks
// ("五") is said once with its reason, names no file the program reads or
// makes, and goes back into its file as the user wrote it.
#include "app/script/Scenario.h"
#include "app/services/RegistrySettings.h"
#include "app/xml/XmlDocument.h"
#include "environment/ParticleSystem.h"
#include "platform/fs/RefusedNames.h"
#include "platform/win/MessageBox.h"
#include "routing/ConvoyManifest.h"
#include "routing/Tiny.h"
#include "scene/animated/AnimatedMeshProperties.h"
#include "scene/animated/GenericAnimatedMesh.h"
#include "scene/meshes/MeshObject.h"
#include "scene/meshes/MeshProperties.h"
#include "speech/LogicDocument.h"
#include "speech/LogicNode.h"
#include "support/FileBytes.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"
#include "terrain/TerrainLayerFiles.h"
#include "terrain/TerrainLayerProfile.h"
#include "terrain/TerrainLayerProfileReader.h"
#include "vehicles/RaceRosterFile.h"
#include "view/CaptureModule.h"
#include "wheelchair/AppleTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace filenamesbeyondcodepage {
namespace {

namespace stdfs = std::filesystem;

constexpr const char* kFive = "\xE4\xBA\x94"; // 五 in UTF-8
constexpr const char* kFiveShown = "<U+4E94>";

// What reading a member gave: the name the program holds (empty where it
// only looks a record up by it), and the file written back after an edit
// (nothing where the program never writes that file).
struct Read {
    std::string held;
    std::optional<std::string> written;
};

// One file the test writes, then reads as the program does.
void WriteText(const std::string& path, const std::string& text)
{
    if (stdfs::path(path).has_parent_path())
        stdfs::create_directories(stdfs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string Attribute(const char* element, const char* attribute, const std::string& name)
{
    return std::string("<") + element + " " + attribute + "=\"" + name + "\"/>";
}

// A .smp record "Probe" holding the name somewhere; the record as read, and
// its file after its brightness is changed.
Read SmpRecord(const std::string& file, const std::string& body, char* (*field)(CMeshProperties*))
{
    WriteText("Models/Probe.smp", "<MeshProperties File=\"" + file + "\">" + body + "</MeshProperties>");
    CMeshProperties::LoadFile("Probe");
    CMeshProperties* record = CMeshProperties::GetByMeshName("Probe");
    if (!record)
        return {"no record", std::nullopt};
    const std::string held = field(record);
    record->m_fBrightness = 0.5f;
    record->WriteFile();
    return {held, testsupport::ReadFileBytes("Models/Probe.smp")};
}

Read AmpRecord(const std::string& root, char* CAnimatedMeshProperties::*field)
{
    WriteText("AnimatedMeshes/Walker.amp", root);
    CAnimatedMeshProperties* record = CAnimatedMeshProperties::GetByName("Walker", 1);
    const std::string held = record->*field ? record->*field : "";
    record->m_fBrightness = 0.5f;
    record->WriteFile();
    return {held, testsupport::ReadFileBytes("AnimatedMeshes/Walker.amp")};
}

// An element of a scene, read by loader; the scene is made of what the
// loader made.
Read SceneElement(const std::string& element, void (*loader)(CXmlDocument*, XMLNODE))
{
    WriteText("scene.mob", "<Scene>" + element + "</Scene>");
    CXmlDocument doc;
    doc.Load("scene.mob");
    XMLNODE root = doc.GetRootElement();
    XMLNODE child = doc.FindChild(root, nullptr);
    loader(&doc, child);
    doc.ReleaseNode(child);
    doc.ReleaseNode(root);
    return {"", std::nullopt};
}

Read TerrainProfile(const std::string& root, const char* (*field)(const CTerrainLayerProfile&))
{
    WriteText("ground.tlp", root);
    CXmlDocument doc;
    doc.Load("ground.tlp");
    XMLNODE element = doc.GetRootElement();
    CTerrainLayerProfile profile;
    ReadTerrainLayerProfile(doc, element, &profile);
    doc.ReleaseNode(element);
    WriteTerrainLayerProfile(&profile, "written.tlp");
    return {field(profile), testsupport::ReadFileBytes("written.tlp")};
}

Read ScenarioEvent(const std::string& event, const char* (*field)(const SCRIPTEVENT&))
{
    WriteText("run.scn", "<Brelmora><Script>" + event + "</Script></Brelmora>");
    if (CScenario::Create("run.scn") != 0 || CScenario::GetEventCount() != 1)
        return {"no script", std::nullopt};
    const char* name = field(*CScenario::GetEvent(0));
    return {name ? name : "", std::nullopt};
}

std::string ScenarioName(const std::string& environment, bool (*get)(char*))
{
    WriteText("run.scn", "<Brelmora><Environment>" + environment + "</Environment></Brelmora>");
    char name[MAX_PATH] = "";
    if (CScenario::Create("run.scn") != 0 || !get(name))
        return "no name";
    return name;
}

// A capture setting read as the program starts and written back at its end,
// unchanged.
Read CaptureSetting(const char* value, const std::string& name, const std::string& held)
{
    WriteText("config/registry.txt",
              "[Software\\\\Fenzik\\\\Brelmora\\\\VideoCapture]\nsz\t" + std::string(value) + "\t" + name + "\n");
    CCaptureModule::LoadSettings();
    const std::string read = held;
    CCaptureModule::SaveSettings();
    FlushGatheredSettings();
    return {read, testsupport::ReadFileBytes("config/registry.txt")};
}

struct Member {
    const char* what;
    // The file's own form of the name to read; the member reads it.
    Read (*read)(const std::string& native);
};

using Dd = DRIVINGDYNAMICS;

template <char (Dd::*sound)[Dd::kSoundNameSize]>
char* SoundOf(CMeshProperties* p)
{
    return p->GetDrivingDynamics()->*sound;
}

constexpr char kMotor[] = "MotorSound";
constexpr char kMuffler[] = "MufflerSound";
constexpr char kSkid[] = "SkidSound";
constexpr char kCollision[] = "CollisionSound";
constexpr char kGate[] = "CourseGateSound";

template <const char* kElement, char (Dd::*sound)[Dd::kSoundNameSize]>
Read Sound(const std::string& n)
{
    return SmpRecord("Probe.x",
                     "<DrivingDynamics><SoundFiles>" + Attribute(kElement, "File", n) + "</SoundFiles></DrivingDynamics>",
                     &SoundOf<sound>);
}

const Member kMembers[] = {
    // Mesh-properties records (.smp): every field is a file.
    {".smp File",
     [](const std::string& n) { return SmpRecord(n, "", [](CMeshProperties* p) { return p->m_szXFile[0]; }); }},
    {".smp LOD XFile",
     [](const std::string& n) {
         return SmpRecord("Probe.x", "<XFiles><LOD XFile=\"" + n + "\" MinimumPixels=\"10\"/></XFiles>",
                          [](CMeshProperties* p) { return p->m_szXFile[0]; });
     }},
    {".smp ShadowMesh",
     [](const std::string& n) {
         return SmpRecord("Probe.x", Attribute("XFiles", "ShadowMesh", n),
                          [](CMeshProperties* p) { return p->m_szShadowMesh; });
     }},
    {".smp NormalMap",
     [](const std::string& n) {
         return SmpRecord("Probe.x", Attribute("SpecialTextures", "NormalMap", n),
                          [](CMeshProperties* p) { return p->m_szNormalMap; });
     }},
    {".smp MotorSound", Sound<kMotor, &Dd::MotorSound>},
    {".smp MufflerSound", Sound<kMuffler, &Dd::MufflerSound>},
    {".smp SkidSound", Sound<kSkid, &Dd::SkidSound>},
    {".smp CollisionSound", Sound<kCollision, &Dd::CollisionSound>},
    {".smp CourseGateSound", Sound<kGate, &Dd::CourseGateSound>},
    // Animated-mesh records (.amp).
    {".amp MeshName",
     [](const std::string& n) {
         return AmpRecord(Attribute("AnimatedMesh", "MeshName", n), &CAnimatedMeshProperties::m_pszMeshName);
     }},
    {".amp EffectName",
     [](const std::string& n) {
         return AmpRecord(Attribute("AnimatedMesh", "EffectName", n), &CAnimatedMeshProperties::m_pszEffectName);
     }},
    // Particle-system types (.par) and the systems a scene places.
    {".par TextureFile",
     [](const std::string& n) {
         WriteText("Fire.par", Attribute("ParticleSystem", "TextureFile", n));
         CXmlDocument doc;
         doc.Load("Fire.par");
         XMLNODE root = doc.GetRootElement();
         CParticleSystemType type;
         CParticleSystem::ReadType(&doc, root, &type);
         doc.ReleaseNode(root);
         CXmlDocument written;
         XMLNODE out = written.AddElement(nullptr, "ParticleSystem", nullptr);
         CParticleSystem::WriteType(&written, out, &type);
         written.ReleaseNode(out);
         std::string bytes;
         written.SaveToString(&bytes);
         return Read{type.TextureFile, bytes};
     }},
    {"scene ParticleSystem Filename",
     [](const std::string& n) {
         SceneElement(Attribute("ParticleSystem", "Filename", n), CParticleSystem::LoadFromFile);
         CParticleSystem* system = CParticleSystem::GetFirstParticleSystem();
         if (!system)
             return Read{"no system", std::nullopt};
         CXmlDocument written;
         XMLNODE root = written.AddElement(nullptr, "Scene", nullptr);
         system->SaveToFile(&written, root);
         written.ReleaseNode(root);
         std::string bytes;
         written.SaveToString(&bytes);
         const std::string held = system->GetTypeName();
         delete system;
         return Read{held, bytes};
     }},
    // Scene elements that name a record, whose name is its file's.
    {"scene MeshObject PropertiesName",
     [](const std::string& n) { return SceneElement(Attribute("MeshObject", "PropertiesName", n), CMeshObject::LoadFromFile); }},
    {"scene MeshObject MeshFileName",
     [](const std::string& n) { return SceneElement(Attribute("MeshObject", "MeshFileName", n), CMeshObject::LoadFromFile); }},
    {"scene AppleTree PropertiesName",
     [](const std::string& n) { return SceneElement(Attribute("AppleTree", "PropertiesName", n), CAppleTree::LoadFromFile); }},
    {"scene GenericAnimatedMesh Name",
     [](const std::string& n) {
         return SceneElement(Attribute("GenericAnimatedMesh", "Name", n), CGenericAnimatedMesh::LoadFromFile);
     }},
    {"scene Tiny Name",
     [](const std::string& n) { return SceneElement(Attribute("Tiny", "Name", n), CTiny::LoadFromFile); }},
    {"convoy manifest member Name",
     [](const std::string& n) {
         WriteText("Convoy/Column.cvy", "<Convoy Speed=\"2\"><Member Type=\"0\" Name=\"" + n + "\"/></Convoy>");
         delete new CConvoyManifest("Convoy\\Column.cvy");
         return Read{"", std::nullopt};
     }},
    {"race roster Player Name",
     [](const std::string& n) {
         WriteText("RaceRoster.xml", "<RaceRoster>" + Attribute("Player", "Name", n) + "</RaceRoster>");
         RaceRosterFile roster;
         ReadRaceRosterFile("RaceRoster.xml", 8, &roster);
         return Read{roster.player, std::nullopt};
     }},
    // Terrain layer profiles (.tlp).
    {".tlp SEMFilename",
     [](const std::string& n) {
         return TerrainProfile(Attribute("TerrainLayerProfile", "SEMFilename", n),
                               [](const CTerrainLayerProfile& p) -> const char* { return p.SEMFilename; });
     }},
    {".tlp DustColorTexture",
     [](const std::string& n) {
         return TerrainProfile(Attribute("TerrainLayerProfile", "DustColorTexture", n),
                               [](const CTerrainLayerProfile& p) -> const char* { return p.DustColorTexture; });
     }},
    {".tlp layer TextureFile",
     [](const std::string& n) {
         return TerrainProfile("<TerrainLayerProfile>" + Attribute("Layer", "TextureFile", n) + "</TerrainLayerProfile>",
                               [](const CTerrainLayerProfile& p) -> const char* { return p.TextureFile[0]; });
     }},
    // The speech dialogue's recordings.
    {"dialogue Say filename",
     [](const std::string& n) {
         WriteText("logic.xml", Attribute("Say", "filename", n));
         CLogicDocument logic("logic.xml");
         const std::string* name = logic.GetRoot() ? logic.GetRoot()->FindAttribute("filename") : nullptr;
         return Read{name ? *name : "no attribute", std::nullopt};
     }},
    // The scenario's script and its own files.
    {"script LaunchConvoy ManifestName",
     [](const std::string& n) {
         return ScenarioEvent(Attribute("LaunchConvoy", "ManifestName", n),
                              [](const SCRIPTEVENT& e) -> const char* { return e.pszName; });
     }},
    {"script LaunchConvoy MissionName",
     [](const std::string& n) {
         return ScenarioEvent("<LaunchConvoy ManifestName=\"Trucks\" MissionName=\"" + n + "\"/>",
                              [](const SCRIPTEVENT& e) -> const char* { return e.pszMissionName; });
     }},
    {"script LaunchMission Name",
     [](const std::string& n) {
         return ScenarioEvent(Attribute("LaunchMission", "Name", n),
                              [](const SCRIPTEVENT& e) -> const char* { return e.pszName; });
     }},
    // The settings.
    {"settings VideoCapture FileName",
     [](const std::string& n) { return CaptureSetting("FileName", n, CCaptureModule::m_strFileName); }},
    {"settings VideoCapture EventQueue",
     [](const std::string& n) { return CaptureSetting("EventQueue", n, CCaptureModule::m_strEventQueue); }},
    {"scenario Terrain",
     [](const std::string& n) {
         return Read{ScenarioName(Attribute("Terrain", "Name", n), [](char* b) { return CScenario::GetTerrainName(b, nullptr); }),
                     std::nullopt};
     }},
    {"scenario Map",
     [](const std::string& n) { return Read{ScenarioName(Attribute("Map", "Name", n), CScenario::GetMapName), std::nullopt}; }},
    {"scenario Overlay",
     [](const std::string& n) {
         return Read{ScenarioName(Attribute("Overlay", "Name", n), CScenario::GetOverlayName), std::nullopt};
     }},
    {"scenario Scene",
     [](const std::string& n) {
         return Read{ScenarioName("<Scenes>" + Attribute("Scene", "Name", n) + "</Scenes>",
                                  [](char* b) { return CScenario::GetSceneName(0, b); }),
                     std::nullopt};
     }},
    {"scenario Mission",
     [](const std::string& n) {
         return Read{ScenarioName("<Missions>" + Attribute("Mission", "Name", n) + "</Missions>",
                                  [](char* b) { return CScenario::GetMissionName(0, b); }),
                     std::nullopt};
     }},
};

class FileNamesBeyondCodePageTest : public testing::Test {
protected:
    FileNamesBeyondCodePageTest() : m_previous(stdfs::current_path())
    {
        stdfs::current_path(m_folder.Path());
        setenv("BRELMORA_CONFIG_DIR", m_folder.File("config").c_str(), 1);
    }
    ~FileNamesBeyondCodePageTest() override
    {
        CScenario::Destroy();
        CMeshProperties::DeleteAll();
        CAnimatedMeshProperties::DeleteAll();
        stdfs::current_path(m_previous);
    }

    testsupport::TempFolder m_folder;
    stdfs::path m_previous;
};

TEST_F(FileNamesBeyondCodePageTest, aNameTheCodePageCannotHoldIsSaidOnceUsedNowhereAndWrittenBackAsWritten)
{
    testsupport::StartEmptyLog();
    int row = 0;
    for (const Member& member : kMembers) {
        SCOPED_TRACE(member.what);
        // Each its own name: a refusal is said once a run, whoever reads it.
        const std::string stem = "Re" + std::to_string(++row);
        const std::string native = stem + kFive + "on.x";
        const std::string shown = stem + kFiveShown + "on.x";
        platform::MessageBoxService::ClearHistory();
        // A file named as the name is shown, which the program must not take.
        WriteText(shown, "not this one");

        const Read read = member.read(native);

        EXPECT_EQ(1, testsupport::CountLogLinesWith(stem + kFiveShown + "on.x is not read: its name holds <U+4E94>"));
        EXPECT_EQ(1, testsupport::CountLogLinesWith(stem + kFiveShown));
        for (const auto& box : platform::MessageBoxService::History())
            EXPECT_EQ(std::string::npos, box.text.find(kFiveShown)) << box.text;
        if (!read.held.empty()) {
            EXPECT_EQ(shown, read.held);
        }
        EXPECT_FALSE(platform::fs::RefusedNameReason(shown).empty());
        if (read.written) {
            // As UTF-8, or as the character reference a file in the code
            // page holds it by.
            const bool bAsWritten = read.written->find(native) != std::string::npos ||
                                    read.written->find(stem + "&#20116;on.x") != std::string::npos;
            EXPECT_TRUE(bAsWritten) << *read.written;
            EXPECT_EQ(std::string::npos, read.written->find(kFiveShown)) << *read.written;
        }
        CScenario::Destroy();
        CMeshProperties::DeleteAll();
        CAnimatedMeshProperties::DeleteAll();
    }
}

} // namespace
} // namespace filenamesbeyondcodepage
