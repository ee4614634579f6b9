// Every number a reader takes from a file and uses as it stands, against
// the values a damaged or hand-edited file holds: what reaches the program
// lies in the range its editors allow, a value outside it is said once in
// the log with the file and the field, and no reading hangs or throws. A
// field that is not wholly a number ("", "1,5", "12abc") is said too, and
// the reader's default stands in for it, never the number it starts with.
#include "app/xml/FileNumber.h"
#include "app/input/ControlSettings.h"
#include "app/script/Scenario.h"
#include "app/services/RegistrySettings.h"
#include "buildings/AtlasFolder.h"
#include "buildings/Building.h"
#include "environment/Cloud.h"
#include "environment/Light.h"
#include "environment/Lighting.h"
#include "environment/ParticleSystem.h"
#include "environment/ParticleSystemType.h"
#include "mission/Mission.h"
#include "mission/PhotoOp.h"
#include "mission/RFSource.h"
#include "mission/Waypoint.h"
#include "platform/NullDevice.h"
#include "routing/ConvoyManifest.h"
#include "routing/RoadsideBomb.h"
#include "routing/Street.h"
#include "scene/animated/AnimatedMeshFolder.h"
#include "scene/animated/AnimatedMeshProperties.h"
#include "scene/meshes/MeshProperties.h"
#include "speech/LogicDocument.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainLayerProfileReader.h"
#include "view/Camera.h"
#include "wheelchair/WheelchairPhysics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace {

// A reading that never ends fails the test program at its deadline instead
// of stalling the run; the reading itself stays on the main thread, as in
// the program.
class Deadline {
public:
    explicit Deadline(std::string what) : m_what(std::move(what)), m_watch([this] { Watch(); }) {}
    ~Deadline()
    {
        {
            std::lock_guard lock(m_mutex);
            m_bDone = true;
        }
        m_done.notify_one();
        m_watch.join();
    }

private:
    static constexpr std::chrono::seconds kLimit{20};
    void Watch()
    {
        std::unique_lock lock(m_mutex);
        if (m_done.wait_for(lock, kLimit, [this] { return m_bDone; }))
            return;
        std::fprintf(stderr, "FAILED: %s still runs after %lld s\n", m_what.c_str(),
                     static_cast<long long>(kLimit.count()));
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }

    std::string m_what;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_bDone = false;
    std::thread m_watch;
};

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string Attribute(const std::string& field, const std::string& value) { return field + "=\"" + value + "\""; }

// The attribute a row sets, after the element's usual ones but the one it
// replaces: an attribute given twice would leave the file unreadable.
std::string Attributes(std::initializer_list<std::pair<const char*, const char*>> usual, const std::string& attribute)
{
    std::string text;
    for (const auto& [name, value] : usual)
        if (attribute.rfind(std::string(name) + "=", 0) != 0)
            text += Attribute(name, value) + " ";
    return text + attribute;
}

// One file format: where its file lies, its text with one attribute set, and
// what the program took from it after reading. A binary file holds numbers,
// never their text.
struct Reader {
    const char* file;
    std::function<std::string(const std::string& attribute)> text;
    std::function<float(const std::string& path, const std::string& field)> read;
    bool bBinary = false;
};

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n";

float ReadWaypoint(const std::string& path, const std::string& field)
{
    auto* mission = new CMission(path.c_str());
    const CWaypoint* w = mission->GetFirstWaypoint();
    if (!w)
        return NAN;
    if (field == "FormationSpacing")
        return w->GetFormationSpacing();
    if (field == "MetersAboveTerrain")
        return w->GetMetersAboveTerrain();
    if (field == "Xcoord")
        return w->GetCoordinates().x;
    if (field == "DistanceTolerance")
        return w->GetDistanceToleranceMeters();
    return w->GetSpacingToleranceMeters();
}

const Reader kWaypoint{
    "route.mis",
    [](const std::string& a) {
        return kDeclaration + "<Mission Type=\"1\" Aircraft=\"3\"><Waypoint " +
               Attributes({{"Xcoord", "10"}, {"Ycoord", "10"}}, a) + "/><Waypoint Xcoord=\"60\" Ycoord=\"10\"/><Waypoint Xcoord=\"60\" Ycoord=\"60\"/></Mission>";
    },
    ReadWaypoint};

