/*
 * Turns heard words into events for a window. The listener's thread, or Hear for scripted input,
 * calls OnLevel and OnUtterance; an utterance is parsed against the active rules, queued as a
 * recognition or false recognition, and announced by a posted message, after which the owner
 * fetches it with GetEvent. Rule changes gather in m_pendingActive and count only after Commit.
 * m_mutex guards the queue and the active rules, which both threads use.
 */
#include "platform/speech/CommandRecognizer.h"

#include "platform/speech/JsgfWriter.h"
#include "platform/speech/PhraseParser.h"
#include "platform/speech/RecognizerProperties.h"
#include "platform/speech/ScriptedRecognizers.h"
#include "platform/win/MessageQueue.h"

#include <cctype>
#include <sstream>

namespace platform::speech {

namespace {

// Splits at any run of white space, so empty text gives no words. The cast to unsigned char is
// needed because tolower is undefined for negative char values.
std::vector<std::string> SplitWords(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream stream(text);
    std::string word;
    while (stream >> word) {
        // The decoder's words are lower case, and so are the grammar's.
        for (char& c : word)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        words.push_back(word);
    }
    return words;
}

std::string JoinWords(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

} // namespace

// m_pendingActive is sized from m_grammar, as the parameter has been moved from by then; this
// relies on m_grammar being declared first. Every rule starts inactive.
CommandRecognizer::CommandRecognizer(Grammar grammar, HWND hWnd, UINT notifyMessage)
    : m_grammar(std::move(grammar)), m_hWnd(hWnd), m_notifyMessage(notifyMessage),
      m_pendingActive(m_grammar.rules.size(), false)
{
}

CommandRecognizer::~CommandRecognizer()
{
    // The listener's thread calls back into this object: stop it first.
    m_pListener.reset();
    if (m_bScripted)
        ScriptedRecognizers::Remove(this);
}

// Scripted input opens no listener, so its grammar is not checked against a dictionary.
bool CommandRecognizer::Start(std::string* pError)
{
    if (GetSpeechInputKind() == SpeechInputKind::Scripted) {
        m_bScripted = true;
        ScriptedRecognizers::Add(this);
        return true;
    }
    m_pListener = SoundListener::Open(this, pError);
    if (!m_pListener)
        return false;
    // A word outside the dictionary would make every Commit fail later,
    // far from its cause.
    for (const GrammarRule& rule : m_grammar.rules) {
        if (const std::string* pWord = FindUnknownWord(rule.body)) {
            *pError = "rule \"" + rule.name + "\": the word \"" + *pWord + "\" is not in the speech dictionary";
            m_pListener.reset();
            return false;
        }
    }
    return true;
}

// Searches depth first and returns a pointer into the grammar itself, or null when every word is
// known. References are not followed; Start calls this for each rule, so their bodies are covered
// anyway.
const std::string* CommandRecognizer::FindUnknownWord(const Expansion& expansion)
{
    if (expansion.kind == Expansion::Kind::Word && !m_pListener->KnowsWord(expansion.word))
        return &expansion.word;
    for (const Expansion& child : expansion.children) {
        if (const std::string* pWord = FindUnknownWord(child))
            return pWord;
    }
    return nullptr;
}

// A null name sets all top-level rules at once and leaves the others off. By name, an unknown rule
// fails, and so does switching on a rule that is not top-level; switching one off is accepted.
bool CommandRecognizer::SetRuleState(const char* pszRuleName, bool bActive)
{
    if (!pszRuleName) {
        for (size_t i = 0; i < m_grammar.rules.size(); ++i)
            m_pendingActive[i] = bActive && m_grammar.rules[i].topLevel;
        return true;
    }
    int rule = m_grammar.FindRule(pszRuleName);
    if (rule < 0 || (bActive && !m_grammar.rules[static_cast<size_t>(rule)].topLevel))
        return false;
    m_pendingActive[static_cast<size_t>(rule)] = bActive;
    return true;
}

// The listener gets the new grammar first; if it refuses, the active rules stay as they were.
// Without a listener only the rule list changes.
bool CommandRecognizer::Commit()
{
    std::vector<int> active;
    for (size_t i = 0; i < m_pendingActive.size(); ++i) {
        if (m_pendingActive[i])
            active.push_back(static_cast<int>(i));
    }
    std::string error;
    if (m_pListener && !m_pListener->SetGrammar(JsgfWriter::Write(m_grammar, active), &error))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_activeRules = std::move(active);
    return true;
}

void CommandRecognizer::SetListening(bool bOn)
{
    m_bListening = bOn;
    if (m_pListener)
        m_pListener->SetListening(bOn);
}

bool CommandRecognizer::IsListening() const
{
    return m_bListening;
}

bool CommandRecognizer::GetEvent(RecognizerEvent* pEvent)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_events.empty())
        return false;
    *pEvent = std::move(m_events.front());
    m_events.pop_front();
    return true;
}

bool CommandRecognizer::Hear(const ScriptedUtterance& utterance)
{
    if (!m_bListening)
        return false;
    // Words or a level above 0 count as sound. Levels of 0 and no words still queue their level
    // events, but no utterance event.
    bool heardSound = !SplitWords(utterance.words).empty();
    for (int level : utterance.levels) {
        OnLevel(level);
        heardSound = heardSound || level > 0;
    }
    OnUtterance(utterance.words, utterance.confidence, heardSound);
    return true;
}

void CommandRecognizer::OnLevel(int level)
{
    RecognizerEvent event;
    event.kind = RecognizerEventKind::AudioLevel;
    event.level = level < 0 ? 0 : (level > 100 ? 100 : level);
    Queue(std::move(event));
}

void CommandRecognizer::OnUtterance(const std::string& words, float confidence, bool heardSound)
{
    RecognizerEvent event;
    event.elements = SplitWords(words);
    event.text = JoinWords(event.elements);
    event.confidence = confidence < 0.0f ? 0.0f : (confidence > 1.0f ? 1.0f : confidence);
    // Nothing heard and no words gives no event at all; sound without words goes on, so the owner
    // can learn that something was not understood.
    if (event.elements.empty() && !heardSound)
        return;
    // With a threshold of 50, a confidence of 0.496 becomes 50.1, is cut to 50 and passes; 0.49
    // becomes 49.5, is cut to 49 and fails.
    long threshold = 0;
    RecognizerProperties::Get("LowConfidenceThreshold", &threshold);
    std::optional<ParsedPhrase> phrase;
    {
        // Commit may replace the active rules meanwhile. The lock must end before Queue, which
        // takes the same non-recursive mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        phrase = PhraseParser::Parse(m_grammar, m_activeRules, event.elements);
    }
    // The threshold is in per cent; compared in whole per cent so that a
    // confidence exactly at it counts as heard.
    if (phrase && static_cast<long>(event.confidence * 100.0f + 0.5f) >= threshold) {
        event.kind = RecognizerEventKind::Recognition;
        event.topRule = std::move(phrase->topRule);
        event.properties = std::move(phrase->properties);
    } else {
        event.kind = RecognizerEventKind::FalseRecognition;
    }
    Queue(std::move(event));
}

void CommandRecognizer::Queue(RecognizerEvent event)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(std::move(event));
    }
    // Posted after the lock is released, so that the woken window thread need not wait for it in
    // GetEvent. Each event posts one message.
    platform::PostWindowMessage(m_hWnd, m_notifyMessage, 0, 0);
}

} // namespace platform::speech
