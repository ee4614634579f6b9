#include "app/shell/SceneFile.h"

#include "aircraft/Flight.h"
#include "aircraft/Snapshot.h"
#include "app/log/Log.h"
#include "app/windows/ProgressDialog.h"
#include "app/script/Scenario.h"
#include "app/services/SaveFailures.h"
#include "app/shell/SplashScreen.h"
#include "buildings/Building.h"
#include "editors/MissionPlanner.h"
#include "editors/SceneSchema.h"
#include "environment/Cloud.h"
#include "environment/Explosion.h"
#include "environment/Light.h"
#include "environment/Lighting.h"
#include "environment/ParticleSystem.h"
#include "environment/Tree.h"
#include "mission/PhotoOp.h"
#include "mission/RFSource.h"
#include "platform/win/FileDialog.h"
#include "platform/win/MessageBox.h"
#include "routing/DijkstraNetwork.h"
#include "routing/PathFollower.h"
#include "routing/RoadsideBomb.h"
#include "routing/Street.h"
#include "routing/Tiny.h"
#include "scene/animated/GenericAnimatedMesh.h"
#include "scene/meshes/MeshObject.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"
#include "wheelchair/AppleTree.h"
#include "wheelchair/Wheelchair.h"

#include <cstdio>
#include <memory>
#include <strings.h>

namespace {

struct SceneElement {
    const char* name;
    CSceneFile::ELEMENTREADER reader;
};

// Matched without regard to case, first match first.
const SceneElement kSceneElements[] = {
    {"Street", CStreet::LoadFromFile},
    {"MeshObject", CMeshObject::LoadFromFile},
    {"Plume", CCloud::LoadFromFile},
    {"RFSource", CRFSource::LoadFromXml},
    {"Building", CBuilding::LoadFromXml},
    {"PhotoOp", CPhotoOp::LoadFromXml},
    {"RoadsideBomb", CRoadsideBomb::LoadFromFile},
    {"Lighting", LoadLightingFromFile},
    {"Light", CLight::LoadFromFile},
    {"Camera", CCamera::LoadFromFile},
    {"GenericAnimatedMesh", CGenericAnimatedMesh::LoadFromFile},
    {"Tiny", CTiny::LoadFromFile},
    {"ParticleSystem", CParticleSystem::LoadFromFile},
    {"AppleTree", CAppleTree::LoadFromFile},
    {"Wheelchair", CWheelchair::LoadFromFile},
};

void LogWithText(const char* pszFormat, const char* pszText)
{
    char line[MAX_PATH + 64];
    std::snprintf(line, sizeof line, pszFormat, pszText);
    LogPrint(line, false);
}

// Below the splash while it shows, else centred on the owner.
std::unique_ptr<CProgressDialog> OpenProgress(HWND hOwner, int nCount)
{
    if (!hOwner || !IsWindow(hOwner))
        return nullptr;
    auto pProgress = std::make_unique<CProgressDialog>(hOwner, 0);
    pProgress->SetCaption("Loading mesh objects...");
    pProgress->SetText("Loading Scene:");
    pProgress->SetRange(nCount);
    HWND hSplash = CSplashScreen::GetSplashWindow();
    if (hSplash && IsWindow(hSplash))
        pProgress->PlaceBelow(hSplash);
    else
        pProgress->PlaceAt(0.5f, 0.5f);
    SetFocus(hOwner);
    return pProgress;
}

} // namespace

CSceneFile::ELEMENTREADER CSceneFile::FindReader(const char* pszName)
{
    for (const SceneElement& element : kSceneElements) {
        if (strcasecmp(element.name, pszName) == 0)
            return element.reader;
    }
    return nullptr;
}

void CSceneFile::Clear()
{
    // Photos are only marked deleted and
    // fade away. Flights go before the rest: they own lights and aircraft
    // that the later calls would delete under them.
    CSceneSchema::Destroy();
    CSnapshot::DeleteAll();
    CFlight::DeleteAll();
    CDijkstraNetwork::DeleteAllThreatClouds();
    // Convoys before the lights and mesh objects: their trucks own
    // headlights and wheels.
    CPathFollower::DeleteAll();
    CRoadsideBomb::DeleteAll();
    // An explosion owns its flash light; its voxels finish on their own.
    CExplosion::DeleteAll();
    CAnimatedMeshObject::DeleteAll();
    CLight::DeleteAll();
    CStreet::DeleteAll();
    CBuilding::DeleteAll();
    CMeshObject::DeleteAll();
    CPhotoOp::DeleteAll();
    CCloud::DeleteAll();
    CRFSource::DeleteAll();
    CAppleTree::DeleteAll();
    CTree::DeleteAll();
    // Particle systems too, or every load would add to the ones there are.
    CParticleSystem::DeleteAll();
    // Figures that the deletions above made (none today) go too.
    CAnimatedMeshObject::DeleteAll();
}

