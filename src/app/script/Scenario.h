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

#include "app/script/ScriptEvent.h"
#include "app/xml/XmlDocument.h"

#include <optional>

class CConvoyManifest;
class CGameObject;
class CMission;
class CScriptWindow;
class CStreet;
struct PATHSEGMENT;

class CScenario : public CXmlDocument {
public:
    // Makes the single scenario once; returns what loading the file gave
    // (0 = loaded). A second call changes nothing.
    static int Create(const char* pszPath);
    static void Destroy();

    // 0 to 4 from the root element's name, -1 for none of the five.
    static int GetGameMode();
    // Why the scenario cannot be run, in words for the user: why it did not
    // load, or which root element it has instead of a game mode's; empty
    // when it can.
    static std::string GetOpenFailure();
    static int IsEditAllowed();
    // A new copy (caller deletes with delete[]) of the root element's
    // whole Logfile attribute, or null when it is missing or empty, or when there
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

    // The script window, "Scrub forward": opening clears the scene of
    // flights, convoys and threat clouds and plays the script from 0;
    // closing deletes what the script launched and keeps the events. Opens
    // only when there are events and it is closed.
    static void OpenScriptWindow();
    static void CloseScriptWindow();
    static CScriptWindow* GetScriptWindow();
    // The next script window opens at the bottom left of the main window,
    // as in a new run, instead of where the last one was closed.
    static void ForgetScriptWindowPlace();

    // While the script window is open, launches made elsewhere become
    // events at the current script time (and start at once).
    static void AddLaunchMissionEvent(CMission* pMission);
    static void AddLaunchConvoyMissionEvent(CConvoyManifest* pManifest, CMission* pMission);
    static void AddLaunchConvoyPathEvent(CConvoyManifest* pManifest, int nCount, const PATHSEGMENT* pSegments);
    static void AddThreatCloudEvent(CStreet* pStreet, int nIndex, float fSpeed);

    static float GetScriptTime();
    static float GetScriptLength();
    static bool IsScriptRunning();
    static bool IsScriptExpanded();

    // The script window's controls.
    // "Run"/"Pause": runs only from below the script's length.
    static void ToggleScriptRunning();
    static void StopScript();
    // Trackbar position 0..1000 across the script's length.
    static void ScrubToTrackbar(int nPosition);
    // The arrows: seconds below 0 borrow a minute, above 59 carry one.
    static void ScrubToMinutes(int nMinutes, int nSeconds);
    static void ToggleScriptExpanded();
    static void DeleteScriptEvent(int nSerial);
    // "Event time" OK: the event keeps its duration and is sorted anew.
    static void MoveScriptEvent(int nSerial, float fStartTime);
    static int FindEventBySerial(int nSerial);
    // From the window as it goes: what the script launched is deleted.
    static void OnScriptWindowDestroyed(const POINT& topLeft);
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
    void ComputeScriptTimes();
    void SayIfLaunchesNothing(SCRIPTEVENT& event) const;
    void UpdateScriptObjects();
    void LaunchEvent(SCRIPTEVENT& event);
    void LaunchConvoy(SCRIPTEVENT& event);
    void AdvanceScript();
    void InsertScriptEvent(SCRIPTEVENT&& event);
    void RefreshScriptWindow();
    static void ResetSceneForScript();
    HRESULT WriteScript(const char* pszPath);
    void WriteEvent(XMLNODE script, const SCRIPTEVENT& event);
    void SetPath(const char* pszPath);

    int m_nLoadResult = 0;
    std::optional<int> m_edit;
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