const Reader kMission{
    "preview.mis",
    [](const std::string& a) {
        return kDeclaration + "<Mission Type=\"1\" " + a +
               "><Waypoint Xcoord=\"10\" Ycoord=\"10\"/><Waypoint Xcoord=\"60\" Ycoord=\"10\"/></Mission>";
    },
    [](const std::string& path, const std::string& field) {
        auto* mission = new CMission(path.c_str());
        return field == "PreviewSpeed" ? mission->GetPreviewSpeed() : mission->GetPreviewAngle();
    }};

// The scene's elements are handed to their readers as the scene loader does.
template <typename ReadElement>
void ReadSceneElement(const std::string& path, const char* pszElement, ReadElement readElement)
{
    CXmlDocument doc;
    ASSERT_EQ(S_OK, doc.Load(path.c_str()));
    XMLNODE root = doc.GetRootElement();
    XMLNODE element = doc.FindChild(root, pszElement);
    readElement(&doc, element);
    doc.ReleaseNode(element);
    doc.ReleaseNode(root);
}

// A photo-op with its bearing window on: the footprint is laid out and a
// flight asks whether it is fulfilled, both of which walk the window.
const Reader kPhotoOp{
    "photo.mob",
    [](const std::string& a) {
        return kDeclaration + "<Scene><PhotoOp " +
               Attributes({{"Coords", "5,5"},
                           {"Flags", "1"},
                           {"StartAngle", "1"},
                           {"EndAngle", "2"},
                           {"MagnificationFactor", "2"},
                           {"DistanceThreshold", "50"}},
                          a) +
               "/></Scene>";
    },
    [](const std::string& path, const std::string& field) {
        ReadSceneElement(path, "PhotoOp", CPhotoOp::LoadFromXml);
        CPhotoOp* photoOp = CPhotoOp::GetFirstPhotoOp();
        if (!photoOp)
            return NAN;
        photoOp->UpdateFootprint();
        const D3DXVECTOR3 aircraft(-20, 5, 30);
        photoOp->IsSatisfiedFrom(&aircraft);
        if (field == "StartAngle")
            return photoOp->GetStartAngle();
        if (field == "EndAngle")
            return photoOp->GetEndAngle();
        if (field == "MagnificationFactor")
            return photoOp->GetMagnificationFactor();
        return photoOp->GetDistanceThreshold();
    }};

const Reader kLighting{
    "lit.mob", [](const std::string& a) { return kDeclaration + "<Scene><Lighting " + a + "/></Scene>"; },
    [](const std::string& path, const std::string& field) {
        ReadSceneElement(path, "Lighting", LoadLightingFromFile);
        if (field == "AmbientIntensity")
            return float(GetAmbientPercent());
        if (field == "DirectionalIntensity")
            return float(GetDirectionalPercent());
        return field == "SpecularIntensity" ? CTerrain::GetSpecularIntensity() : CTerrain::GetSpecularPower();
    }};

const Reader kConvoy{
    "Trucks.cvy",
    [](const std::string& a) {
        return kDeclaration + "<Convoy " + Attributes({{"Flags", "0"}, {"Speed", "2"}, {"Spacing", "6"}}, a) + "/>";
    },
    [](const std::string& path, const std::string& field) {
        CConvoyManifest manifest(path.c_str());
        return field == "Speed" ? manifest.GetSpeed() : manifest.GetSpacing();
    }};

const Reader kWheelchair{
    "WheelchairPhysics.xml", [](const std::string& a) { return kDeclaration + "<WheelchairPhysics " + a + "/>"; },
    [](const std::string& path, const std::string& field) {
        CWheelchairPhysics::RestoreDefaults();
        CWheelchairPhysics::Load(path.c_str());
        for (int n = 0; n < CWheelchairPhysics::kSettingCount; ++n)
            if (field == CWheelchairPhysics::GetAttributeName(n))
                return *CWheelchairPhysics::GetSetting(n);
        return NAN;
    }};

