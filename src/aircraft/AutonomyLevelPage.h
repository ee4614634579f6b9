// A task page of the autonomy wizard: the task's level of automation on a
// vertical trackbar (level 10 at the top), the level in big digits, the
// operator tools, displays and interactions that level offers, a sentence
// describing it, and "Options..." from level 4 on.
#pragma once

#include "platform/win/Trackbar.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTextEdit;

class CAutonomyLevelPage : public QWidget {
public:
    // nTask is 1 (Coverage) to 5 (Routes).
    CAutonomyLevelPage(int nTask, QWidget* pParent);

    // Positions 0..99 are level 10, 900..999 level 1.
    static int LevelAtPosition(int nPosition);
    // The middle of the level's band.
    static int PositionOfLevel(int nLevel);

    // Puts the thumb on the task's stored level and shows what it offers.
    void ShowStoredLevel();

private:
    // Reads the level off the thumb; unforced, an unchanged level does nothing.
    void UpdateLevel(bool bForced);
    void OpenOptions();

    int m_nTask;
    platform::Trackbar* m_pSlider;
    QLabel* m_pLevelBox;
    QTextEdit* m_pDescription;
    QPushButton* m_pOptions;
};

// The shared set-up of the level pages and the adaptive page: the big level
// box and the read-only description box, with the dialog's background.
QLabel* MakeLevelBox(QWidget* pParent);
QTextEdit* MakeDescriptionBox(QWidget* pParent);
QFont LevelFont();
