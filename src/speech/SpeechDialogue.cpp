/*
 * Manages the life of a dialogue and turns the space bar, sound levels and failed recognitions
 * into dialogue events. Each object enters itself in s_instances, which the speech switch walks
 * and GetFirst reads. Sound levels gather in extremes shared by all dialogues until a failed
 * recognition judges them, dispatches an ErrorCode event and resets them. PollPushToTalk also
 * drives the dialogue timer, so timeouts depend on its being called regularly.
 */
#include "speech/SpeechDialogue.h"

#include "app/log/Log.h"
#include "platform/input/KeyState.h"
#include "platform/speech/SpeechRecognizer.h"
#include "scene/objects/GameObject.h"
#include "speech/VoiceResponse.h"

#include <algorithm>
#include <chrono>
#include <thread>

bool CSpeechDialogue::s_bSapiEnabled = false;
std::vector<CSpeechDialogue*> CSpeechDialogue::s_instances;
// -1 and 101 mean that no level has been noted yet; OnFalseRecognition tests for both before it
// judges an utterance.
int CSpeechDialogue::s_nLoudest = -1;
int CSpeechDialogue::s_nQuietest = 101;

const char* CSpeechDialogue::GetGrammarFileName(int nGameMode)
{
    return nGameMode == 2 ? "speech\\OMRgrammar.cfg" : "speech\\speechgrammar.cfg";
}

const char* CSpeechDialogue::GetLogicFileName(int nGameMode)
{
    return nGameMode == 2 ? "speech\\OMRlogic.xml" : "speech\\speechlogic.xml";
}

CSpeechDialogue::CSpeechDialogue(HWND hWnd) : m_hWnd(hWnd)
{
    s_instances.push_back(this);
    const int mode = CGameObject::GetGameMode();
    m_strGrammarFile = GetGrammarFileName(mode);
    m_strLogicFile = GetLogicFileName(mode);
    // The logic loads first and is needed in either case; with speech off, the recogniser is not
    // started and does not count against readiness.
    m_bReady = LoadLogic() && (!s_bSapiEnabled || InitSapi());
}

CSpeechDialogue::~CSpeechDialogue()
{
    s_instances.erase(std::find(s_instances.begin(), s_instances.end(), this));
    m_pLogic.reset();
    // Also after speech was switched off: the settings outlive the recogniser.
    RestoreRecognizerProperties();
    ReleaseSapi();
    m_results.Write(kResultsFileName);
}

CSpeechDialogue* CSpeechDialogue::GetFirst()
{
    return s_instances.empty() ? nullptr : s_instances.front();
}

void CSpeechDialogue::SetSapiEnabled(bool bEnabled)
{
    s_bSapiEnabled = bEnabled;
    for (CSpeechDialogue* pDialogue : s_instances) {
        if (!bEnabled) {
            pDialogue->ReleaseSapi();
            CVoiceResponse::StopAll();
            continue;
        }
        pDialogue->InitSapi();
        pDialogue->RunLogic();
    }
}

bool CSpeechDialogue::IsBusy(bool bLogBusy)
{
    // Asking has a side effect: an interruptible response is stopped here and no longer counts as
    // busy.
    if (!CVoiceResponse::IsAnyPlaying())
        return false;
    if (m_bBargeIn) {
        CVoiceResponse::StopAll();
        return false;
    }
    if (bLogBusy)
        LogPrint("SAPI Busy, wait");
    return true;
}

void CSpeechDialogue::PlayResponse(const char* pszFileName)
{
    CVoiceResponse::Play(pszFileName);
    m_results.RecordOutput(pszFileName);
}

void CSpeechDialogue::StopResponses() { CVoiceResponse::StopAll(); }

void CSpeechDialogue::PollPushToTalk()
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    const bool bDown = (keys[VK_SPACE] & 0x80) != 0;
    // Only a change of the key does anything, so holding it down does not restart listening each
    // frame. Pressing it also cancels a pending timeout, since the operator is about to speak.
    if (bDown != m_bSpaceDown) {
        m_bSpaceDown = bDown;
        if (bDown) {
            StopResponses();
            m_bTimerArmed = false;
        }
        SetListening(bDown);
        // Lets the recogniser settle on its new state before the next frame.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    CheckTimer();
}

void CSpeechDialogue::LogLevels()
{
    LogPrintFloat(CGameObject::GetTime());
    LogPrintInt(s_nLoudest);
    LogPrintInt(s_nQuietest);
}

void CSpeechDialogue::ResetLevels()
{
    s_nLoudest = -1;
    s_nQuietest = 101;
}

void CSpeechDialogue::DispatchMisheard(const char* pszWhich, const char* pszInput)
{
    m_results.RecordInput(pszInput, 0);
    // When the logic has no handler for the specific cause, the general stage event is tried
    // instead.
    if (!DispatchEvent("ErrorCode", "MisHeard", pszWhich, true))
        DispatchStageEvent();
}

void CSpeechDialogue::DispatchStageEvent()
{
    static const char* const kStages[] = {"Stage1", "Stage2", "Stage3"};
    // Successive calls send Stage1, Stage2, Stage3 and then Stage3 again, as the stage stops at 3.
    const int stage = std::clamp(m_nMisheardStage, 1, 3);
    DispatchEvent("ErrorCode", "MisHeard", kStages[stage - 1], true);
    m_nMisheardStage = std::min(stage + 1, 3);
}

void CSpeechDialogue::OnFalseRecognition()
{
    LogLevels();
    // A mumble never interrupts a response, whatever the last Say allowed.
    const bool bBargeIn = m_bBargeIn;
    // With the flag cleared, IsBusy reports a playing response instead of stopping it.
    m_bBargeIn = false;
    if (IsBusy()) {
        LogPrint("I am busy, stop muttering");
    } else if (s_nLoudest < kTooSoftLevel && s_nLoudest != -1) {
        DispatchMisheard("TooSoft", "[Too Soft]");
    } else if (s_nQuietest > kTooLoudLevel && s_nQuietest != 101) {
        DispatchMisheard("TooLoud", "[Too Loud]");
    } else {
        m_results.RecordInput("[Unknown]", 0);
        DispatchStageEvent();
    }
    ResetLevels();
    m_bBargeIn = bBargeIn;
}

void CSpeechDialogue::OnAudioLevel(int nLevel)
{
    s_nLoudest = std::max(s_nLoudest, nLevel);
    // Levels up to 30 count as pauses and leave the quietest alone. Levels of 10, 70 and 80 give a
    // quietest of 70, over 65 and too loud; 10, 40 and 80 give 40, which is not.
    if (nLevel > kTooSoftLevel)
        s_nQuietest = std::min(s_nQuietest, nLevel);
}

bool GetSpeechEnabled() { return CSpeechDialogue::IsSapiEnabled(); }

void SetSpeechEnabled(bool bEnabled) { CSpeechDialogue::SetSapiEnabled(bEnabled); }

int GetSpeechHypothesis() { return 0; }
