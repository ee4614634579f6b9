// The script window, "Scrub forward": a tool window of the main window with
// a trackbar across the script's length, the script time between the
// minutes and seconds arrows, "Run"/"Pause", "Edit script >>" and, while
// expanded, the list of events with "Edit", "Delete" and "Save".
//
// The scenario drives it (CScenario::OpenScriptWindow); its controls call
// the scenario back. Closing destroys it. Main thread only.
#pragma once

#include "platform/win/Trackbar.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

class CScriptWindow : public QWidget {
public:
    static constexpr int kTrackbarRange = 1000;

    explicit CScriptWindow(QWidget* pOwner);
    ~CScriptWindow() override;

    void SetRunning(bool bRunning);
    // Sizes the window to show the list or not, keeping its position.
    void SetExpanded(bool bExpanded);
    // The time text, the trackbar and the arrows.
    void ShowTime(float fTime, float fLength);
    // One line per event; the event with nSelectSerial (0 for none) is
    // selected.
    void FillList(int nSelectSerial);
    // The "Event time" dialog for the selected event.
    void EditSelectedEvent();

    platform::Trackbar* GetTrackbar() const { return m_pTrackbar; }
    QSpinBox* GetMinutesArrows() const { return m_pMinutes; }
    QSpinBox* GetSecondsArrows() const { return m_pSeconds; }
    QLineEdit* GetTimeText() const { return m_pTime; }
    QPushButton* GetRunButton() const { return m_pRun; }
    QPushButton* GetExpandButton() const { return m_pExpand; }
    QListWidget* GetList() const { return m_pList; }
    QPushButton* GetEditButton() const { return m_pEdit; }
    QPushButton* GetDeleteButton() const { return m_pDelete; }
    QPushButton* GetSaveButton() const { return m_pSave; }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void BuildControls();
    // The script time between the minutes and seconds arrows, each named.
    void BuildTimeRow();
    void ConnectControls();
    void OnArrowsStepped();
    void OnSelectionChanged();
    int GetSelectedSerial() const;

    platform::Trackbar* m_pTrackbar;
    QSpinBox* m_pMinutes;
    QLineEdit* m_pTime;
    QSpinBox* m_pSeconds;
    QPushButton* m_pRun;
    QPushButton* m_pExpand;
    QPushButton* m_pEdit;
    QPushButton* m_pDelete;
    QPushButton* m_pSave;
    QListWidget* m_pList;
    // Filling the controls from the script must not scrub it.
    bool m_bFilling = false;
};
