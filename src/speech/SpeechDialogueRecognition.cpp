// The speech dialogue's side of the recogniser: starting and stopping it,
// the rules it listens for, and turning what it heard into dialogue events.
#include "speech/SpeechDialogue.h"

#include "app/log/Log.h"
#include "app/services/AppMessages.h"
#include "platform/fs/Path.h"
#include "platform/speech/SpeechRecognizer.h"

#include <cstdint>
#include <string>

using platform::speech::PhraseRule;
using platform::speech::RecognizerEvent;
using platform::speech::RecognizerEventKind;
using platform::speech::SpeechRecognizer;

namespace {

constexpr const char* kSavedProperties[] = {"LowConfidenceThreshold", "NormalConfidenceThreshold",
                                            "HighConfidenceThreshold", "ResponseSpeed"};
// Every text gathered from a phrase stays below the size of the program's
// text buffers.
constexpr std::size_t kMaxWordsLength = 126;
constexpr std::size_t kMaxHeardLength = 125;
// What the failure of a recogniser call is logged as.
constexpr int kFailedCall = -1;

} // namespace

// Returns false without a grammar file or when the recogniser cannot be opened. Only a failed
// opening clears s_bSapiEnabled, which makes OnSpeechEvent return at once.
bool CSpeechDialogue::InitSapi()
{
    if (m_strGrammarFile.empty())
        return false;
    std::string error;
    m_pRecognizer = SpeechRecognizer::Open(platform::fs::ToNativePath(m_strGrammarFile), m_hWnd, WM_APP_SPEECH_EVENT, &error);
    if (!m_pRecognizer) {
        LogPrint("SAPI Initialization failed");
        if (!error.empty())
            LogPrint(error.c_str());
        s_bSapiEnabled = false;
        return false;
    }
    // A second start must not take our own settings for the recogniser's.
    if (m_savedProperties.empty())
        for (const char* pszName : kSavedProperties) {
            long value = 0;
            SpeechRecognizer::GetProperty(pszName, &value);
            m_savedProperties.emplace_back(pszName, value);
            LogPrintInt(int(value));
        }
    SpeechRecognizer::SetProperty("LowConfidenceThreshold", 30);
    SpeechRecognizer::SetProperty("ResourceUsage", 100);
    SpeechRecognizer::SetProperty("ResponseSpeed", 2000);
    SpeechRecognizer::SetProperty("ComplexResponseSpeed", 2000);
    if (m_pLogic && m_pLogic->GetCurrent()) {
        ActivateRules();
    } else {
        // A null name stands for every rule: with no current logic to choose any, all are switched
        // off.
        m_pRecognizer->SetRuleState(nullptr, false);
        m_pRecognizer->Commit();
    }
    // Nothing is heard until push-to-talk opens the microphone.
    m_pRecognizer->SetListening(false);
    return true;
}

void CSpeechDialogue::ReleaseSapi() { m_pRecognizer.reset(); }

// The property calls are static, so this works after ReleaseSapi too. The saved list is kept, and
// a later InitSapi does not read the values again.
void CSpeechDialogue::RestoreRecognizerProperties()
{
    for (const auto& [pszName, value] : m_savedProperties)
        SpeechRecognizer::SetProperty(pszName, value);
}

void CSpeechDialogue::SetListening(bool bOn)
{
    if (m_pRecognizer)
        m_pRecognizer->SetListening(bOn);
}

// Switches every rule off first, so that none of an earlier set stays active, then switches on the
// collected ones and commits once at the end. A rule that fails is logged and the rest are still
// tried. m_pRecognizer must be set before the call.
void CSpeechDialogue::ApplyRuleSet()
{
    if (!m_pRecognizer->SetRuleState(nullptr, false))
        LogPrintInt(kFailedCall);
    bool bAll = false;
    for (const std::string& rule : CollectActiveRules(&bAll)) {
        LogPrint(rule.c_str());
        if (!m_pRecognizer->SetRuleState(rule.c_str(), true))
            LogPrintInt(kFailedCall);
    }
    if (bAll)
        m_pRecognizer->SetRuleState(nullptr, true);
    if (!m_pRecognizer->Commit())
        LogPrintInt(kFailedCall);
}

void CSpeechDialogue::OnSpeechEvent()
{
    if (!s_bSapiEnabled || !m_pRecognizer)
        return;
    RecognizerEvent event;
    // A handler may switch speech off, which lets the recogniser go.
    while (m_pRecognizer && m_pRecognizer->GetEvent(&event)) {
        switch (event.kind) {
        case RecognizerEventKind::AudioLevel: OnAudioLevel(event.level); break;
        case RecognizerEventKind::Recognition:
            // These steps run even while the dialogue is busy; a phrase that arrives then does not
            // reach OnRecognition, so it is neither recorded nor dispatched.
            m_nMisheardStage = 1;
            LogLevels();
            ResetLevels();
            if (!IsBusy())
                OnRecognition(event);
            break;
        case RecognizerEventKind::FalseRecognition: OnFalseRecognition(); break;
        }
    }
}