// Read from "AnimatedMeshes\Figure.amp" under the working directory, as
// the program finds its records.
const Reader kAnimatedRecord{
    "AnimatedMeshes/Figure.amp",
    [](const std::string& a) {
        const bool bOfAnimation = a.rfind("SpeedFactor", 0) == 0;
        return kDeclaration + "<AnimatedMesh MeshName=\"Bar.x\" " + (bOfAnimation ? "" : a) +
               "><Animations><Animation Name=\"Walk\" Flags=\"1\" " + (bOfAnimation ? a : "") +
               "/></Animations></AnimatedMesh>";
    },
    [](const std::string&, const std::string& field) {
        CAnimatedMeshProperties::DeleteAll();
        auto* record = new CAnimatedMeshProperties("Figure");
        const CAnimationProperties* walk = record->GetFirstAnimation();
        if (field == "Brightness")
            return record->GetBrightness();
        return field == "ScalingFactor" ? record->m_fScalingFactor : walk ? walk->m_fSpeedFactor : NAN;
    }};

// The elevation file's header holds the cell size at byte 28; a file that is
// refused leaves the terrain open before it, whose ground stays finite.
const Reader kElevation{
    "ground.sem",
    [](const std::string& a) {
        const float cellSize = std::strtof(a.substr(a.find('"') + 1).c_str(), nullptr);
        const std::int32_t columns = 4, rows = 4;
        std::string bytes(128 + columns * rows * 2, '\0');
        std::memcpy(bytes.data(), "BRELMDEM", 8);
        std::memcpy(bytes.data() + 20, &columns, 4);
        std::memcpy(bytes.data() + 24, &rows, 4);
        std::memcpy(bytes.data() + 28, &cellSize, 4);
        for (int i = 0; i < columns * rows; ++i)
            bytes[128 + 2 * i] = char(10 + i);
        return bytes;
    },
    [](const std::string& path, const std::string&) {
        CTerrain::OpenDEMfile(path.c_str());
        for (float x : {0.5f, 1.7f, 2.5f})
            if (!std::isfinite(CTerrain::GetElevation(x, 1.5f)))
                return NAN;
        return CTerrain::GetCellSizeKm() * 1000;
    },
    true};

// Scene elements of lights, RF sources and plumes.
const Reader kLight{
    "lamp.mob",
    [](const std::string& a) {
        return kDeclaration + "<Scene><Light " + Attributes({{"Type", "1"}, {"Range", "50"}, {"Angle", "1"}}, a) +
               "/></Scene>";
    },
    [](const std::string& path, const std::string& field) {
        ReadSceneElement(path, "Light", CLight::LoadFromFile);
        const CLight* light = CLight::GetFirstLight();
        return !light ? NAN : field == "Range" ? light->GetRange() : light->GetConeAngle();
    }};

const Reader kRFSource{
    "jammer.mob",
    [](const std::string& a) {
        return kDeclaration + "<Scene><RFSource " + Attributes({{"XCoord", "5"}, {"YCoord", "5"}, {"Radius", "40"}}, a) +
               " ModeFlags=\"1\"/></Scene>";
    },
    [](const std::string& path, const std::string& field) {
        ReadSceneElement(path, "RFSource", CRFSource::LoadFromXml);
        CRFSource* source = CRFSource::GetFirst();
        return !source ? NAN : field == "Radius" ? source->GetRadius() : source->GetWorldMatrix()->_41;
    }};

// A plume's period and its puffs' description; a frame runs after loading,
// which is where a period too short to advance the clock hung.
const Reader kPlume{
    "plume.mob",
    [](const std::string& a) {
        const bool bOfPuffs = a.rfind("LifeSpan", 0) == 0;
        // The place is three numbers, the row's value the first of them.
        const bool bPlace = a.rfind("Coords", 0) == 0;
        const std::string place = bPlace ? a.substr(0, a.size() - 1) + ",5,0\"" : "Coords=\"5,5,0\"";
        const std::string plume = bOfPuffs || bPlace ? "VoxelPeriod=\"1\"" : a;
        return kDeclaration + "<Scene><Plume " + place + " " + plume + "><VoxelDesc " +
               (bOfPuffs ? a : "LifeSpan=\"5\"") + "/></Plume></Scene>";
    },
    [](const std::string& path, const std::string& field) {
        ReadSceneElement(path, "Plume", CCloud::LoadFromFile);
        CCloud* plume = CCloud::GetFirst();
        if (!plume)
            return NAN;
        // Later each time, so that the clock has moved on since the plume
        // was made.
        static float s_fNow = 0;
        s_fNow += 1000;
        CGameObject::FrameMoveAll(s_fNow, 1.0f, 1.0f);
        if (field == "Coords")
            return plume->GetWorldMatrix()->_41;
        return field == "VoxelPeriod" ? plume->GetPeriod() : plume->GetDescription().LifeSpan;
    }};

