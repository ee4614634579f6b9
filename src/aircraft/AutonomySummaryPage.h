// The wizard's last page: each task's level, or "A" for an adaptive task.
#pragma once

#include <QWidget>

class CAutonomySummaryPage : public QWidget {
public:
    explicit CAutonomySummaryPage(QWidget* pParent);
    void Refresh();

protected:
    void showEvent(QShowEvent* pEvent) override;
};
