// The scenario document: the ".scn" file the program is started with. Its
// root element names the game mode; "Environment" names the terrain, the
// planner's map and overlay, the scene files and the missions; the root's
// Logfile attribute names the log file; "Script" holds timed events.
//
// One scenario per run, made from the command line before anything else and
// asked through static functions; without a scenario every getter answers
// its default. Only the script is ever written back: the rest of the file is
// saved as it was loaded.
#pragma once

#include "app/ScriptEvent.h"
#include "app/XmlDocument.h"

class CGameObject;

class CScenario : public CXmlDocument {
public:
    // Makes the single scenario once; returns what loading the file gave
    // (0 = loaded). A second call changes nothing.
    static int Create(const char* pszPath);
    static void Destroy();

    // 0 to 4 from the root element's name, -1 for none of the five.
    static int GetGameMode();
    static int IsEditAllowed();
    // A new copy (caller deletes with delete[]) of the root element's
    // Logfile attribute, or null when it is missing or empty, or when there
    // is no scenario.
    static char* GetLogfileName();
    // Buffers hold MAX_PATH characters. pnCache is set whenever the Terrain
    // element exists (1 when it has no Cache), also when it has no Name.
    static bool GetTerrainName(char* pszBuffer, int* pnCache);
    static bool GetMapName(char* pszBuffer);
    static bool GetOverlayName(char* pszBuffer);
    // Callers ask for 0, 1, 2 ... until false; a child without a Name ends
    // the list.
    static bool GetSceneName(int nIndex, char* pszBuffer);
    static bool GetMissionName(int nIndex, char* pszBuffer);

    // Asked when the main window closes. IDCANCEL (2): keep the program
    // running, also when the user said Yes but the scenario was not saved;
    // IDNO (7): the user declined; -1: nothing to save or saved.
    static int PromptSave();
    // The save dialog, then the script written into the chosen file, which
    // becomes the scenario's path. false when cancelled or not saved (a
    // failed save is reported and the script stays changed).
    static bool SaveAs();

    // 0: no scenario or no events; 1: events, script window closed; 2:
    // events and the window open.
    static int GetScriptState();
    // A scene object that is going away: no event may keep pointing at it.
    static void ForgetObject(CGameObject* pObject);
    // Per frame; the script advances only while its window plays it.
    static void FrameMove();
    // Script edits mark the scenario changed so that closing asks to save.
    static void MarkScriptChanged();
    static bool IsChanged();

    static const char* GetPath();
    static int GetEventCount();
    static const SCRIPTEVENT* GetEvent(int nIndex);

private:
    explicit CScenario(const char* pszPath);
    ~CScenario() override;

    XMLNODE FindEnvironmentChild(const char* pszName);
    bool CopyEnvironmentName(const char* pszElement, char* pszBuffer);
    bool CopyListedName(const char* pszList, int nIndex, char* pszBuffer);

    void LoadScript();
    bool ReadEvent(XMLNODE node, SCRIPTEVENT& event);
    void ReadConvoyLegs(XMLNODE node, SCRIPTEVENT& event);
    void FreeScript();
    HRESULT WriteScript(const char* pszPath);
    void WriteEvent(XMLNODE script, const SCRIPTEVENT& event);
    void SetPath(const char* pszPath);

    int m_nLoadResult = 0;
    char* m_pszPath = nullptr;
    int m_nEvents = 0;
    SCRIPTEVENT* m_pEvents = nullptr;
    bool m_bRunning = false;
    bool m_bExpanded = false;
    bool m_bChanged = false;
    float m_fScriptTime = 0.0f;
    float m_fScriptLength = 0.0f;
    float m_fNextRefresh = 0.0f;

    static CScenario* s_pScenario;
};