// A mesh record with its vehicle's driving dynamics, under "Models".
const Reader kMeshRecord{
    "Models/Probe.smp",
    [](const std::string& a) {
        const bool bOfVehicle = a.rfind("ForwardSpeed", 0) == 0;
        return kDeclaration + "<MeshProperties File=\"Probe.x\" " + (bOfVehicle ? "" : a) + "><DrivingDynamics " +
               (bOfVehicle ? a : "") + "/></MeshProperties>";
    },
    [](const std::string&, const std::string& field) {
        CMeshProperties::DeleteAll();
        CMeshProperties::LoadAll();
        CMeshProperties* record = CMeshProperties::GetByMeshName("Probe");
        const float taken = !record                    ? NAN
                            : field == "ScalingFactor" ? record->GetScalingFactor()
                                                       : record->GetDrivingDynamics()->ForwardSpeed;
        // Gone now, so that the settings they write as they go are not
        // written over a later row's.
        CMeshProperties::DeleteAll();
        return taken;
    }};

// The scenario's script: events are sorted by their time as they are read.
const Reader kScenario{
    "town.scn",
    [](const std::string& a) {
        const bool bOfCloud = a.rfind("Speed", 0) == 0;
        return kDeclaration + "<Brelmora><Script><LaunchMission Time=\"5\" Name=\"a\"/><ThreatCloud Coords=\"1,2,0\" " +
               (bOfCloud ? a + " Time=\"3\"" : a + " Speed=\"1\"") +
               "/><LaunchMission Time=\"1\" Name=\"b\"/></Script></Brelmora>";
    },
    [](const std::string& path, const std::string& field) {
        CScenario::Destroy();
        CScenario::Create(path.c_str());
        for (int i = 0; i < CScenario::GetEventCount(); ++i) {
            const SCRIPTEVENT* event = CScenario::GetEvent(i);
            if (event->nKind == SCRIPTEVENT::kThreatCloud)
                return field == "Time" ? event->fStartTime : event->fSpeed;
        }
        return NAN;
    }};

// A particle-system type, read into a fresh record.
const Reader kParticles{
    "Smoke.par",
    [](const std::string& a) {
        // A velocity is three numbers, the row's value the first of them.
        const std::string attribute = a.rfind("MinVelocity", 0) == 0 ? a.substr(0, a.size() - 1) + ",0,1\"" : a;
        return kDeclaration + "<ParticleSystem NumParticles=\"10\" " + attribute + "/>";
    },
    [](const std::string& path, const std::string& field) {
        CParticleSystemType type;
        CParticleSystem::CreateFromFile(&type, path.c_str());
        return field == "MaxLifespan" ? type.MaxLifespan : type.MinVelocity.x;
    }};

// A building with a photo-op on its first face.
const Reader kBuilding{
    "block.mob",
    [](const std::string& a) {
        const bool bOfFace = a.rfind("XAngle", 0) == 0;
        return kDeclaration + "<Scene><Building " + (bOfFace ? "XCoord=\"5\"" : a) +
               " YCoord=\"5\"><BldgDesc/><PhotoOp Index=\"0\" " + (bOfFace ? a : "XAngle=\"0.5\"") +
               "/></Building></Scene>";
    },
    [](const std::string& path, const std::string& field) {
        // Buildings need their texture atlas in the working directory while
        // they live.
        buildingtest::AtlasFolder atlas;
        atlas.Write();
        ReadSceneElement(path, "Building", CBuilding::LoadFromXml);
        CBuilding* building = CBuilding::GetFirstBuilding();
        const float taken = !building || !building->GetFacePhotoOp(0) ? NAN
                            : field == "XAngle"                        ? building->GetFacePhotoOp(0)->GetXAngle()
                                                                       : building->GetWorldMatrix()->_41;
        CGameObject::DeleteAll();
        return taken;
    }};

// A scene's street.
const Reader kStreet{
    "street.mob",
    [](const std::string& a) {
        return kDeclaration + "<Scene><Street " + Attributes({{"Start", "10,10"}, {"End", "60,10"}, {"Width", "4"}}, a) +
               "/></Scene>";
    },
    [](const std::string& path, const std::string&) {
        ReadSceneElement(path, "Street", CStreet::LoadFromFile);
        const CStreet* street = CStreet::GetFirst();
        const float taken = street ? street->GetWidth() : NAN;
        CStreet::DeleteAll();
        return taken;
    }};

