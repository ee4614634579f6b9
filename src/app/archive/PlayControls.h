// The message archive's modeless "Play controls" dialog: nine transport
// buttons (record, play and pause over one place, stop, a sixth without a
// command, step forward and back, fast forward, rewind), the position
// slider, the time and the archive's file name with a browse button.
//
// The dialog shows the archive's play state and turns its buttons into
// the archive's commands; the archive itself stays in CMessageArchive.
// Closing the dialog closes the archive; the dialog going with its main
// window leaves the archive to the program's clean-up. While the user
// moves the dialog the simulation, and with it recording and playback,
// waits. One dialog at a time, main thread only.
#pragma once

#include "platform/win/WinTypes.h"

#include <string>

namespace platform {
class Trackbar;
}

class CRolloverButton;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class CPlayControls {
public:
    // Control identifiers; a button's command is its control's identifier.
    static constexpr int kSlider = 1031;
    static constexpr int kTimeText = 1746;
    static constexpr int kFileField = 1747;
    static constexpr int kBrowse = 1748;
    static constexpr int kRecord = 1749;
    static constexpr int kPlayPause = 1523;
    static constexpr int kStop = 1561;
    static constexpr int kSixth = 1680;
    static constexpr int kStepForward = 1751;
    static constexpr int kStepBack = 1752;
    static constexpr int kFastForward = 1743;
    static constexpr int kRewind = 1753;

    enum Button {
        kRecordButton,
        kPlayButton,
        kPauseButton,
        kStopButton,
        kSixthButton,
        kStepForwardButton,
        kStepBackButton,
        kFastForwardButton,
        kRewindButton,
        kButtonCount
    };

    // The dialog, opened when it is not; its bottom-right corner on the
    // main window's, moved left of what the racing view draws there.
    static HWND Open(HWND hMainWindow);
    // As its close box: the archive closes, then the dialog.
    static void Close();
    static HWND GetDialog();

    // What the archive tells the dialog; nothing while it is closed.
    static void ShowPlayState(int nState);
    static void ShowPosition();
    static void ShowTime();
    // The file field's text; empty while the dialog is closed.
    static std::string GetFileName();

    // A button's or the browse button's command.
    static void OnCommand(int nId);

    // The controls, for whoever drives the dialog without a mouse.
    static CRolloverButton* GetButton(Button button) { return s_pButtons[button]; }
    static platform::Trackbar* GetSlider() { return s_pSlider; }
    static QLabel* GetTimeLabel() { return s_pTime; }
    static QLineEdit* GetFileField() { return s_pFile; }
    static QPushButton* GetBrowseButton() { return s_pBrowse; }

private:
    friend class PlayControlsWidget;
    static void Build(QWidget* pParent);
    static QHBoxLayout* BuildTransport();
    static std::string DefaultFileName();
    static void Place(QWidget* pMainWindow);
    static void OnScroll(int nCode, int nPosition);
    static void OnPlayPause();
    static void Browse();
    static void Forget();

    static QWidget* s_pDialog;
    static CRolloverButton* s_pButtons[kButtonCount];
    static platform::Trackbar* s_pSlider;
    static QLabel* s_pTime;
    static QLineEdit* s_pFile;
    static QPushButton* s_pBrowse;
};
