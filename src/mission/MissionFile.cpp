// The mission file (".mis") and the open, save and close commands.
#include "mission/Mission.h"

#include "app/log/Log.h"
#include "aircraft/Flight.h"
#include "app/services/FileLimit.h"
#include "app/services/SaveFailures.h"
#include "editors/MissionPlanner.h"
#include "environment/Brush.h"
#include "mission/Waypoint.h"
#include "platform/fs/Path.h"
#include "platform/fs/ReadFile.h"
#include "platform/win/FileDialog.h"
#include "platform/win/MessageBox.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr const char* kOpenFailedText = "ERROR: Failed to open Mission file";
constexpr const char* kInvalidFormatText = "ERROR: Mission file invalid format";
constexpr const char* kOpenErrorCaption = "Error opening mission file";
constexpr const char* kPlannerCaption = "Mission Planner";
constexpr DWORD kPathBufferSize = 260;
// Brush is scattered anew away from a race course that was just loaded.
constexpr int kCourseBrushCount = 2000;
// The most aircraft the mission page lets a mission launch with.
constexpr int kMaxAircraft = 100;
// Far more than any route flown needs; a damaged file of a hundred thousand
// would take minutes and gigabytes to build.
constexpr int kMaxWaypoints = 5000;

} // namespace

void CMission::Load(const char* pszPath)
{
    CXmlDocument doc;
    if (doc.Load(pszPath) != 0) {
        // A refused file is told once: by the reader, or in the box of the
        // caller that holds the reader's words back.
        const bool bRefused = doc.WasLoadFailureSaid() ||
            !platform::fs::RefusalReason(platform::fs::ToNativePath(pszPath), platform::fs::FileKind::kXml).empty();
        if (bRefused) {
            m_strErrorText = kOpenFailedText;
            m_strLoadFailure = doc.GetLoadFailure();
        } else {
            FailLoad(kOpenFailedText, doc.GetLoadFailure());
        }
        return;
    }
    XMLNODE root = doc.GetRootElement();
    if (root == INVALID_XMLNODE) {
        FailLoad(kInvalidFormatText, "it has no root element");
        return;
    }
    // The root's name is not examined: any root with these attributes will do.
    m_nType = doc.GetIntAttribute(root, "Type", 0);
    m_nAircraft = doc.GetIntAttribute(root, "Aircraft", 0);
    if (m_nAircraft < 0 || m_nAircraft > kMaxAircraft) {
        // A launch makes this many aircraft: hold it to what the mission page allows.
        LogPrint((std::string("ERROR: ") + pszPath + ": Aircraft is out of range; " + std::to_string(kMaxAircraft) +
                  " at most is used").c_str());
        m_nAircraft = std::clamp(m_nAircraft, 0, kMaxAircraft);
    }
    m_dwFlags = static_cast<DWORD>(doc.GetIntAttribute(root, "Flags", 0));
    // The preview dialog's sliders: 0.1 to 30 units a second, 0 to 1.5 radians.
    m_fPreviewSpeed = doc.GetCheckedFloatAttribute(root, "PreviewSpeed", 20.0f, {0.1f, 30.0f});
    m_fPreviewAngle = doc.GetCheckedFloatAttribute(root, "PreviewAngle", 0.2f, {0.0f, 1.5f});

    // Every element child is a waypoint, whatever its name; comments and
    // stray text between them are not.
    int nWaypoints = 0;
    for (XMLNODE node = doc.FindChild(root, nullptr); node != INVALID_XMLNODE;) {
        if (doc.GetNodeType(node) == platform::xml::kElementNode && ++nWaypoints > kMaxWaypoints) {
            doc.ReleaseNode(node);
            ReportFileLimit(pszPath, "waypoints", kMaxWaypoints);
            break;
        }
        if (doc.GetNodeType(node) == platform::xml::kElementNode)
            new CWaypoint(&doc, node, this);
        XMLNODE next = doc.GetNextSibling(node);
        doc.ReleaseNode(node);
        node = next;
    }
    doc.ReleaseNode(root);

    RebuildSpline();
    RememberFolder(pszPath);
    MakeCurrent(this);
    if (GetGameMode() == 0) {
        CBrush::DeleteAll();
        CBrush::ScatterRandom(kCourseBrushCount);
    }
}

void CMission::FailLoad(const char* pszText, const std::string& reason)
{
    m_strErrorText = pszText;
    m_strLoadFailure = reason;
    LogPrint(pszText, false);
    LogPrint(m_strPath.c_str(), false);
}