// A terrain layer profile's level-of-detail step.
const Reader kLayerProfile{
    "ground.tlp", [](const std::string& a) { return kDeclaration + "<TerrainLayerProfile " + a + "/>"; },
    [](const std::string& path, const std::string&) {
        CXmlDocument doc;
        if (doc.Load(path.c_str()) != S_OK)
            return NAN;
        XMLNODE root = doc.GetRootElement();
        CTerrainLayerProfile profile{};
        ReadTerrainLayerProfile(doc, root, &profile);
        doc.ReleaseNode(root);
        return profile.LODIncrement;
    }};

const Reader kUserControls{
    "UserControls.xml", [](const std::string& a) { return kDeclaration + "<UserControls " + a + "/>"; },
    [](const std::string& path, const std::string& field) {
        CControlSettings settings;
        settings.SetDefaults();
        settings.Load(path.c_str());
        return field == "EnvelopeAttackTime" ? settings.m_fEnvelopeAttackTime : settings.m_fEnvelopeDecayTime;
    }};

// The settings' store: the attribute's value becomes the stored value's
// text, under the section the field belongs to.
std::string ValueOf(const std::string& attribute)
{
    const size_t open = attribute.find('"');
    return open == std::string::npos ? "" : attribute.substr(open + 1, attribute.size() - open - 2);
}

std::string FieldOf(const std::string& attribute) { return attribute.substr(0, attribute.find('=')); }

const Reader kSettings{
    "registry.txt",
    [](const std::string& a) {
        if (a.empty())
            return std::string();
        const std::string field = FieldOf(a);
        const char* section = field == "Left"                          ? "Main Window"
                              : field == "Matrix" || field == "Distance" ? "Fixed chase cam"
                                                                         : "Globals";
        // A chase matrix has sixteen numbers, the row's value the first.
        const std::string value = ValueOf(a) + (field == "Matrix" ? ",0,0,0,0,1,0,0,0,0,1,0,0,0,0,1" : "");
        return std::string("[Software\\\\Fenzik\\\\Brelmora\\\\") + section + "]\n" +
               (field == "Left" ? "dword" : "sz") + "\t" + field + "\t" + value + "\n";
    },
    [](const std::string&, const std::string& field) {
        if (field == "Left")
            return float(int(ReadRegistryDword("Main Window", "Left", 0)));
        if (field == "Matrix" || field == "Distance") {
            // Every camera made reads both.
            auto* camera =
                new CCamera(CCamera::kKindWindow, CCamera::kModeDefault, nullptr, 0, nullptr, nullptr, nullptr, 0.0f);
            const float taken = field == "Matrix" ? camera->GetChaseMatrix()->_11 : camera->GetChaseDistance();
            CCamera::DeleteAll();
            return taken;
        }
        // Gravity is written back when the last mesh record goes: what is
        // written is what counts.
        WriteText("Models/Probe.smp", kDeclaration + "<MeshProperties File=\"Probe.x\"/>");
        CMeshProperties::DeleteAll();
        CMeshProperties::LoadAll();
        CMeshProperties::DeleteAll();
        std::filesystem::remove("Models/Probe.smp");
        const float written = ReadRegistryFloat("Globals", "Gravity", NAN);
        return written == CMeshProperties::GetGravity() ? written : NAN;
    }};

// A dialogue logic file: a message's class, a timer's pause.
const Reader kLogic{
    "logic.xml",
    [](const std::string& a) {
        // Without a declaration, which the logic would keep as its first node.
        return "<Logic>" + std::string(a.rfind("pause", 0) == 0 ? "<SetTimer " : "<Msg ") + a + "/></Logic>";
    },
    [](const std::string& path, const std::string& field) {
        CLogicDocument logic(path.c_str());
        const CLogicNode* node = logic.GetRoot() ? logic.GetRoot()->m_pFirstChild : nullptr;
        const std::string* value = node ? node->FindAttribute(field.c_str()) : nullptr;
        return value ? float(std::atof(value->c_str())) : NAN;
    }};

