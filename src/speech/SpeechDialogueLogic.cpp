// The dialogue logic interpreter: statements, event dispatch, the rules the
// recogniser listens for, and the dialogue timer.
#include "speech/SpeechDialogue.h"

#include "app/log/Log.h"
#include "app/services/AppMessages.h"
#include "platform/win/MessageQueue.h"
#include "scene/objects/GameObject.h"

#include <cstdlib>
#include <string>
#include <strings.h>

namespace {

// Nested runs (a sequence's body, a handler, the queue) stack up; a file
// can nest them without end through its handlers, so the depth is bounded.
constexpr int kMaxRunDepth = 64;

void LogEventTexts(const char* pszHeading, const char* pszType, const char* pszWhat, const char* pszWhich)
{
    LogPrint(pszHeading);
    for (const char* pszText : {pszType, pszWhat, pszWhich})
        if (pszText)
            LogPrint(pszText);
}

bool IsNamed(const CLogicDocument& logic, const char* pszName) { return logic.GetName() == pszName; }

// An absent attribute becomes null, which DispatchEvent takes as fitting anything for what and
// which, but as no match for the type.
const char* TextOf(const std::string* pText) { return pText ? pText->c_str() : nullptr; }

} // namespace

// Where a statement chain landed after its last jump: when the chain then
// finishes, the dialogue waits at the first statement of the state it
// jumped into.
struct CSpeechDialogue::RunState {
    // Null until a GoTo succeeds in this chain; a later GoTo replaces it.
    CLogicNode* pLanding = nullptr;

    // Results tell the caller what to do with the cursor: 0 means leave it where the dialogue now
    // waits, 1 means the chain simply ended and the caller may put its own position back. After a
    // jump a 1 becomes 0, so that callers do not undo the jump.
    int Finish(CLogicDocument& logic, int nResult) const
    {
        if (!pLanding || nResult == 0)
            return nResult;
        logic.SetCurrent(pLanding);
        return 0;
    }
};

bool CSpeechDialogue::LoadLogic()
{
    if (m_strLogicFile.empty()) {
        LogPrint("What logic file?  SAPI failure");
        s_bSapiEnabled = false;
        return false;
    }
    // Replacing the document frees the old nodes, so the queue and timer pointers into it are
    // cleared below before any statement runs.
    m_pLogic = std::make_unique<CLogicDocument>(m_strLogicFile.c_str());
    // The cursor starts on the root's first child; on an empty document this does nothing and
    // RunLogic returns at once.
    m_pLogic->Down();
    m_pQueued = nullptr;
    m_bTimerArmed = false;
    m_fDeadline = 0;
    m_pTimerNode = nullptr;
    if (s_bSapiEnabled)
        RunLogic();
    return true;
}

bool CSpeechDialogue::NoteJump()
{
    if (m_bRunStopped)
        return false;
    // Jump 200 still goes through and jump 201 stops the run, as does a jump made 64 runs deep.
    // The flag then refuses further jumps without logging again.
    if (++m_nJumps <= kMaxJumpsPerRun && m_nRunDepth < kMaxRunDepth)
        return true;
    LogPrint("Dialogue logic stopped: it jumps on without waiting for the speaker");
    m_bRunStopped = true;
    return false;
}

int CSpeechDialogue::RunLogic()
{
    if (!m_pLogic || !m_pLogic->GetCurrent())
        return 1;
    // A run from outside (an event, the timer, the start) begins the count
    // of jumps afresh; nested runs share it.
    if (m_nRunDepth == 0) {
        m_nJumps = 0;
        m_bRunStopped = false;
    }
    ++m_nRunDepth;
    RunState run;
    const int result = RunChain(run);
    --m_nRunDepth;
    return result;
}

int CSpeechDialogue::RunNested()
{
    // A refused run returns 0 like a finished jump, so callers do not move the cursor; they check
    // m_bRunStopped to unwind.
    if (!NoteJump())
        return 0;
    return RunLogic();
}

