// The console's "sapi" command: the experimenter's way to register a test
// subject, inject dialogue events, skip ahead and see where the dialogue is.
#include "speech/SpeechDialogue.h"

#include "app/log/Log.h"
#include "speech/VoiceResponse.h"

#include <strings.h>

namespace {

constexpr std::size_t kStageDigit = 9;

bool Is(const char* pszWord, const char* pszCommand) { return strcasecmp(pszWord, pszCommand) == 0; }

} // namespace

// Acts on the first dialogue only. Token 0 is the command word, so the sub-command is token 1 and
// its arguments start at token 2.
void SpeechConsoleCommand(char** ppszTokens, int nCount)
{
    CSpeechDialogue* pDialogue = CSpeechDialogue::GetFirst();
    if (!pDialogue) {
        LogPrint("Error: SAPI not initialized");
        return;
    }
    if (nCount < 2)
        return;
    const char* pszCommand = ppszTokens[1];
    if (Is(pszCommand, "echostate")) {
        pDialogue->EchoState();
    } else if (Is(pszCommand, "event")) {
        // The type is required, the other two texts are optional: 3 tokens give a type alone, 5
        // give all three. An omitted text goes on as null, which fits any handler.
        if (nCount < 3 || nCount > 5) {
            LogPrint("Error:  Invalid number of parameters for pseudoevent");
            return;
        }
        pDialogue->DispatchEvent(ppszTokens[2], nCount > 3 ? ppszTokens[3] : nullptr,
                                 nCount > 4 ? ppszTokens[4] : nullptr, true);
    } else if (Is(pszCommand, "skip")) {
        pDialogue->SkipState();
    } else if (Is(pszCommand, "user") && nCount >= 3) {
        pDialogue->AddUser(ppszTokens[2]);
    } else {
        LogPrint("Invalid parameters for SAPI command.");
    }
}

// Stage states are named with a counter in their tenth character that runs
// 1 to 9; after the ninth the next round of trials begins at 1.
void CSpeechDialogue::SkipState()
{
    if (!m_pLogic || !m_pLogic->GetCurrent()) {
        LogPrint("SAPI:  Not initialized");
        return;
    }
    CLogicDocument& logic = *m_pLogic;
    CLogicNode* pSaved = logic.GetCurrent();
    // The cursor usually stands on a statement inside the state, so this climbs to the nearest
    // enclosing one. Up fails at the root and ends the loop.
    while (logic.GetName() != "State" && logic.Up()) {
    }
    const std::string* pName = logic.GetAttribute("name");
    if (logic.GetName() != "State") {
        logic.SetCurrent(pSaved);
        LogPrint("SAPI:  Error in anticipated level of logic");
        return;
    }
    std::string name = pName ? *pName : "";
    // A name needs at least ten characters to have a counter; a shorter one leaves the dialogue
    // where it was.
    if (name.size() <= kStageDigit) {
        logic.SetCurrent(pSaved);
        return;
    }
    if (name[kStageDigit] == '9') {
        name[kStageDigit] = '1';
        if (m_results.IsRecording()) {
            m_results.CloseTrial(m_nErrors);
            m_nPreviousErrors = m_nErrors;
            m_nErrors = 0;
        }
    } else {
        ++name[kStageDigit];
    }
    // The wanted state may stand before the current one, as when 9 wraps to 1, so the search
    // covers all siblings from the first.
    logic.Rewind();
    bool bFound = false;
    do
        bFound = logic.GetName() == "State" && logic.GetAttribute("name") && *logic.GetAttribute("name") == name;
    while (!bFound && logic.Next());
    if (!bFound) {
        logic.SetCurrent(pSaved);
        LogPrint("SAPI:  Error state not found");
        return;
    }
    // A timeout set by the state being left must not fire in the new one.
    m_bTimerArmed = false;
    StopResponses();
    logic.Down();
    ActivateRules();
    RunLogic();
}

void CSpeechDialogue::AddUser(const char* pszPseudonym)
{
    // The error counts start from zero before LoadLogic, which may already run statements for the
    // new subject.
    m_results.AddTester(pszPseudonym);
    m_nErrors = 0;
    m_nPreviousErrors = 0;
    LoadLogic();
}