bool CSceneFile::Load(const char* pszPath, HWND hOwner)
{
    auto pDoc = std::make_unique<CXmlDocument>();
    if (pDoc->Load(pszPath) != S_OK) {
        if (!pDoc->WasLoadFailureSaid())
            LogPrint(pDoc->WithLoadFailure(std::string("ERROR opening scene file: ") + pszPath).c_str(), false);
        return false;
    }
    XMLNODE root = pDoc->GetRootElement();
    if (!root || root == INVALID_XMLNODE) {
        LogWithText("ERROR scene file invalid format: %s", pszPath);
        return false;
    }
    // Objects that save themselves as they go (the wheelchair its physics)
    // tell of a failed save once the new scene stands whole, not from
    // inside their own ending.
    BeginGatheringFailedSaves();
    Clear();
    ReadElements(pDoc.get(), root, hOwner);
    pDoc->ReleaseNode(root);
    FinishLoad();
    EndGatheringFailedSaves();
    return true;
}

void CSceneFile::ReadElements(CXmlDocument* pDoc, XMLNODE root, HWND hOwner)
{
    std::unique_ptr<CProgressDialog> pProgress = OpenProgress(hOwner, pDoc->GetChildCount(root));
    int nDone = 0;
    for (XMLNODE node = pDoc->FindChild(root, nullptr); node && node != INVALID_XMLNODE;) {
        char szName[MAX_PATH] = "";
        pDoc->CopyNodeName(node, szName, sizeof szName);
        if (ELEMENTREADER reader = FindReader(szName))
            reader(pDoc, node);
        else
            LogWithText("ERROR: Unknown object node name \"%s\"", szName);
        if (pProgress)
            pProgress->SetPos(++nDone);
        XMLNODE next = pDoc->GetNextSibling(node);
        pDoc->ReleaseNode(node);
        node = next;
    }
}

void CSceneFile::FinishLoad()
{
    // Each street was cut with the crossings of the streets read before it;
    // now all are there. Photo-ops go on the pieces of the final cut. The
    // planner's map still shows the scene that was cleared until it is drawn
    // again.
    CStreet::RebuildAll();
    CStreet::CreateLoadedPhotoOps();
    CMissionPlanner::Refresh();
}

bool CSceneFile::Save(const char* pszPath)
{
    CXmlDocument doc;
    XMLNODE root = doc.AddElement(nullptr, kRootName, nullptr);
    CGameObject::SaveAll(&doc, root);
    SaveLightingToFile(&doc, root);
    doc.ReleaseNode(root);
    if (doc.Save(pszPath) == S_OK)
        return true;
    // Left unsaid, the user would believe the scene safe on disk. The box
    // goes into the log too.
    const std::string text = "ERROR saving scene file: " + FailedSaveText(pszPath);
    MessageBox(nullptr, text.c_str(), kSaveFailedCaption, MB_OK | MB_ICONERROR);
    return false;
}

std::string CSceneFile::DefaultFileName()
{
    // The scenario's scene, where the next run reads it: its last, as each
    // load replaces the scene before.
    char szScene[MAX_PATH];
    std::string scene;
    for (int i = 0; CScenario::GetSceneName(i, szScene); ++i)
        scene = szScene;
    if (!scene.empty())
        return scene;
    const char* pszTerrain = CTerrain::GetDEMFileName();
    std::string name = pszTerrain ? pszTerrain : "";
    if (name.empty())
        return name;
    const size_t dot = name.rfind('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ".mob";
}

bool CSceneFile::SaveWithDialog(HWND hOwner)
{
    char szFile[MAX_PATH] = "";
    char szTitle[MAX_PATH] = "";
    const std::string proposed = DefaultFileName();
    std::snprintf(szFile, sizeof szFile, "%s", proposed.c_str());
    const size_t slash = proposed.rfind('\\');
    std::snprintf(szTitle, sizeof szTitle, "%s", slash == std::string::npos ? proposed.c_str()
                                                                           : proposed.c_str() + slash + 1);
    OPENFILENAME ofn{};
    ofn.hwndOwner = hOwner;
    ofn.lpstrFilter = "Scene (*.mob)\0*.mob\0";
    ofn.lpstrFile = szFile;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrFileTitle = szTitle;
    ofn.nMaxFileTitle = MAX_PATH;
    ofn.lpstrTitle = "Save scene";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;
    ofn.lpstrDefExt = "mob";
    if (!GetSaveFileName(&ofn))
        return false;
    return Save(szFile);
}