// One statement after the other along the siblings; a jump carries on in
// the same loop, so a dialogue that goes round its states uses no stack.
int CSpeechDialogue::RunChain(RunState& run)
{
    CLogicDocument& logic = *m_pLogic;
    for (;;) {
        // Checked before each statement, so that every nested chain ends soon after one of them
        // was stopped.
        if (m_bRunStopped)
            return 0;
        const std::string& name = logic.GetName();
        if (name == "Say") {
            if (const std::string* pFile = logic.GetAttribute("filename"))
                PlayResponse(pFile->c_str());
            // The first child holds the spoken text, which is only logged; the cursor returns to
            // the Say before its next attribute is read.
            if (logic.Down()) {
                LogPrint(logic.GetName().c_str());
                logic.Up();
            }
            const std::string* pBargeIn = logic.GetAttribute("bargeIn");
            // Only "false", in any case, protects the response; a missing attribute or another
            // value lets it be interrupted.
            m_bBargeIn = !(pBargeIn && strcasecmp(pBargeIn->c_str(), "false") == 0);
        } else if (name == "Sequence") {
            // The attribute's presence alone restarts the body at its first statement; without it
            // the body goes on at the resume child.
            const bool bMoved = logic.GetAttribute("cycleToFirstEachTime") ? logic.Down() : logic.DownResume();
            if (bMoved) {
                // On 0 the body has jumped or stopped, and climbing back here would lose that
                // position.
                if (RunLogic() == 0)
                    return 0;
                logic.Up();
            }
            // A Sequence ends its chain: the siblings after it do not run.
            return run.Finish(logic, 1);
        } else if (name == "GoTo") {
            if (logic.GetAttribute("levelsUp")) {
                if (!StepGoTo(run))
                    return run.Finish(logic, 1);
                if (!NoteJump())
                    return 0;
                // The cursor already stands on the first statement of the target state, so the
                // loop goes on without stepping to a sibling.
                continue;
            }
            LogPrint("GoTo without levelsUp skipped");
        } else if (name == "Queue") {
            // Only remembers where the queued statements begin, without running them. A Queue with
            // no children empties the queue.
            m_pQueued = nullptr;
            if (logic.Down()) {
                m_pQueued = logic.GetCurrent();
                logic.Up();
            }
        } else if (name == "PlayQueue") {
            if (m_pQueued) {
                // The queued statements run at their own place in the tree, so the cursor comes
                // back to PlayQueue before it steps on. The queue is not cleared, and a later
                // PlayQueue plays it again.
                CLogicNode* pSaved = logic.GetCurrent();
                logic.SetCurrent(m_pQueued);
                const int result = RunNested();
                if (m_bRunStopped)
                    return 0;
                if (result != 0)
                    logic.SetCurrent(pSaved);
                if (!logic.Next())
                    return run.Finish(logic, result);
                continue;
            }
        } else if (name == "Done") {
            // Both counts are copied before the handler runs, so the evaluation and the closed
            // trial use the same numbers. No errors is Perfect; 3 after 0 is Repeat; 2 after 3 is
            // Better; 3 after 3 is Worse.
            const int e = m_nErrors, p = m_nPreviousErrors;
            const char* pszEvaluation = e == 0 ? "Perfect" : p == 0 ? "Repeat" : e < p ? "Better" : "Worse";
            if (NoteJump())
                DispatchEvent("Evaluation", pszEvaluation, nullptr, true);
            m_nPreviousErrors = e;
            m_results.CloseTrial(e);
            m_nErrors = 0;
            return 0;
        } else if (name == "Msg") {
            // Numbers as the logic file's reading took them (CLogicDocument).
            const std::string* pClass = logic.GetAttribute("class");
            const std::string* pParameter = logic.GetAttribute("parameter");
            platform::SendWindowMessage(m_hWnd, WM_APP_VOICE_COMMAND, WPARAM(std::atoi(pClass ? pClass->c_str() : "0")),
                                        LPARAM(std::atoi(pParameter ? pParameter->c_str() : "0")));
        } else if (name == "SetTimer") {
            const std::string* pPause = logic.GetAttribute("pause");
            m_bTimerArmed = true;
            m_fDeadline = CGameObject::GetTime() + float(std::atof(pPause ? pPause->c_str() : "0"));
            // The timeout runs the statement after SetTimer, which is why the chain ends here.
            // When SetTimer comes last, it runs the enclosing node instead, so a Sequence would be
            // played again.
            if (!logic.Next() && !logic.Up())
                LogPrint("Play what after timeout?");
            m_pTimerNode = logic.GetCurrent();
            return run.Finish(logic, 1);
        } else if (name == "CallEvent") {
            if (NoteJump())
                DispatchEvent(TextOf(logic.GetAttribute("type")), TextOf(logic.GetAttribute("what")),
                              TextOf(logic.GetAttribute("which")), true);
            if (m_bRunStopped)
                return 0;
        } else if (name == "Break") {
            // Stepping past the Break makes the next sibling the parent's resume child. In a
            // Sequence of Say A, Break, Say B, Break, the first visit plays A and the second B;
            // the last Break rewinds, so the third plays A again.
            if (!logic.Next())
                logic.Rewind();
            return run.Finish(logic, 1);
        } else if (name == "SeekEvent" && !m_heard.IsEmpty()) {
            auto match = m_heard.Find(logic.GetAttribute("type"), logic.GetAttribute("what"),
                                      logic.GetAttribute("which"));
            if (match != m_heard.End()) {
                // Taken before the body runs: a SeekEvent inside it must not
                // find the same event again.
                m_heard.Remove(match);
                if (logic.Down()) {
                    if (RunLogic() == 0)
                        return 0;
                    logic.Up();
                }
                // The first SeekEvent that finds its event ends the chain, so a row of them works
                // as a choice between alternatives.
                return run.Finish(logic, 1);
            }
        }
        if (!logic.Next())
            return run.Finish(logic, 1);
    }
}

