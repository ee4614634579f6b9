// The manifest files: reading them all at start, one file into a manifest,
// and writing a manifest back.
#include "routing/ConvoyManifest.h"

#include "app/log/Log.h"
#include "app/xml/XmlFileDamage.h"
#include "platform/fs/FolderFiles.h"
#include "platform/fs/Path.h"
#include "platform/fs/RefusedNames.h"
#include "scene/animated/AnimatedMeshProperties.h"
#include "scene/meshes/MeshProperties.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <strings.h>

namespace {

constexpr const char* kManifestRoot = "Convoy";
constexpr const char* kMissingName = "*** Name missing ***";
// The manifest editor's speed slider, and a spacing wider than its 4 to 12:
// hand-made manifests (walkers at 3, vehicles at 14) keep theirs. A spacing
// that is no number made a convoy that never showed, a speed that is none
// one that ended at once.
constexpr FileNumberRange kSpeed{0.5f, 5.0f};
constexpr FileNumberRange kSpacing{1.0f, 50.0f};

void LogWithPath(const char* pszFormat, const char* pszPath)
{
    char line[1024];
    std::snprintf(line, sizeof line, pszFormat, pszPath);
    LogPrint(line);
    CreateLogWindow(nullptr);
}

// "Convoy\Trucks.cvy" gives "Trucks".
std::string NameFromPath(const std::string& path)
{
    const size_t slash = path.find_last_of('\\');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

std::vector<std::string> CConvoyManifest::s_KeptFiles;

CConvoyManifest* CConvoyManifest::LoadAll()
{
    s_KeptFiles.clear();
    for (const std::string& file :
         platform::fs::ListFolderFiles(kFolder, ".cvy", platform::fs::FolderEntries::Any)) {
        const std::string path = std::string(kFolder) + "\\" + file;
        auto* pManifest = new CConvoyManifest(path.c_str());
        // Not rewritten at exit: the file stays as it was.
        if (!pManifest->IsValid()) {
            delete pManifest;
            s_KeptFiles.push_back(path);
        } else if (pManifest->m_bForeignRoot) {
            s_KeptFiles.push_back(path);
        }
    }
    // The default manifest stands in for files that are not there: it
    // becomes one only when the user edits it.
    if (!s_pFirst)
        (new CConvoyManifest())->TakeSnapshot();
    s_pCurrent = s_pFirst;
    return s_pFirst;
}

void CConvoyManifest::Read(const char* pszPath)
{
    auto pDoc = std::make_unique<CXmlDocument>();
    if (pDoc->Load(pszPath) != S_OK) {
        // With the parser's reason: a character XML cannot hold, a cut-off
        // element, no root element.
        if (!pDoc->WasLoadFailureSaid()) {
            LogPrint(pDoc->WithLoadFailure(std::string("ERROR: Failed to open convoy manifest \"") + pszPath + "\"").c_str());
            CreateLogWindow(nullptr);
        }
        return;
    }
    XMLNODE root = pDoc->GetRootElement();
    if (!root || root == INVALID_XMLNODE) {
        LogWithPath("ERROR: Convoy manifest file \"%s\" invalid format", pszPath);
        return;
    }
    // Read as a manifest whatever its root is called, but not written back:
    // under another root it may be another program's file.
    m_bForeignRoot = SayForeignRootKept(pDoc.get(), root, kManifestRoot, pszPath);
    if (m_bForeignRoot)
        CreateLogWindow(nullptr);
    m_strName = NameFromPath(pszPath);
    m_dwFlags = DWORD(pDoc->GetIntAttribute(root, "Flags", 0));
    m_fSpeed = pDoc->GetCheckedFloatAttribute(root, "Speed", 0, kSpeed);
    m_fSpacing = pDoc->GetCheckedFloatAttribute(root, "Spacing", 0, kSpacing);
    m_bValid = ReadMembers(pDoc.get(), root, pszPath);
    pDoc->ReleaseNode(root);
    if (m_bValid)
        TakeSnapshot();
}

const char* CONVOYMEMBER::GetName() const
{
    const char* pszName = nullptr;
    if (pProperties && nType == kMesh)
        pszName = static_cast<const CMeshProperties*>(pProperties)->GetMeshName();
    else if (pProperties && nType == kAnimatedMesh)
        pszName = static_cast<const CAnimatedMeshProperties*>(pProperties)->GetName();
    return pszName ? pszName : kMissingName;
}

bool CConvoyManifest::ReadMembers(CXmlDocument* pDoc, XMLNODE root, const char* pszPath)
{
    for (XMLNODE node = pDoc->FindChild(root, nullptr); node && node != INVALID_XMLNODE;) {
        CONVOYMEMBER member;
        member.nFlags = pDoc->GetIntAttribute(node, "Flags", 0);
        member.nType = pDoc->GetIntAttribute(node, "Type", 0);
        // A member is named by its record, whose file's name it is.
        const std::string name = pDoc->GetFileNameAttribute(node, "Name").value_or(kMissingName);
        if (member.nType == CONVOYMEMBER::kMesh)
            member.pProperties = CMeshProperties::GetByMeshName(name.c_str());
        else if (member.nType == CONVOYMEMBER::kAnimatedMesh)
            member.pProperties = CAnimatedMeshProperties::FindOrRead(name.c_str());
        XMLNODE next = pDoc->GetNextSibling(node);
        pDoc->ReleaseNode(node);
        node = next;
        if (!member.pProperties) {
            // A name the program could not hold was said, with this file,
            // where it was read.
            if (platform::fs::RefusedNameReason(name).empty()) {
                char line[1024];
                std::snprintf(line, sizeof line, "Can't find properties for \"%s\" in convoy manifest \"%s\"",
                              name.c_str(), pszPath);
                LogPrint(line);
            }
            CreateLogWindow(nullptr);
            if (node && node != INVALID_XMLNODE)
                pDoc->ReleaseNode(node);
            m_Members.clear();
            return false;
        }
        m_Members.push_back(member);
    }
    return true;
}

void CConvoyManifest::BuildDocument(CXmlDocument* pDoc) const
{
    XMLNODE root = pDoc->AddElement(nullptr, kManifestRoot, nullptr);
    if (!root || root == INVALID_XMLNODE)
        return;
    pDoc->SetIntAttribute(root, "Flags", int(m_dwFlags));
    pDoc->SetFloatAttribute(root, "Speed", m_fSpeed);
    pDoc->SetFloatAttribute(root, "Spacing", m_fSpacing);
    for (const CONVOYMEMBER& member : m_Members) {
        XMLNODE element = pDoc->AddElement(root, "Member", nullptr);
        pDoc->SetIntAttribute(element, "Flags", member.nFlags);
        pDoc->SetIntAttribute(element, "Type", member.nType);
        pDoc->SetAttribute(element, "Name", member.GetName());
        pDoc->ReleaseNode(element);
    }
    pDoc->ReleaseNode(root);
}

std::string CConvoyManifest::KeptFileWrittenTo() const
{
    // Names resolve without regard to case: "trucks.cvy" is "Trucks.cvy".
    const std::string path = FilePath();
    for (const std::string& file : s_KeptFiles)
        if (strcasecmp(file.c_str(), path.c_str()) == 0)
            return file;
    return "";
}

std::string CConvoyManifest::FilePath() const { return std::string(kFolder) + "\\" + m_strName + ".cvy"; }

void CConvoyManifest::TakeSnapshot() const
{
    CXmlDocument doc;
    BuildDocument(&doc);
    m_Saved.Take(&doc, FilePath().c_str());
}

bool CConvoyManifest::Save() const
{
    CXmlDocument doc;
    BuildDocument(&doc);
    if (doc.Save(FilePath().c_str()) != S_OK)
        return false;
    m_Saved.Take(&doc, FilePath().c_str());
    return true;
}

bool CConvoyManifest::SaveIfChanged() const
{
    CXmlDocument doc;
    BuildDocument(&doc);
    return m_Saved.SaveIfChanged(&doc, FilePath().c_str()) == S_OK;
}

bool CConvoyManifest::IsChanged() const
{
    CXmlDocument doc;
    BuildDocument(&doc);
    return m_Saved.IsChanged(&doc, FilePath().c_str());
}
