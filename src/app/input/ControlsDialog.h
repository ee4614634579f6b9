// The "Configure controls" dialog: one row per input action with a capture
// button, the key and joystick texts and, for actions with a partner, an
// invert box; the envelope and force-feedback sliders; "Defaults", OK and
// Cancel. A capture button arms its row; every 100 ms the armed row takes
// the first named key held now or the joystick input that moved. The dialog
// edits the settings in force directly and restores a backup on Cancel
// (or when closed by its caption).
//
// While it is open the joystick belongs to the dialog: the devices move to
// it on the first tick and back to the owner when it goes. However it
// closes, it tells its owner with WM_APP_CONTROLS_CLOSED, which releases
// the pause and the accelerators that opening it took.
#pragma once

#include "app/input/InputActions.h"
#include "platform/input/JoystickState.h"

#include <string>

class CControlSettings;
class QAbstractButton;
class QCheckBox;
class QLabel;
class QSlider;
class QTimer;
class QWidget;

// One row of the page: the action and the ids of its controls.
struct CONTROLROW {
    int nAction;
    int nCaptureId;
    int nKeyTextId;
    int nJoyTextId;
    int nInvertId; // 0: no invert box
    int nPartner;  // row; -1: none
};

class CControlsDialog {
public:
    static constexpr int kRowCount = kInputActionCount;
    static constexpr int kCaptureMilliseconds = 100;
    // An axis must move this far (of -1000..1000) to be captured.
    static constexpr LONG kAxisCaptureTravel = 333;
    static const CONTROLROW s_Rows[kRowCount];

    // Does nothing while the dialog is open.
    static void Open(HWND hOwner);
    // As Cancel.
    static void Close();
    static HWND GetDialog();
    // The open dialog, or null.
    static CControlsDialog* GetOpen() { return s_pOpen; }

    // The page's controls by their ids (capture buttons, texts, invert
    // boxes, sliders 1031, 1032, 1370, labels 1277, 1278, "Force feedback"
    // 1369); null for another id.
    QWidget* GetControl(int nId) const;
    // The dialog's own: 1 OK, 2 Cancel, 1357 Defaults, 1358 the text line.
    // The page reuses some of these numbers, hence two look-ups.
    QWidget* GetDialogControl(int nId) const;
    // One capture step, as the timer does it.
    void OnTimer();
    int GetArmedId() const { return m_nArmedId; }

private:
    class Window;
    CControlsDialog(QWidget* pDialog, HWND hOwner);
    ~CControlsDialog();
    void BuildPage(QWidget* pPage);
    void AddRow(class QGridLayout* pGrid, int nGridRow, int nRow);
    void Fill();
    void ShowKeyBinding(int nRow);
    void ShowJoystickBinding(int nRow);
    void RefreshEnvelopeLabels();
    void OnInvert(int nRow);
    void OnForceFeedback();
    void OnSlider(int nId, int nPosition);
    void OnDefaults();
    void CaptureKeys(int nRow);
    void CaptureJoystick(int nRow);
    void BindJoystick(int nRow, LONG nCode);
    int FindArmedRow() const;
    CControlSettings* Settings() const;

    QWidget* m_pDialog;
    QWidget* m_pPage = nullptr;
    HWND m_hOwner;
    QTimer* m_pTimer = nullptr;
    int m_nArmedId = -1;
    bool m_bReacquire = true;
    bool m_bAccepted = false;
    // Set while Fill moves the sliders: that is no edit.
    bool m_bFilling = false;
    DIJOYSTATE m_PrevJoyState{};

    static CControlsDialog* s_pOpen;
};
