/*
 * Keeps a map from command number to a toolbar action it does not own; every state written or read
 * goes through Find, so a command that was never added is skipped on writing and reads as false.
 */
#include "editors/EditorCommandActions.h"

#include <QAction>

// A second Add for the same command replaces the first action, which SetState then no longer
// reaches.
void CEditorCommandActions::Add(int nCommand, QAction* pAction) { m_actions[nCommand] = pAction; }

QAction* CEditorCommandActions::Find(int nCommand) const
{
    const auto found = m_actions.find(nCommand);
    return found == m_actions.end() ? nullptr : found->second;
}

void CEditorCommandActions::SetState(int nCommand, bool bEnabled, bool bChecked)
{
    QAction* action = Find(nCommand);
    if (!action)
        return;
    action->setEnabled(bEnabled);
    action->setChecked(bChecked);
}

bool CEditorCommandActions::IsEnabled(int nCommand) const
{
    const QAction* action = Find(nCommand);
    return action && action->isEnabled();
}

bool CEditorCommandActions::IsChecked(int nCommand) const
{
    const QAction* action = Find(nCommand);
    return action && action->isChecked();
}

void CEditorCommandActions::ForEachCommand(const std::function<void(int)>& visit) const
{
    for (const auto& [command, action] : m_actions)
        visit(command);
}
