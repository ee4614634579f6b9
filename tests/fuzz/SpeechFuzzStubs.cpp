// What the dialogue interpreter reaches outside itself, in the fuzz build:
// no log window, no sound, no windows and no recogniser (speech stays off,
// which the interpreter supports anyway: the console drives it then).
#include "app/log/Log.h"
#include "app/services/SaveFailures.h"
#include "platform/input/KeyState.h"
#include "platform/speech/SpeechRecognizer.h"
#include "platform/win/MessageQueue.h"
#include "scene/objects/GameObject.h"
#include "speech/SpeechDialogue.h"
#include "speech/VoiceResponse.h"

float CGameObject::s_fTime = 0;
float CGameObject::s_fElapsedTime = 0;
float CGameObject::s_fTimeRate = 1;
int CGameObject::s_nGameMode = 1;

void CGameObject::SetSimulationTime(float fTime, float fElapsedTime, float fTimeRate)
{
    s_fTime = fTime;
    s_fElapsedTime = fElapsedTime;
    s_fTimeRate = fTimeRate;
}

namespace {

// No object of this class is made. Deriving from CGameObject lets the static Set call the
// inherited SetSimulationTime, with no elapsed time and a rate of 1.
class CFuzzClock : public CGameObject {
public:
    static void Set(float fTime) { SetSimulationTime(fTime, 0, 1); }
};

} // namespace

// The dialogue logic target declares this function itself, so the signature must match there. The
// clock is static and outlives an input: the target sets it to 0 before each file and to 1000
// before it checks the timer.
void SetFuzzSimulationTime(float fTime) { CFuzzClock::Set(fTime); }

void LogPrint(const char*, bool) {}
bool LogPrintOnce(const std::string&, const char*) { return false; }
void LogPrintInt(int) {}
void LogPrintFloat(float) {}
void ReportFailedSave(const std::string&, const std::string&) {}
void ReportFailedSave(const std::string&) {}

// Reports no key down and no toggle on. The caller's buffer must hold 256 bytes, one per virtual
// key.
BOOL GetKeyboardState(BYTE* pbKeyState)
{
    for (int i = 0; i < 256; ++i)
        pbKeyState[i] = 0;
    return TRUE;
}

LRESULT platform::SendWindowMessage(HWND, UINT, WPARAM, LPARAM) { return 0; }

void CVoiceResponse::Play(const char*) {}
void CVoiceResponse::StopAll() {}
bool CVoiceResponse::IsAnyPlaying() { return false; }

// Clears the flag as well as returning false, so code that tests either one finds speech off.
bool CSpeechDialogue::InitSapi()
{
    s_bSapiEnabled = false;
    return false;
}
void CSpeechDialogue::ReleaseSapi() { m_pRecognizer.reset(); }
void CSpeechDialogue::RestoreRecognizerProperties() {}
void CSpeechDialogue::SetListening(bool) {}
void CSpeechDialogue::ApplyRuleSet() {}
void CSpeechDialogue::OnSpeechEvent() {}
void CSpeechDialogue::OnRecognition(const platform::speech::RecognizerEvent&) {}
