// Scene files: loading replaces the scene's objects by the file's.
#include "app/Talvex.h"

#include "app/Log.h"
#include "app/XmlDocument.h"
#include "environment/Light.h"
#include "view/Camera.h"

#include <cstdio>
#include <memory>
#include <strings.h>

namespace {

using SceneReader = void (*)(CXmlDocument*, XMLNODE);

struct SceneElement {
    const char* name;
    // Null for a kind of object that cannot be read yet: skipped quietly,
    // since the name itself is a known one.
    SceneReader reader;
};

// Matched without regard to case, first match first.
const SceneElement kSceneElements[] = {
    {"Street", nullptr},       {"MeshObject", nullptr},   {"Plume", nullptr},
    {"RFSource", nullptr},     {"Building", nullptr},     {"PhotoOp", nullptr},
    {"RoadsideBomb", nullptr}, {"Lighting", nullptr},     {"Light", nullptr},
    {"Camera", CCamera::LoadFromFile},                    {"GenericAnimatedMesh", nullptr},
    {"Tiny", nullptr},         {"ParticleSystem", nullptr}, {"AppleTree", nullptr},
    {"Wheelchair", nullptr},
};

const SceneElement* FindSceneElement(const char* pszName)
{
    for (const SceneElement& element : kSceneElements)
        if (strcasecmp(element.name, pszName) == 0)
            return &element;
    return nullptr;
}

void LogSceneError(const char* pszFormat, const char* pszText)
{
    char line[MAX_PATH + 64];
    std::snprintf(line, sizeof line, pszFormat, pszText);
    LogPrint(line, false);
}

} // namespace

void CTalvex::LoadScene(const char* pszPath)
{
    auto doc = std::make_unique<CXmlDocument>();
    if (doc->Load(pszPath) != S_OK) {
        LogSceneError("ERROR opening scene file: %s", pszPath);
        return;
    }
    XMLNODE root = doc->GetRootElement();
    if (!root || root == INVALID_XMLNODE) {
        LogSceneError("ERROR scene file invalid format: %s", pszPath);
        return;
    }
    // Loading the same file twice gives the same scene, not a doubled one.
    CLight::DeleteAll();
    for (XMLNODE node = doc->FindChild(root, nullptr); node && node != INVALID_XMLNODE;) {
        char name[MAX_PATH] = "";
        doc->CopyNodeName(node, name, sizeof name);
        if (const SceneElement* element = FindSceneElement(name)) {
            if (element->reader)
                element->reader(doc.get(), node);
        } else {
            LogSceneError("ERROR: Unknown object node name \"%s\"", name);
        }
        XMLNODE next = doc->GetNextSibling(node);
        doc->ReleaseNode(node);
        node = next;
    }
    doc->ReleaseNode(root);
}
