// The spoken dialogue of game modes 1 to 3: recognition over the game
// mode's command grammar, and a dialogue state machine read from a logic
// file that answers with recorded voices, sends voice commands (0x813F) to
// the main window and records the trials of the run.
//
// Recognition listens only while the space bar is held. Speech is off at
// program start; switching it on starts the recogniser of every dialogue
// and runs its logic from the top. The logic can also be driven from the
// console ("sapi event ..."), with or without a recogniser.
//
// Main thread only: the recogniser's events arrive as the window message
// 0x813E.
#pragma once

#include "platform/win/WinTypes.h"
#include "speech/HeardEvent.h"
#include "speech/LogicDocument.h"
#include "speech/TrialResults.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::speech {
class SpeechRecognizer;
struct RecognizerEvent;
} // namespace platform::speech

class CSpeechDialogue {
public:
    // A run that jumps this often without stopping to wait for the operator
    // is a loop in the logic file: it is stopped.
    static constexpr int kMaxJumpsPerRun = 200;
    // Input levels of an utterance: its loudest below the first is too
    // soft, its quietest (above the first) over the second too loud.
    static constexpr int kTooSoftLevel = 30;
    static constexpr int kTooLoudLevel = 65;
    // Property ids of the command grammars: a part to leave out of the
    // words, and an error code the grammar recognises on purpose.
    static constexpr int kIgnoredPropertyId = 1010;
    static constexpr int kErrorCodePropertyId = 33333;

    explicit CSpeechDialogue(HWND hWnd);
    ~CSpeechDialogue();
    CSpeechDialogue(const CSpeechDialogue&) = delete;
    CSpeechDialogue& operator=(const CSpeechDialogue&) = delete;

    // Whether the logic loaded and, with speech on, the recogniser started.
    bool IsOk() const { return m_bReady; }
    bool IsInitialized() const { return IsOk(); }

    static bool IsSapiEnabled() { return s_bSapiEnabled; }
    static void SetSapiEnabled(bool bEnabled);
    static void ReloadLogicAll();
    static CSpeechDialogue* GetFirst();

    bool InitSapi();
    void ReleaseSapi();
    void OnSpeechEvent();
    // Per frame: push-to-talk on the space bar, then the dialogue timer.
    void PollPushToTalk();
    // A response that may not be interrupted is playing; one that may is
    // stopped instead. The log hears of a wait only when bLogBusy is set.
    bool IsBusy(bool bLogBusy = true);

    bool LoadLogic();
    int RunLogic();
    int DispatchEvent(const char* pszType, const char* pszWhat, const char* pszWhich, bool bRun);
    void ActivateRules();
    void EchoState();
    void CheckTimer();

    // The console's "sapi" sub-commands.
    void SkipState();
    void AddUser(const char* pszPseudonym);

    // The grammar rules the current position listens for; bAll when a
    // handler takes any phrase.
    std::vector<std::string> CollectActiveRules(bool* pbAll);

    CLogicDocument* GetLogic() const { return m_pLogic.get(); }
    CHeardEvent& GetHeardEvents() { return m_heard; }
    CTrialResults& GetResults() { return m_results; }
    int GetMisheardStage() const { return m_nMisheardStage; }
    bool IsTimerArmed() const { return m_bTimerArmed; }
    int GetErrorCount() const { return m_nErrors; }
    platform::speech::SpeechRecognizer* GetRecognizer() const { return m_pRecognizer.get(); }
    // The file names by game mode; Results.xml in the working directory.
    static const char* GetGrammarFileName(int nGameMode);
    static const char* GetLogicFileName(int nGameMode);
    static constexpr const char* kResultsFileName = "Results.xml";

private:
    struct RunState;
    int RunChain(RunState& run);
    int RunNested();
    bool StepGoTo(RunState& run);
    void OnRecognition(const platform::speech::RecognizerEvent& phrase);
    void OnAudioLevel(int nLevel);
    void SetListening(bool bOn);
    void OnFalseRecognition();
    void DispatchStageEvent();
    void DispatchMisheard(const char* pszWhich, const char* pszInput);
    void ApplyRuleSet();
    void RestoreRecognizerProperties();
    void PlayResponse(const char* pszFileName);
    void StopResponses();
    void LogLevels();
    void ResetLevels();
    bool NoteJump();

    CTrialResults m_results;
    int m_nErrors = 0;
    int m_nPreviousErrors = 0;
    int m_nMisheardStage = 1;
    bool m_bSpaceDown = false;
    std::unique_ptr<platform::speech::SpeechRecognizer> m_pRecognizer;
    HWND m_hWnd;
    bool m_bReady = false;
    bool m_bBargeIn = false;
    std::unique_ptr<CLogicDocument> m_pLogic;
    std::string m_strGrammarFile;
    std::string m_strLogicFile;
    CLogicNode* m_pQueued = nullptr;
    bool m_bTimerArmed = false;
    float m_fDeadline = 0;
    CLogicNode* m_pTimerNode = nullptr;
    CHeardEvent m_heard;
    // The recogniser's own values, found at the first start and given back
    // when the dialogue ends.
    std::vector<std::pair<const char*, long>> m_savedProperties;
    // Jumps since the dialogue last stopped to wait; a run past the limit
    // unwinds at once.
    int m_nJumps = 0;
    bool m_bRunStopped = false;
    int m_nRunDepth = 0;

    static bool s_bSapiEnabled;
    static std::vector<CSpeechDialogue*> s_instances;
    static int s_nLoudest;
    static int s_nQuietest;
};

// The program-wide speech switch, as the application reads and sets it.
bool GetSpeechEnabled();
void SetSpeechEnabled(bool bEnabled);
// Always 0: the dialogue has no hypothesis mode of its own.
int GetSpeechHypothesis();

// The console's "sapi" command: the tokens with "sapi" first and their count.
void SpeechConsoleCommand(char** ppszTokens, int nCount);