// The scenario's flags: the edit flag is asked every frame (by the
// wheelchair's step, the camera's controls and its chase), the terrain's
// cache flag at every opening of the planner. The scenario stays made
// between reads, as in a run.
const Reader kScenarioFlags{
    "chair.scn",
    [](const std::string& a) {
        const bool bOfTerrain = a.rfind("Cache", 0) == 0;
        return kDeclaration + "<Wheelchair><Environment " + (bOfTerrain ? "" : a) + "><Terrain Name=\"t\" " +
               (bOfTerrain ? a : "") + "/></Environment></Wheelchair>";
    },
    [](const std::string& path, const std::string& field) {
        CScenario::Create(path.c_str());
        if (field == "Edit")
            return float(CScenario::IsEditAllowed());
        char name[MAX_PATH] = "";
        int cache = -7;
        CScenario::GetTerrainName(name, &cache);
        return float(cache);
    }};

// A roadside bomb of a scene, made anew whenever the scene is read.
const Reader kRoadsideBomb{
    "bombs.mob",
    [](const std::string& a) {
        return kDeclaration + "<Scene><RoadsideBomb Coords=\"5,5\" " + Attributes({{"AgeFactor", "0.5"}}, a) +
               "/></Scene>";
    },
    [](const std::string& path, const std::string& field) {
        ReadSceneElement(path, "RoadsideBomb", CRoadsideBomb::LoadFromFile);
        const CRoadsideBomb* bomb = CRoadsideBomb::GetFirst();
        const float taken = !bomb ? NAN : field == "SizeFactor" ? bomb->GetSizeFactor() : bomb->GetAgeFactor();
        CGameObject::DeleteAll();
        return taken;
    }};

struct Field {
    const Reader* reader;
    const char* name;
    FileNumberRange allowed;
    // Which whole numbers the field takes: integers only, or any.
    bool bInteger = false;
};

const Field kFields[] = {
    {&kWaypoint, "FormationSpacing", {0, 35000}},
    {&kWaypoint, "MetersAboveTerrain", {-1e6f, 1e6f}},
    {&kWaypoint, "Xcoord", {-1e6f, 1e6f}},
    {&kWaypoint, "DistanceTolerance", {0, 1e6f}},
    {&kWaypoint, "SpacingTolerance", {0, 1e6f}},
    {&kMission, "PreviewSpeed", {0.1f, 30}},
    {&kMission, "PreviewAngle", {0, 1.5f}},
    {&kLighting, "SpecularIntensity", {0, 1}},
    {&kLighting, "SpecularPower", {0, 50}},
    {&kLighting, "AmbientIntensity", {0, 100}},
    {&kLighting, "DirectionalIntensity", {0, 100}},
    {&kConvoy, "Speed", {0.5f, 5}},
    {&kConvoy, "Spacing", {1, 50}},
    {&kWheelchair, "Acceleration", {0.3f, 1.6f}},
    {&kWheelchair, "Braking", {1, 3}},
    {&kWheelchair, "Gravity", {0.2f, 1.4f}},
    {&kWheelchair, "Friction", {0.01f, 0.4f}},
    {&kWheelchair, "TopSpeed", {0.7f, 2.5f}},
    {&kWheelchair, "TurnRate", {0.5f, 2.5f}},
    {&kWheelchair, "CamTurnRate", {1.5707964f, 10.995575f}},
    {&kAnimatedRecord, "ScalingFactor", {4.539993e-5f, 22026.465f}},
    {&kAnimatedRecord, "SpeedFactor", {4.539993e-5f, 22026.465f}},
    {&kAnimatedRecord, "Brightness", {-1, 1}},
    {&kScenarioFlags, "Edit", {-1e6f, 1e6f}, true},
    {&kScenarioFlags, "Cache", {-1e6f, 1e6f}, true},
    {&kRoadsideBomb, "SizeFactor", {0, 1}},
    {&kRoadsideBomb, "AgeFactor", {0, 1}},
    {&kElevation, "cell size", {1e-3f, 1e5f}},
    {&kLight, "Range", {0, 1e6f}},
    {&kLight, "Angle", {0, 3.1415927f}},
    {&kRFSource, "Radius", {0, 1e6f}},
    {&kRFSource, "XCoord", {-1e6f, 1e6f}},
    {&kMeshRecord, "ScalingFactor", {4.539993e-5f, 22026.465f}},
    {&kMeshRecord, "ForwardSpeed", {-1e6f, 1e6f}},
    {&kParticles, "MaxLifespan", {-1e6f, 1e6f}},
    {&kParticles, "MinVelocity", {-1e6f, 1e6f}},
    {&kBuilding, "XCoord", {-1e6f, 1e6f}},
    {&kBuilding, "XAngle", {-1.4137167f, 1.4137167f}},
    {&kScenario, "Time", {0, 1e6f}},
    {&kScenario, "Speed", {0.3f, 1.5f}},
    {&kStreet, "Width", {0, 1000}},
    {&kLayerProfile, "LODIncrement", {1e-45f, 1e9f}},
    {&kUserControls, "EnvelopeAttackTime", {0, 1}},
    {&kUserControls, "EnvelopeDecayTime", {0, 1}},
    {&kSettings, "Gravity", {1, 15}},
    {&kSettings, "Left", {-1e6f, 1e6f}, true},
    {&kSettings, "Matrix", {-1e6f, 1e6f}},
    // Any float: the chase distance is not held to a range.
    {&kSettings, "Distance", {-3.4028235e38f, 3.4028235e38f}},
    {&kLogic, "class", {-1e6f, 1e6f}, true},
    {&kLogic, "pause", {0, 1e6f}},
    // Last, as a reading that hangs ends the whole run.
    {&kPlume, "VoxelPeriod", {0.1f, 1e6f}},
    {&kPlume, "LifeSpan", {-1e6f, 1e6f}},
    {&kPlume, "Coords", {-1e6f, 1e6f}},
    {&kPhotoOp, "MagnificationFactor", {0, 9.9f}},
    {&kPhotoOp, "DistanceThreshold", {0, 500}},
    {&kPhotoOp, "EndAngle", {-3.1415927f, 3.1415927f}},
    {&kPhotoOp, "StartAngle", {-3.1415927f, 3.1415927f}},
};

