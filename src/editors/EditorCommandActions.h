// The toolbar actions of an editor window, found by their command: the
// planner and the terrain editor both show their commands' enabled and
// checked states on them and read those states back.
#pragma once

#include <functional>
#include <map>

class QAction;

class CEditorCommandActions {
public:
    void Add(int nCommand, QAction* pAction);

    // A command without an action is left alone and reads as neither.
    void SetState(int nCommand, bool bEnabled, bool bChecked);
    bool IsEnabled(int nCommand) const;
    bool IsChecked(int nCommand) const;
    void ForEachCommand(const std::function<void(int)>& visit) const;

private:
    QAction* Find(int nCommand) const;

    std::map<int, QAction*> m_actions;
};