// Climbs the levels the GoTo names, follows its target path and enters the
// target state. False when the climb ran past the top: the dialogue then
// stays at the GoTo.
bool CSpeechDialogue::StepGoTo(RunState& run)
{
    CLogicDocument& logic = *m_pLogic;
    m_results.MarkAdvanced();
    CLogicNode* pGoTo = logic.GetCurrent();
    // Only the first character counts, and '0' is 48, so "0" climbs one level and "2" climbs
    // three. One level reaches the nearest enclosing State or Machine; nodes such as Event or
    // Sequence on the way are not counted.
    const int levels = static_cast<unsigned char>((*logic.GetAttribute("levelsUp"))[0]) - 47;
    for (int i = 0; i < levels; ++i) {
        do {
            if (!logic.Up()) {
                logic.SetCurrent(pGoTo);
                LogPrint("GoTo requested to many levels up before seeking node");
                return false;
            }
        } while (!IsNamed(logic, "State") && !IsNamed(logic, "Machine"));
    }
    // The target is a path of nested nodes: a TargetState A with a TargetState B inside leads to
    // state A and then to state B within it. Only the first child is followed at each step.
    for (const CLogicNode* pTarget = pGoTo->m_pFirstChild; pTarget; pTarget = pTarget->m_pFirstChild) {
        const std::string* pName = pTarget->FindAttribute("name");
        if (!pName) {
            LogPrint("TargetState without name skipped");
            continue;
        }
        bool bFound = false;
        if (logic.Down()) {
            do
                bFound = IsNamed(logic, "State") && logic.GetAttribute("name") && *logic.GetAttribute("name") == *pName;
            while (!bFound && logic.Next());
        }
        if (!bFound) {
            LogPrint("Error:  Could not find state!");
            LogPrint(pName->c_str());
        }
    }
    logic.Down();
    ActivateRules();
    // Kept for Finish, which brings the cursor back here once the statements of the new state have
    // run.
    run.pLanding = logic.GetCurrent();
    return true;
}