namespace {

// The phrase's events as it is taken apart: the error that ranks highest so
// far waits for the end, every other one goes into the history at once.
struct BestError {
    int value = 0;
    std::string what;
    std::optional<std::string> which;
};

// pChild must point into top.children, because its index comes from pointer subtraction. With ids
// 5, ignored, 7, the first child leads to the third; null means none is left.
const PhraseRule* NextChild(const PhraseRule& top, const PhraseRule* pChild, int nIgnoredId)
{
    const auto& children = top.children;
    for (std::size_t i = std::size_t(pChild - children.data()) + 1; i < children.size(); ++i)
        if (children[i].id != nIgnoredId)
            return &children[i];
    return nullptr;
}

} // namespace

// Walks the properties in order and builds three texts: words for the whole phrase, chunk for the
// current child rule, and heard for the names of finished child rules. The input is recorded
// before the early return, so a phrase without a rule or properties still counts as an utterance.
void CSpeechDialogue::OnRecognition(const RecognizerEvent& phrase)
{
    LogPrint(phrase.text.c_str());
    m_results.RecordInput(phrase.text.c_str(), phrase.confidence);
    if (phrase.topRule.name.empty() || phrase.properties.empty())
        return;
    m_heard.Clear();
    const std::string& ruleName = phrase.topRule.name;
    std::string words, heard, chunk;
    const PhraseRule* pChild = phrase.topRule.children.empty() ? nullptr : &phrase.topRule.children.front();
    BestError best;
    // Keeps the better of a new error and the best so far; the other one
    // goes into the history.
    auto rank = [&](int value, const std::string& what, const std::optional<std::string>& which) {
        // To win, an error must rank strictly higher and be accepted by DispatchEvent. With 2
        // held, an accepted 3 sends the 2 to the history, while another 2 goes there itself.
        if (value > best.value && DispatchEvent("ErrorCode", what.c_str(), which ? which->c_str() : nullptr, false)) {
            if (best.value != 0)
                m_heard.Append("ErrorCode", best.what.c_str(), best.which ? best.which->c_str() : nullptr);
            best = {value, what, which};
        } else {
            m_heard.Append("ErrorCode", what.c_str(), which ? which->c_str() : nullptr);
        }
    };
    for (const auto& property : phrase.properties) {
        if (property.id == kIgnoredPropertyId)
            continue;
        if (!property.string) {
            LogPrint("Error with XML.  Null VALSTR");
            continue;
        }
        const std::string& text = *property.string;
        // Only the low 16 bits count, read as signed: 65533 becomes -3, which is then ranked as an
        // error of value 3. Its text still joins the words below.
        int value = std::int16_t(property.value);
        if (property.id == kErrorCodePropertyId) {
            rank(value, text, std::nullopt);
            continue;
        }
        if (value < 0) {
            value = -value;
            rank(value, "Mispronounciation", std::to_string(value));
        }
        // Ends the whole walk, not just this word: after 120 characters a text of 6 still fits,
        // one of 7 stops the loop, and later properties are not looked at.
        if (words.size() + text.size() > kMaxWordsLength)
            break;
        words += text;
        // Text outside the current child's elements counts for the whole phrase alone. A child
        // with first element 2 and count 3 covers 2 to 4, and a property that ends with element 4
        // completes it.
        if (!pChild || property.firstElement < pChild->firstElement ||
            property.firstElement >= pChild->firstElement + pChild->elementCount)
            continue;
        if (chunk.size() + text.size() <= kMaxWordsLength)
            chunk += text;
        if (property.firstElement + property.elementCount == pChild->firstElement + pChild->elementCount) {
            m_heard.Append("Heard", pChild->name.c_str(), chunk.c_str());
            chunk.clear();
            // The two brackets are not in the sum: at most 124 characters pass the test, which
            // makes 126 with them, the same limit as for words.
            if (heard.size() + pChild->name.size() < kMaxHeardLength)
                heard += "[" + pChild->name + "]";
            pChild = NextChild(phrase.topRule, pChild, kIgnoredPropertyId);
        }
    }
    m_heard.Append("Heard", heard.c_str(), nullptr);
    // A phrase adds one to the error count however many errors it held. Its words then go to the
    // history and the best error is dispatched in their place.
    if (best.value != 0) {
        ++m_nErrors;
        m_heard.Append("Heard", ruleName.c_str(), words.c_str());
        DispatchEvent("ErrorCode", best.what.c_str(), best.which ? best.which->c_str() : nullptr, true);
    } else if (!words.empty()) {
        DispatchEvent("Heard", ruleName.c_str(), words.c_str(), true);
    }
}
