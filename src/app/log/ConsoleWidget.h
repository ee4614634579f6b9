// The console's top-level window and its children: the line list, the
// command line, "Save..." and "Clear". CLogWindow drives it.
#pragma once

#include "app/windows/UserMovePause.h"
#include "platform/win/WinTypes.h"

#include <QWidget>

class CConsoleEdit;
class CLogTextView;
class QPushButton;

class CConsoleWidget : public QWidget {
public:
    CConsoleWidget(QWidget* owner, const RECT& rect);
    ~CConsoleWidget() override;

    // Repaints the list; the buttons are enabled while there are lines.
    void Refresh(bool bHasLines);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void OnSave();

    CLogTextView* m_pTextView;
    CConsoleEdit* m_pEdit;
    QPushButton* m_pSaveButton;
    QPushButton* m_pClearButton;
    // The simulation waits while the user moves or sizes the console.
    CUserMovePause m_movePause;
    bool m_bPlaced = false;
};
