// The recognizer behind SpeechRecognizer::Open: the grammar and its active
// rules, the event queue and the window it notifies, fed by a sound
// listener or, for the scripted input, by SayScripted.
#pragma once

#include "platform/speech/Grammar.h"
#include "platform/speech/SoundListener.h"
#include "platform/speech/SpeechInput.h"
#include "platform/speech/SpeechRecognizer.h"
#include "platform/speech/UtteranceSink.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::speech {

class CommandRecognizer final : public SpeechRecognizer, private UtteranceSink {
public:
    CommandRecognizer(Grammar grammar, HWND hWnd, UINT notifyMessage);
    ~CommandRecognizer() override;

    // Starts the sound listener, or joins the scripted recognizers.
    bool Start(std::string* pError);

    bool SetRuleState(const char* pszRuleName, bool bActive) override;
    bool Commit() override;
    void SetListening(bool bOn) override;
    bool IsListening() const override;
    bool GetEvent(RecognizerEvent* pEvent) override;

    // The scripted input's utterance; false when not listening.
    bool Hear(const ScriptedUtterance& utterance);

private:
    void OnLevel(int level) override;
    void OnUtterance(const std::string& words, float confidence, bool heardSound) override;
    void Queue(RecognizerEvent event);
    const std::string* FindUnknownWord(const Expansion& expansion);

    const Grammar m_grammar;
    HWND m_hWnd;
    UINT m_notifyMessage;
    std::unique_ptr<SoundListener> m_pListener;
    bool m_bScripted = false;
    std::atomic<bool> m_bListening{false};
    // Rule states as set, and the set that Commit made current.
    std::vector<bool> m_pendingActive;
    std::mutex m_mutex;
    std::vector<int> m_activeRules;
    std::deque<RecognizerEvent> m_events;
};

} // namespace platform::speech
