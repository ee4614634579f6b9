// The program's answers to the behaviour engine: action 128 shows its text
// to the main window as message 0x8146 (sent, so it is handled before the
// engine goes on); predicate 128 answers a random integer from 0 to 99.
// Other actions are ignored and other predicates have no answer.
#pragma once

#include "platform/win/WinTypes.h"
#include "simbion/SimbionCallbacks.h"

class CAppBehaviorCallbacks : public CSimbionCallbacks {
public:
    static constexpr int kShowTextAction = 128;
    static constexpr int kRandomPredicate = 128;

    void OnAction(int nAction, int nEntity, const AI_ParamList& params) override;
    AI_Param OnPredicate(int nPredicate, int nEntity, const AI_ParamList& params) override;

    // The application stores its main window here before every engine update.
    void SetNotifyWindow(HWND hWnd) { m_hNotifyWindow = hWnd; }
    HWND GetNotifyWindow() const { return m_hNotifyWindow; }

private:
    HWND m_hNotifyWindow = nullptr;
};