// Returns 1 when a handler with statements was found, whether or not it ran. The search moves the
// real cursor, so the paths that do not run the handler put it back.
int CSpeechDialogue::DispatchEvent(const char* pszType, const char* pszWhat, const char* pszWhich, bool bRun)
{
    CLogicDocument* pLogic = m_pLogic.get();
    CLogicNode* pSaved = pLogic ? pLogic->GetCurrent() : nullptr;
    auto matches = [&](const CLogicDocument& logic) {
        if (!IsNamed(logic, "Event"))
            return false;
        const std::string* pType = logic.GetAttribute("type");
        // The type must be present on both sides and equal, whereas a missing what or which on
        // either side fits. An Event with type "ErrorCode" alone thus takes every error code.
        if (!pType || !pszType || *pType != pszType)
            return false;
        const std::string* pWhat = logic.GetAttribute("what");
        if (pszWhat && pWhat && *pWhat != pszWhat)
            return false;
        const std::string* pWhich = logic.GetAttribute("which");
        return !pszWhich || !pWhich || *pWhich == pszWhich;
    };
    bool bFound = false;
    if (pSaved) {
        // Looks through all siblings of the current level, then those of its parent, and so on to
        // the root, so the innermost handler wins and, within a level, the first.
        pLogic->Rewind();
        while (!(bFound = matches(*pLogic))) {
            if (pLogic->Next())
                continue;
            if (!pLogic->Up())
                break;
            pLogic->Rewind();
        }
    }
    if (!bFound) {
        LogEventTexts("Error: unrecognized phrase", pszType, pszWhat, pszWhich);
        if (pLogic)
            pLogic->SetCurrent(pSaved);
        return 0;
    }
    // A handler without statements handles nothing; the dialogue stays put.
    if (!pLogic->Down()) {
        pLogic->SetCurrent(pSaved);
        return 0;
    }
    LogEventTexts("Recognized phrase", pszType, pszWhat, pszWhich);
    if (!bRun) {
        pLogic->SetCurrent(pSaved);
        return 1;
    }
    // Done before the handler runs, so that a SetTimer inside it stays armed.
    m_bTimerArmed = false;
    // A handler that made no jump was an aside, and the dialogue returns to where it waited; after
    // a jump the new position stands.
    if (RunLogic() != 0)
        pLogic->SetCurrent(pSaved);
    return 1;
}

std::vector<std::string> CSpeechDialogue::CollectActiveRules(bool* pbAll)
{
    std::vector<std::string> rules;
    *pbAll = false;
    if (!m_pLogic || !m_pLogic->GetCurrent())
        return rules;
    CLogicDocument& logic = *m_pLogic;
    CLogicNode* pSaved = logic.GetCurrent();
    // Visits the same levels as DispatchEvent, so the rules gathered are those whose phrases a
    // handler can take from here.
    do {
        logic.Rewind();
        do {
            const std::string* pType = logic.GetAttribute("type");
            // In this loop, continue still evaluates the Next below, so a skipped node does not
            // hold up the walk.
            if (!IsNamed(logic, "Event") || !pType || *pType != "Heard")
                continue;
            const std::string* pWhat = logic.GetAttribute("what");
            if (!pWhat)
                *pbAll = true;
            else if (*pWhat != "ErrorCode")
                rules.push_back(*pWhat);
        } while (logic.Next());
    } while (logic.Up());
    logic.SetCurrent(pSaved);
    return rules;
}

void CSpeechDialogue::ActivateRules()
{
    if (m_pRecognizer)
        ApplyRuleSet();
}

void CSpeechDialogue::EchoState()
{
    if (!m_pLogic)
        return;
    std::string line;
    // Follows the parent links directly, leaving the cursor and the resume children untouched.
    // Outer names go in front: a state B inside a state A prints as "A: B".
    for (const CLogicNode* pNode = m_pLogic->GetCurrent(); pNode; pNode = pNode->m_pParent) {
        const std::string* pName = pNode->FindAttribute("name");
        if (pNode->GetName() != "State" || !pName)
            continue;
        line = line.empty() ? *pName : *pName + ": " + line;
    }
    LogPrint(line.c_str());
}

void CSpeechDialogue::CheckTimer()
{
    // IsBusy comes last because it can stop an interruptible response, which may happen only once
    // the deadline has passed. A protected response holds the timeout back until it ends.
    if (!m_bTimerArmed || CGameObject::GetTime() < m_fDeadline || IsBusy(false))
        return;
    m_bTimerArmed = false;
    if (!m_pTimerNode || !m_pLogic)
        return;
    CLogicNode* pSaved = m_pLogic->GetCurrent();
    m_pLogic->SetCurrent(m_pTimerNode);
    // Cleared before the run, since a SetTimer among the statements stores a new node here.
    m_pTimerNode = nullptr;
    if (RunLogic() != 0)
        m_pLogic->SetCurrent(pSaved);
}

void CSpeechDialogue::ReloadLogicAll()
{
    for (CSpeechDialogue* pDialogue : s_instances) {
        // With speech on, the loaded logic and its position are kept and only the current state is
        // logged; with speech off, the file is read again.
        if (s_bSapiEnabled)
            pDialogue->EchoState();
        else
            pDialogue->LoadLogic();
    }
}