// nan, both infinities, huge, tiny and negative; then what a hand-edited
// file holds: nothing, a decimal comma, a number with more after it, a
// negative zero, an integer beyond any integer type, numbers in other
// spellings (hexadecimal, another minus sign), a float beyond a float and
// blanks and a plus sign around a number. Only decimal numbers are numbers.
struct Value {
    const char* text;
    bool bNumber;
    bool bInteger;
};
const Value kValues[] = {
    {"nan", false, false},     {"inf", false, false},    {"-inf", false, false},   {"1e9", true, false},
    {"1e37", true, false},     {"1e-39", true, false},   {"-5", true, true},       {"", false, false},
    {"1,5", false, false},     {"12abc", false, false},  {"-0", true, true},       {"99999999999999999999", true, false},
    {"0x10", false, false},    {"0x1p3", false, false},  {"&#8722;5", false, false}, {"1e39", false, false},
    {" +5 ", true, true},
};

int LinesNaming(const std::string& file, const std::string& field)
{
    const std::vector<std::string> lines = testsupport::LogLines();
    return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(file) != std::string::npos && line.find(field) != std::string::npos;
    }));
}

class FileNumbersTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A terrain of 1-metre cells to fall back on when an elevation file
        // is refused.
        std::filesystem::create_directory(m_figures.Folder().parent_path() / "Models");
        // The settings' store lies beside the files, for this test alone.
        if (const char* dir = std::getenv("BRELMORA_CONFIG_DIR"))
            m_configDir = dir;
        setenv("BRELMORA_CONFIG_DIR", m_figures.Folder().parent_path().c_str(), 1);
        const std::string good = m_figures.Folder().parent_path().string() + "/good.sem";
        WriteText(good, kElevation.text("cell=\"1\""));
        ASSERT_TRUE(CTerrain::OpenDEMfile(good.c_str()));
    }
    void TearDown() override
    {
        CGameObject::DeleteAll();
        CMeshProperties::DeleteAll();
        CScenario::Destroy();
        CTerrain::CloseDEMfile();
        CConvoyManifest::DeleteAll();
        CWheelchairPhysics::RestoreDefaults();
        CMeshProperties::SetGravity(15);
        m_lighting.Restore();
        setenv("BRELMORA_CONFIG_DIR", m_configDir.c_str(), 1);
    }

    struct LightingKept {
        float specularIntensity = CTerrain::GetSpecularIntensity();
        float specularPower = CTerrain::GetSpecularPower();
        int ambient = GetAmbientPercent();
        int directional = GetDirectionalPercent();
        void Restore() const
        {
            SetAmbientPercent(ambient);
            SetDirectionalPercent(directional);
            CTerrain::SetSpecularIntensity(specularIntensity);
            CTerrain::SetSpecularPower(specularPower);
        }
    };

    nulltest::NullDevice m_device;
    LightingKept m_lighting;
    std::string m_configDir;
    // Also the working directory, where the animated-mesh records are found.
    scenetest::AnimatedMeshFolder m_figures;
};

