/*
 * Filters the engine's calls by number: one action is forwarded to the window as a message and one
 * predicate gets a number, while the rest fall through.
 */
#include "simbion/AppBehaviorCallbacks.h"

#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "platform/math/Random.h"

void CAppBehaviorCallbacks::OnAction(int nAction, int, const AI_ParamList& params)
{
    if (nAction != kShowTextAction)
        return;
    // A missing or non-text argument is the behaviour project's error; the
    // value's own check reports it.
    static const AI_Param kNoArgument;
    const AI_Param& text = params.empty() ? kNoArgument : params.front();
    // Read before the type test because GetString is what reports a wrong type; the test then only
    // stops the send.
    const char* pszText = text.GetString();
    if (text.GetType() != kAI_String && text.GetType() != kAI_StrConst)
        return;
    SendMessage(m_hNotifyWindow, WM_APP_BEHAVIOR_ACTION, WPARAM(pszText), 0);
}

AI_Param CAppBehaviorCallbacks::OnPredicate(int nPredicate, int, const AI_ParamList&)
{
    if (nPredicate != kRandomPredicate)
        return AI_Param();
    return AI_Param(platform::Rand() % 100);
}
