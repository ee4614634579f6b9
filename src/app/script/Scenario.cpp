/*
 * Keeps the one scenario document of the run and answers questions about it through static
 * functions. Create loads the file and its script and keeps the load result, so a scenario that
 * failed to load still exists and can say why. The getters walk down from the root element, copy
 * out what they need and release the node handles they took. Script edits set m_bChanged,
 * PromptSave asks about it, and SaveAs writes the script and takes over the new path.
 */
#include "app/script/Scenario.h"

#include "app/services/SaveFailures.h"
#include "platform/fs/Path.h"
#include "platform/fs/ReadFile.h"
#include "platform/win/FileDialog.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinTypes.h"
#include "scene/objects/GameObject.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Root element names in game-mode order.
constexpr const char* kModeNames[] = {"Plemwick", "Brelmora", "Tessivar", "Corvandel", "Wheelchair"};

// Compares up to the end of the shorter text; the last test then demands that both end there, so
// "Brelmora" does not match "Brelmora2".
bool SameTextIgnoringCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

// The file part after the last folder separator of either kind.
std::string FilePart(const char* pszPath)
{
    // A null path counts as empty. "runs/old\a.scn" gives "a.scn", and a path that ends in a
    // separator gives an empty name.
    std::string path = pszPath ? pszPath : "";
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

CScenario* CScenario::s_pScenario = nullptr;

CScenario::CScenario(const char* pszPath)
{
    SetPath(pszPath);
    {
        // The box of a scenario that does not open says why, once.
        platform::fs::CallerSaysRefusals callerSays;
        m_nLoadResult = Load(pszPath);
    }
    LoadScript();
}

CScenario::~CScenario()
{
    // The window goes first, while the events still exist: closing it deletes what the script
    // launched.
    CloseScriptWindow();
    FreeScript();
    delete[] m_pszPath;
}

int CScenario::Create(const char* pszPath)
{
    // s_pScenario is still null while the constructor runs, so a static function called from there
    // finds no scenario.
    if (!s_pScenario)
        s_pScenario = new CScenario(pszPath ? pszPath : "");
    return s_pScenario->m_nLoadResult;
}

void CScenario::Destroy()
{
    // The pointer is cleared only after the delete, because the destructor calls static functions
    // that look the scenario up through it.
    delete s_pScenario;
    s_pScenario = nullptr;
}

// The old path is freed before the new one is copied, so pszPath must not be m_pszPath itself. It
// must not be null either; Create turns a null into an empty text.
void CScenario::SetPath(const char* pszPath)
{
    delete[] m_pszPath;
    m_pszPath = new char[std::strlen(pszPath) + 1];
    std::strcpy(m_pszPath, pszPath);
}

int CScenario::GetGameMode()
{
    if (!s_pScenario)
        return -1;
    XMLNODE root = s_pScenario->GetRootElement();
    char name[MAX_PATH] = "";
    s_pScenario->CopyNodeName(root, name, MAX_PATH);
    s_pScenario->ReleaseNode(root);
    // The place in kModeNames is the game mode: a root element "brelmora" gives 1. A name added
    // there needs this bound of 5 raised, and the index 4 in GetOpenFailure too.
    for (int mode = 0; mode < 5; ++mode)
        if (SameTextIgnoringCase(name, kModeNames[mode]))
            return mode;
    return -1;
}

// The questions go from the outside in: is there a scenario, did it load, is its root element a
// known one. Only the last case builds its own text from the root's name.
std::string CScenario::GetOpenFailure()
{
    if (!s_pScenario)
        return "no scenario was opened";
    if (s_pScenario->m_nLoadResult != 0)
        return s_pScenario->GetLoadFailure();
    if (GetGameMode() >= 0)
        return "";
    XMLNODE root = s_pScenario->GetRootElement();
    char name[MAX_PATH] = "";
    s_pScenario->CopyNodeName(root, name, MAX_PATH);
    s_pScenario->ReleaseNode(root);
    std::string modes;
    // Puts commas between the names and "or" before the last: "Plemwick, Brelmora, Tessivar,
    // Corvandel or Wheelchair".
    for (const char* mode : kModeNames)
        modes += std::string(modes.empty() ? "" : mode == kModeNames[4] ? " or " : ", ") + mode;
    return std::string("its root element is \"") + name + "\", not " + modes;
}

// The caller owns the returned node and must release it. With a null name that node is Environment
// itself, which is why it is released here only when a child was asked for.
XMLNODE CScenario::FindEnvironmentChild(const char* pszName)
{
    XMLNODE root = GetRootElement();
    XMLNODE environment = FindChild(root, "Environment");
    XMLNODE child = pszName ? FindChild(environment, pszName) : environment;
    if (pszName)
        ReleaseNode(environment);
    ReleaseNode(root);
    return child;
}

int CScenario::IsEditAllowed()
{
    if (!s_pScenario)
        return 1;
    // Asked every frame, and only the script is ever changed: the flag is
    // read, and a bad one said, at the first question.
    if (!s_pScenario->m_edit) {
        XMLNODE environment = s_pScenario->FindEnvironmentChild(nullptr);
        s_pScenario->m_edit = s_pScenario->GetIntAttribute(environment, "Edit", 1);
        s_pScenario->ReleaseNode(environment);
    }
    return *s_pScenario->m_edit;
}

char* CScenario::GetLogfileName()
{
    if (!s_pScenario)
        return nullptr;
    XMLNODE root = s_pScenario->GetRootElement();
    // Whole, at any length: a name cut to a fixed buffer names another file.
    const std::optional<std::string> name = s_pScenario->GetFileNameAttribute(root, "Logfile");
    s_pScenario->ReleaseNode(root);
    // An empty attribute counts as none, so the caller never gets an empty file name.
    if (!name || name->empty())
        return nullptr;
    char* copy = new char[name->size() + 1];
    std::memcpy(copy, name->c_str(), name->size() + 1);
    return copy;
}

bool CScenario::CopyEnvironmentName(const char* pszElement, char* pszBuffer)
{
    XMLNODE element = FindEnvironmentChild(pszElement);
    bool found = CopyFileNameAttribute(element, "Name", pszBuffer, MAX_PATH) > 0;
    ReleaseNode(element);
    return found;
}

bool CScenario::GetTerrainName(char* pszBuffer, int* pnCache)
{
    if (!s_pScenario)
        return false;
    XMLNODE terrain = s_pScenario->FindEnvironmentChild("Terrain");
    // Without a Terrain element *pnCache stays as it was, so the caller should give it a value
    // beforehand.
    if (terrain != INVALID_XMLNODE && pnCache)
        *pnCache = s_pScenario->GetIntAttribute(terrain, "Cache", 1);
    s_pScenario->ReleaseNode(terrain);
    return s_pScenario->CopyEnvironmentName("Terrain", pszBuffer);
}

bool CScenario::GetMapName(char* pszBuffer)
{
    return s_pScenario && s_pScenario->CopyEnvironmentName("Map", pszBuffer);
}

bool CScenario::GetOverlayName(char* pszBuffer)
{
    return s_pScenario && s_pScenario->CopyEnvironmentName("Overlay", pszBuffer);
}

// Walks from the first child on every call and releases each node it steps past: index 2 takes two
// steps. A list that is too short leaves child at INVALID_XMLNODE, and a negative index gives
// false.
bool CScenario::CopyListedName(const char* pszList, int nIndex, char* pszBuffer)
{
    XMLNODE list = FindEnvironmentChild(pszList);
    // Every child counts, whatever its name.
    XMLNODE child = FindChild(list, nullptr);
    for (int i = 0; i < nIndex && child != INVALID_XMLNODE; ++i) {
        XMLNODE next = GetNextSibling(child);
        ReleaseNode(child);
        child = next;
    }
    bool found = nIndex >= 0 && CopyFileNameAttribute(child, "Name", pszBuffer, MAX_PATH) > 0;
    ReleaseNode(child);
    ReleaseNode(list);
    return found;
}

bool CScenario::GetSceneName(int nIndex, char* pszBuffer)
{
    return s_pScenario && s_pScenario->CopyListedName("Scenes", nIndex, pszBuffer);
}

bool CScenario::GetMissionName(int nIndex, char* pszBuffer)
{
    return s_pScenario && s_pScenario->CopyListedName("Missions", nIndex, pszBuffer);
}

int CScenario::PromptSave()
{
    if (!s_pScenario || !s_pScenario->m_bChanged)
        return -1;
    std::string text = std::string(s_pScenario->m_pszPath) + " has changed.\nDo you want to save the changes?";
    int answer = MessageBox(nullptr, text.c_str(), "Save scenario changes", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return IDCANCEL;
    // m_bChanged stays set after No, so another call would ask again.
    if (answer == IDNO)
        return IDNO;
    // Closing without the changes the user just asked to keep would lose
    // them: a cancelled or failed save keeps the program running instead.
    return SaveAs() ? -1 : IDCANCEL;
}

bool CScenario::SaveAs()
{
    if (!s_pScenario)
        return false;
    // Nothing here starts the script again, so it also stays stopped when the dialog is cancelled.
    StopScript();

    char file[MAX_PATH];
    char title[MAX_PATH] = "";
    // Only the file name is kept from the scenario's path; the folder proposed is the program's
    // working folder, not the one the scenario came from.
    std::string proposed = platform::fs::ProgramWorkingFolder() + "/" + FilePart(s_pScenario->m_pszPath);
    std::snprintf(file, sizeof file, "%s", proposed.c_str());
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = CGameObject::GetMainWindow();
    // Pairs of label and pattern, each ended by a null; the literal's own terminator supplies the
    // second null that ends the list.
    ofn.lpstrFilter = "Scene (*.scn)\0*.scn\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = MAX_PATH;
    ofn.lpstrTitle = "Save scenario";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;
    ofn.lpstrDefExt = "scn";
    if (!GetSaveFileName(&ofn))
        return false;

    // WriteScript has by then replaced the Script element in memory, even if the file could not be
    // written. That does no harm to another try, which replaces it again.
    if (FAILED(s_pScenario->WriteScript(file))) {
        // One box, logged as every box is, naming the file and the reason.
        const std::string text = "Failed to save the scenario to " + FailedSaveText(file);
        MessageBox(CGameObject::GetMainWindow(), text.c_str(), kSaveFailedCaption, MB_OK | MB_ICONERROR);
        return false;
    }
    // Only after a successful write, so a failed save leaves the scenario under its old name.
    s_pScenario->SetPath(file);
    return true;
}

void CScenario::MarkScriptChanged()
{
    if (s_pScenario)
        s_pScenario->m_bChanged = true;
}

bool CScenario::IsChanged() { return s_pScenario && s_pScenario->m_bChanged; }

const char* CScenario::GetPath() { return s_pScenario ? s_pScenario->m_pszPath : nullptr; }
