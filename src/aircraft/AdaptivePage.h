// The wizard's page for an adaptive task: the task's schedule on the
// adaptive graph, and the level under the mouse with its description.
#pragma once

#include <QWidget>

class CAdaptiveGraph;
class QLabel;
class QTextEdit;

class CAdaptivePage : public QWidget {
public:
    explicit CAdaptivePage(QWidget* pParent);

    // Shows the level and the task's description of it.
    void ShowLevel(int nTask, int nLevel);
    CAdaptiveGraph* GetGraph() const { return m_pGraph; }

private:
    CAdaptiveGraph* m_pGraph;
    QLabel* m_pLevelBox;
    QTextEdit* m_pDescription;
};