TEST_F(FileNumbersTest, everyNumberReadIsHeldToWhatTheEditorsAllowAndABadOneIsSaidOnce)
{
    const std::filesystem::path folder = m_figures.Folder().parent_path();
    for (const Field& f : kFields) {
        const std::string path = (folder / f.reader->file).string();
        const std::string file = std::filesystem::path(f.reader->file).filename().string();
        // Every text that is no number reads as one value, the reader's
        // default: none reads as the number it starts with.
        std::optional<float> noNumberTaken;
        for (const Value& v : kValues) {
            if (f.reader->bBinary && !v.bNumber)
                continue;
            const std::string row = std::string(f.reader->file) + " " + f.name + "=" + v.text;
            SCOPED_TRACE(row);
            WriteText(path, f.reader->text(Attribute(f.name, v.text)));
            testsupport::StartEmptyLog();
            float taken = NAN;
            {
                Deadline deadline(row);
                EXPECT_NO_THROW(taken = f.reader->read(path, f.name));
            }
            EXPECT_TRUE(taken >= f.allowed.fLowest && taken <= f.allowed.fHighest) << "took " << taken;
            const bool bWhole = f.bInteger ? v.bInteger : v.bNumber;
            const float written = std::strtof(v.text, nullptr);
            const bool bOutside = !(written >= f.allowed.fLowest && written <= f.allowed.fHighest);
            EXPECT_EQ(!bWhole || bOutside ? 1 : 0, LinesNaming(file, f.name)) << testing::PrintToString(testsupport::LogLines());
            if (!bWhole && noNumberTaken)
                EXPECT_EQ(*noNumberTaken, taken) << "the reader's default stands in";
            else if (!bWhole)
                noNumberTaken = taken;
            CGameObject::DeleteAll();
            CScenario::Destroy();
        }
    }
}

// Read again and again, as a run reads its scenario every frame, its
// settings at every dialog's opening and its scene files for every object
// made: a bad value is said once for the file and the field, in one line
// that names the text and what is used, and the same value is used at every
// read. What a run reads but once is read the same way here.
TEST_F(FileNumbersTest, aBadValueReadAgainAndAgainIsSaidOnceAndUsedAlike)
{
    constexpr int kReads = 4;
    const std::filesystem::path folder = m_figures.Folder().parent_path();
    for (const Field& f : kFields) {
        if (f.reader->bBinary)
            continue;
        const std::string path = (folder / f.reader->file).string();
        const std::string file = std::filesystem::path(f.reader->file).filename().string();
        for (const char* text : {"yes", "0x10", "1e39"}) {
            const std::string row = std::string(f.reader->file) + " " + f.name + "=" + text;
            SCOPED_TRACE(row);
            testsupport::StartEmptyLog();
            std::vector<float> taken;
            for (int read = 0; read < kReads; ++read) {
                // Written anew before each read but the first, as a run's
                // settings are rewritten at exit and dialogs' closing.
                WriteText(path, f.reader->text(Attribute(f.name, text)));
                Deadline deadline(row);
                taken.push_back(f.reader->read(path, f.name));
            }
            const std::vector<std::string> lines = testsupport::LogLines();
            EXPECT_EQ(1, LinesNaming(file, f.name)) << testing::PrintToString(lines);
            // A float beyond a float is out of range; an integer field
            // takes no exponent at all.
            const bool bOutOfRange = std::string(text) == "1e39" && !f.bInteger;
            const char* fault = bOutOfRange ? "\" is out of range; " : "\" is not a number; ";
            EXPECT_EQ(1, std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
                          return line.find(std::string("\"") + text) != std::string::npos &&
                                 line.find(fault) != std::string::npos && line.find(" is used") != std::string::npos;
                      })) << testing::PrintToString(lines);
            for (float value : taken)
                EXPECT_EQ(taken.front(), value) << "the same fallback at every read";
            CGameObject::DeleteAll();
            CScenario::Destroy();
        }
    }
}

} // namespace