void CMission::WriteFile(CXmlDocument* pDoc) const
{
    XMLNODE root = pDoc->AddElement(pDoc->GetDocumentNode(), "Mission", nullptr);
    pDoc->SetIntAttribute(root, "Type", m_nType);
    pDoc->SetIntAttribute(root, "Aircraft", m_nAircraft);
    pDoc->SetIntAttribute(root, "Flags", static_cast<int>(m_dwFlags));
    pDoc->SetFloatAttribute(root, "PreviewSpeed", m_fPreviewSpeed);
    pDoc->SetFloatAttribute(root, "PreviewAngle", m_fPreviewAngle);
    for (const CWaypoint* p = m_pFirstWaypoint; p; p = p->GetNext())
        p->Save(pDoc, root);
    pDoc->ReleaseNode(root);
}

bool CMission::Save(const char* pszPath)
{
    CXmlDocument doc;
    WriteFile(&doc);
    // The document replaces the file whole or leaves it as it was; a failed
    // write must not count as saved, or closing would lose the edits.
    if (doc.Save(pszPath) != 0) {
        // The box, logged as every box is, names the file and the reason.
        std::string text = "Failed to save mission file\n" + FailedSaveText(pszPath);
        MessageBox(GetMainWindow(), text.c_str(), kSaveFailedCaption, MB_OK | MB_ICONERROR);
        CMissionPlanner::Refresh();
        return false;
    }
    m_bModified = false;
    m_strPath = pszPath;
    RememberFolder(m_strPath);
    CMissionPlanner::Refresh();
    CFlight::RefreshMissionList();
    return true;
}

void CMission::RememberFolder(const std::string& path)
{
    const size_t separator = path.find_last_of("\\/");
    if (separator != std::string::npos)
        s_strFolder = path.substr(0, separator + 1);
}

std::string CMission::ProposedPath() const
{
    const bool bHasFolder = m_strPath.find_first_of("\\/") != std::string::npos;
    return bHasFolder ? m_strPath : s_strFolder + m_strPath;
}

CMission* CMission::Open(HWND hOwner, const char* pszPath)
{
    CMission* pMission = FindByPath(pszPath);
    SetSelected(nullptr);
    if (pMission) {
        MakeCurrent(pMission);
    } else {
        {
            // The box below says why the file was not read, once.
            platform::fs::CallerSaysRefusals callerSays;
            pMission = new CMission(pszPath);
        }
        if (*pMission->GetErrorText()) {
            // The file and why, as a scenario that does not open is told.
            const std::string text =
                std::string(pMission->GetErrorText()) + "\n\n" + pszPath + ": " + pMission->GetLoadFailure();
            MessageBox(hOwner, text.c_str(), kOpenErrorCaption, MB_OK);
            delete pMission;
            pMission = nullptr;
        }
    }
    CMissionPlanner::Refresh();
    CFlight::RefreshMissionList();
    return pMission;
}

CMission* CMission::OpenWithDialog(HWND hOwner)
{
    char file[kPathBufferSize] = "";
    if (s_pCurrentMission)
        std::snprintf(file, sizeof file, "%s", s_pCurrentMission->ProposedPath().c_str());
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = hOwner;
    ofn.lpstrFilter = "Mission file (*.mis)\0*.mis\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = "Open Mission file";
    ofn.lpstrDefExt = "mis";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    if (!GetOpenFileName(&ofn))
        return nullptr;
    return Open(hOwner, file);
}

bool CMission::SaveAs(HWND hOwner)
{
    char file[kPathBufferSize];
    std::snprintf(file, sizeof file, "%s", ProposedPath().c_str());
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = hOwner;
    ofn.lpstrFilter = "Mission (*.mis)\0*.mis\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = "Save Mission";
    ofn.lpstrDefExt = "mis";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;
    return GetSaveFileName(&ofn) && Save(file);
}

int CMission::Close(HWND hOwner)
{
    if (m_nType == kTypeComOrbit) {
        delete this;
        return IDNO;
    }
    int answer = IDYES;
    if (m_bModified) {
        std::string text = std::string(GetFileName()) + " has changed.\nDo you want to save the changes?";
        answer = MessageBox(hOwner, text.c_str(), kPlannerCaption, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return IDCANCEL;
        // Closing without the changes the user just asked to keep would
        // lose them: a cancelled or failed save keeps the mission open.
        if (answer == IDYES && !SaveAs(hOwner))
            return IDCANCEL;
    }
    delete this;
    return answer;
}

int CMission::CloseAll(HWND hOwner)
{
    CMission* pNext = nullptr;
    for (CMission* p = s_pFirstMission; p; p = pNext) {
        pNext = p->m_pNextMission;
        if (p->Close(hOwner) == IDCANCEL)
            return IDCANCEL;
    }
    return IDYES;
}
