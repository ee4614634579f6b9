/*
 * Button presses arrive as WM_COMMAND at PlayControlsProc, which passes the identifier to
 * OnCommand; that calls CMessageArchive and, once an open succeeds, its SetPlayState. SetPlayState
 * stores the state and comes back through ShowPlayState, which applies one row of kStates to the
 * controls, so the table decides what can be pressed next. The slider goes straight to OnScroll,
 * and a timer refreshes the time text. The controls sit in static pointers that Build fills and
 * the widget's destructor clears through Forget, so functions that may run without a dialog test
 * them for null first.
 */
#include "app/archive/PlayControls.h"

#include "app/archive/MessageArchive.h"
#include "app/controls/RolloverButton.h"
#include "app/services/RegistrySettings.h"
#include "app/services/Timer.h"
#include "app/windows/ClearOfReadouts.h"
#include "app/windows/UserMovePause.h"
#include "platform/fs/FolderFiles.h"
#include "platform/fs/Path.h"
#include "platform/win/DialogProc.h"
#include "platform/win/FileDialog.h"
#include "platform/win/FramePlace.h"
#include "platform/win/ProgramTextValidator.h"
#include "platform/win/ShownText.h"
#include "platform/win/Trackbar.h"
#include "platform/win/Window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <vector>

namespace {

// The text shows whole seconds, so at two refreshes a second it lags by about half a second at
// most.
constexpr int kTimeTextMilliseconds = 500;
// One frame at thirty frames a second.
constexpr float kStepSeconds = 1.0f / 30;
constexpr int kButtonWidth = 32;
constexpr int kButtonHeight = 24;
// Room for any path of this system, not only the program's 260 characters.
constexpr DWORD kPathBuffer = 4096;

// The command a button sends, then its six image identifiers in the order the CRolloverButton
// constructor takes them.
struct ButtonResources {
    int control;
    int normal, hover, on, hoverOn, pressed, disabled;
};

// In the order of CPlayControls::Button; pause lies over play's control.
constexpr ButtonResources kButtons[CPlayControls::kButtonCount] = {
    {CPlayControls::kRecord, 585, 587, 582, 583, 584, 581},
    {CPlayControls::kPlayPause, 3004, 3005, 3001, 3002, 3003, 3000},
    {CPlayControls::kPlayPause, 3010, 3011, 3007, 3008, 3009, 3006},
    {CPlayControls::kStop, 3016, 3017, 3013, 3014, 3015, 3012},
    {CPlayControls::kSixth, 3022, 3023, 3019, 3020, 3021, 3018},
    {CPlayControls::kStepForward, 3028, 3029, 3025, 3026, 3027, 3024},
    {CPlayControls::kStepBack, 3034, 3035, 3031, 3032, 3033, 3030},
    {CPlayControls::kFastForward, 3040, 3041, 3037, 3038, 3039, 3036},
    {CPlayControls::kRewind, 3046, 3047, 3043, 3044, 3045, 3042},
};

// Left to right in the dialog.
constexpr CPlayControls::Button kRowOrder[] = {
    CPlayControls::kRecordButton,      CPlayControls::kRewindButton,
    CPlayControls::kStepBackButton,    CPlayControls::kPlayButton,
    CPlayControls::kStepForwardButton, CPlayControls::kFastForwardButton,
    CPlayControls::kStopButton,        CPlayControls::kSixthButton};

// In the order SetState takes them.
struct ButtonState {
    int on, enabled, shown;
};

constexpr ButtonState E = {0, 1, 1}; // enabled
constexpr ButtonState D = {0, 0, 1}; // disabled
// Play and pause share one place, so each row of kStates hides exactly one of the two.
constexpr ButtonState H = {0, 1, 0}; // hidden
constexpr ButtonState O = {1, 1, 1}; // on

// Rows are indexed by the kState constants, so their order must follow those values. State 3,
// paused, reads D, H, O, E, D, E, E, E, E: record disabled, play hidden, pause lit, and the only
// row where the two step buttons are enabled.
struct StateRow {
    // Record, play, pause, stop, sixth, step forward, step back, fast
    // forward, rewind.
    ButtonState buttons[CPlayControls::kButtonCount];
    // Covers the name field and the browse button. True only when closed, because the name is read
    // when an archive is opened.
    bool fileEnabled;
    // True in the four playback states; a recording has no position to scrub to.
    bool sliderEnabled;
};

// By play state: closed, playing, recording, paused, fast forward, rewind.
constexpr StateRow kStates[] = {
    {{E, E, H, O, D, D, D, E, D}, true, false},
    {{D, H, E, E, D, D, D, E, E}, false, true},
    {{O, D, H, E, D, D, D, D, D}, false, false},
    {{D, H, O, E, D, E, E, E, E}, false, true},
    {{D, H, E, E, D, D, D, O, E}, false, true},
    {{D, H, E, E, D, D, D, E, O}, false, true},
};

LRESULT PlayControlsProc(HWND, UINT uMsg, WPARAM wParam, LPARAM)
{
    if (uMsg == WM_COMMAND)
        CPlayControls::OnCommand(LOWORD(wParam));
    else if (uMsg == WM_CLOSE)
        CPlayControls::Close();
    return 0;
}

} // namespace

// The dialog's window: its timer, its close box and the user's moves.
class PlayControlsWidget : public QWidget {
public:
    explicit PlayControlsWidget(QWidget* pParent) : QWidget(pParent, Qt::Dialog), m_movePause(this)
    {
        // Closing therefore also deletes the widget, and it is the destructor that clears the
        // static pointers.
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle("Play controls");
        m_timeText.setInterval(kTimeTextMilliseconds);
        QObject::connect(&m_timeText, &QTimer::timeout, this, &CPlayControls::ShowTime);
        platform::SetDialogProc(Handle(), &PlayControlsProc);
    }
    // The procedure is detached first, so no message reaches a half-destroyed dialog. Forget comes
    // before SetPlayState: with s_pDialog null, ShowPlayState returns at once and only the
    // archive's stored state changes.
    ~PlayControlsWidget() override
    {
        platform::SetDialogProc(Handle(), nullptr);
        CPlayControls::Forget();
        CMessageArchive::SetPlayState(CMessageArchive::kStateClosed);
    }

    HWND Handle() { return platform::HandleFromWidget(this); }
    void RunTimeText(bool bRun)
    {
        if (bRun)
            m_timeText.start();
        else
            m_timeText.stop();
    }
    // A move of ours, which is no user's drag: nor is the window manager's
    // framing after it, which leaves the frame where it was put.
    void PlaceAt(QPoint frameTopLeft)
    {
        // Stored before the move, so that the moveEvent it causes finds the frame at the requested
        // place and is not taken for a drag.
        m_requested = frameTopLeft;
        platform::PlaceFrameTopLeft(this, frameTopLeft);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // Both ways of closing, the close box and CPlayControls::Close, pass here, so the archive
        // is closed before the window goes.
        CMessageArchive::Close();
        QWidget::closeEvent(event);
    }
    void moveEvent(QMoveEvent* event) override
    {
        QWidget::moveEvent(event);
        // Not a user's move: the frame stands where PlaceAt put it, the window is not shown yet,
        // or the position did not change.
        if (platform::FrameTopLeft(this) == m_requested || !isVisible() || event->oldPos() == event->pos())
            return;
        // Forgets the requested place after the first real move. Otherwise a dialog placed at
        // (800, 600), dragged off and then back to (800, 600), would have that last move ignored.
        m_requested = QPoint(-100000, -100000);
        // The simulation waits while the user moves the dialog.
        m_movePause.OnUserMove();
    }

private:
    QTimer m_timeText;
    CUserMovePause m_movePause;
    QPoint m_requested{-100000, -100000};
};

// Build sets these six together and Forget clears them together, so once Build has returned a
// non-null s_pDialog means the others can be used too.
QWidget* CPlayControls::s_pDialog = nullptr;
CRolloverButton* CPlayControls::s_pButtons[kButtonCount] = {};
platform::Trackbar* CPlayControls::s_pSlider = nullptr;
QLabel* CPlayControls::s_pTime = nullptr;
QLineEdit* CPlayControls::s_pFile = nullptr;
QPushButton* CPlayControls::s_pBrowse = nullptr;

HWND CPlayControls::Open(HWND hMainWindow)
{
    if (s_pDialog)
        return GetDialog();
    QWidget* mainWindow = platform::WidgetFromHandle(hMainWindow);
    Build(mainWindow);
    // Must follow Build, since ShowPlayState writes to every button, the file field and the
    // slider.
    CMessageArchive::SetPlayState(CMessageArchive::kStateClosed);
    // Placed before it shows: a window manager places a window shown
    // without a place of its own where it likes (over its owner's centre),
    // and a move just after the showing may reach it too late.
    s_pDialog->adjustSize();
    // Works from the frame's size, so adjustSize has to come first.
    Place(mainWindow);
    s_pDialog->show();
    return GetDialog();
}

void CPlayControls::Build(QWidget* pParent)
{
    s_pDialog = new PlayControlsWidget(pParent);
    auto* layout = new QVBoxLayout(s_pDialog);
    auto* fileRow = new QHBoxLayout;
    s_pFile = new QLineEdit(platform::ShownText(DefaultFileName()), s_pDialog);
    platform::ProgramTextValidator::Guard(s_pFile);
    s_pBrowse = new QPushButton("...", s_pDialog);
    s_pBrowse->setFixedWidth(kButtonWidth);
    fileRow->addWidget(new QLabel("File:", s_pDialog));
    fileRow->addWidget(s_pFile);
    fileRow->addWidget(s_pBrowse);
    layout->addLayout(fileRow);

    auto* positionRow = new QHBoxLayout;
    // Line size 0; the page size the platform's own, a fifth of the range.
    s_pSlider = new platform::Trackbar(Qt::Horizontal, s_pDialog);
    // The slider uses the archive's own scale, so its values pass to and from the archive
    // unconverted. In an archive 200 seconds long, position 250 is 250 / 1000 * 200 = 50 seconds
    // after the start.
    s_pSlider->setRange(0, CMessageArchive::kPositionSteps);
    s_pSlider->SetLineSize(0);
    s_pSlider->setValue(0);
    s_pTime = new QLabel(s_pDialog);
    // Keeps the slider's width steady as the text grows, for example from "9:59" to "10:00".
    s_pTime->setMinimumWidth(s_pTime->fontMetrics().horizontalAdvance("000:00"));
    s_pTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    positionRow->addWidget(new QLabel("Position:", s_pDialog));
    positionRow->addWidget(s_pSlider);
    positionRow->addWidget(s_pTime);
    layout->addLayout(positionRow);
    layout->addLayout(BuildTransport());

    // An ordinary Qt button sends no WM_COMMAND, so its click calls OnCommand directly.
    QObject::connect(s_pBrowse, &QPushButton::clicked, s_pDialog, [] { OnCommand(kBrowse); });
    // Registered after the range and value are set, so that setting up cannot reach OnScroll and
    // move the playback time.
    s_pSlider->SetNotify(&OnScroll, kTrackbarPageAndThumb);
}

// The buttons' placeholders are the dialog's own children, so that the
// buttons over them send their commands to the dialog.
QHBoxLayout* CPlayControls::BuildTransport()
{
    auto* row = new QHBoxLayout;
    QWidget* placeholders[kButtonCount] = {};
    for (Button button : kRowOrder) {
        placeholders[button] = new QWidget(s_pDialog);
        placeholders[button]->setFixedSize(kButtonWidth, kButtonHeight);
        row->addWidget(placeholders[button]);
    }
    row->addStretch();
    // kRowOrder leaves pause out, so its entry is still null here; the loop below needs a
    // placeholder for each of the nine buttons.
    placeholders[kPauseButton] = placeholders[kPlayButton];
    for (int i = 0; i < kButtonCount; ++i) {
        const ButtonResources& ids = kButtons[i];
        s_pButtons[i] = new CRolloverButton(platform::HandleFromWidget(placeholders[i]), ids.control,
                                            ids.normal, ids.hover, ids.on, ids.hoverOn,
                                            ids.pressed, ids.disabled);
    }
    return row;
}

// Prefers the name kept in the registry, then the first ".evt" file of the current folder, then
// "default.evt", the last two completed with the working folder.
std::string CPlayControls::DefaultFileName()
{
    char name[MAX_PATH] = "";
    if (ReadRegistryFileName("Message archive", "File", "", name, sizeof name) > 0)
        return name;
    // The first by name, whatever order the folder lists them in.
    const std::vector<std::string> archives = platform::fs::ListFolderFiles(".", ".evt");
    return platform::fs::ProgramWorkingFolder() + "/" + (archives.empty() ? "default.evt" : archives.front());
}

void CPlayControls::Place(QWidget* pMainWindow)
{
    if (!pMainWindow)
        return;
    // The cast holds because Build is the only place that sets s_pDialog, and it creates a
    // PlayControlsWidget.
    static_cast<PlayControlsWidget*>(s_pDialog)
        ->PlaceAt(readouts::InCornerClearOfMainView(platform::FrameRect(pMainWindow), platform::FrameSize(s_pDialog)));
}

void CPlayControls::Close()
{
    if (s_pDialog)
        s_pDialog->close();
}

HWND CPlayControls::GetDialog() { return s_pDialog ? platform::HandleFromWidget(s_pDialog) : nullptr; }

// Only drops the pointers and deletes nothing; it is called while the widget is already being
// destroyed.
void CPlayControls::Forget()
{
    s_pDialog = nullptr;
    std::fill(std::begin(s_pButtons), std::end(s_pButtons), nullptr);
    s_pSlider = nullptr;
    s_pTime = nullptr;
    s_pFile = nullptr;
    s_pBrowse = nullptr;
}

void CPlayControls::ShowPlayState(int nState)
{
    // SetPlayState is also called with no dialog open, and a state outside the table would index
    // past its end.
    if (!s_pDialog || nState < 0 || nState >= static_cast<int>(std::size(kStates)))
        return;
    static_cast<PlayControlsWidget*>(s_pDialog)->RunTimeText(nState != CMessageArchive::kStateClosed);
    // Shows the new state's time at once instead of up to half a second later. The archive has
    // stored the state by now, and GetTimeText depends on it.
    ShowTime();
    const StateRow& row = kStates[nState];
    for (int i = 0; i < kButtonCount; ++i)
        s_pButtons[i]->SetState(row.buttons[i].on, row.buttons[i].enabled, row.buttons[i].shown);
    s_pFile->setEnabled(row.fileEnabled);
    s_pBrowse->setEnabled(row.fileEnabled);
    s_pSlider->setEnabled(row.sliderEnabled);
    if (nState == CMessageArchive::kStateClosed)
        s_pSlider->setValue(0);
}

void CPlayControls::ShowPosition()
{
    // Not under the user's hand: the thumb would jump away from the mouse.
    if (s_pSlider && !s_pSlider->isSliderDown())
        s_pSlider->setValue(CMessageArchive::GetPosition());
}

void CPlayControls::ShowTime()
{
    if (s_pTime)
        s_pTime->setText(platform::ShownText(CMessageArchive::GetTimeText()));
}

std::string CPlayControls::GetFileName() { return s_pFile ? platform::ProgramText(s_pFile->text()) : ""; }

// Paging and the thumb move the playback time; the arrow keys and the ends
// do not, and leave the thumb at it.
void CPlayControls::OnScroll(int nCode, int nPosition)
{
    // The Windows codes run line up 0, line down 1, page up 2, page down 3, thumb position 4,
    // thumb track 5, then top and bottom, so this range keeps paging and the thumb.
    if (nCode < TB_PAGEUP || nCode > TB_THUMBTRACK)
        return;
    CMessageArchive::SetPosition(nPosition);
    ShowTime();
}

void CPlayControls::OnCommand(int nId)
{
    const int state = CMessageArchive::GetPlayState();
    switch (nId) {
    case kPlayPause: OnPlayPause(); break;
    case kStop:
        CMessageArchive::Close();
        CMessageArchive::SetPlayState(CMessageArchive::kStateClosed);
        break;
    case kFastForward:
    case kRewind: {
        const int wanted = nId == kFastForward ? CMessageArchive::kStateFastForward
                                               : CMessageArchive::kStateRewind;
        // A second press of the lit button returns to normal playing. In another playback state
        // OpenFromDialog returns 1 at once, so going from rewind to fast forward does not reopen
        // the file; if opening fails, the state stays as it was.
        if (state == wanted)
            CMessageArchive::SetPlayState(CMessageArchive::kStatePlaying);
        else if (CMessageArchive::OpenFromDialog(CMessageArchive::kModePlayback))
            CMessageArchive::SetPlayState(wanted);
        break;
    }
    case kRecord:
        if (state == CMessageArchive::kStateClosed
            && CMessageArchive::OpenFromDialog(CMessageArchive::kModeRecording))
            CMessageArchive::SetPlayState(CMessageArchive::kStateRecording);
        break;
    case kStepForward:
    case kStepBack:
        // Moves the time only, leaving the play state alone; thirty steps make one second.
        CMessageArchive::SetPlaybackTime(CMessageArchive::GetPlaybackTime()
                                         + (nId == kStepForward ? kStepSeconds : -kStepSeconds));
        break;
    case kBrowse: Browse(); break;
    default: break;
    }
}

void CPlayControls::OnPlayPause()
{
    // Play and pause send the same identifier, so which of them is hidden tells which was pressed.
    // ShowPlayState must therefore have set the buttons before a press is handled.
    QWidget* play = platform::WidgetFromHandle(s_pButtons[kPlayButton]->GetHwnd());
    if (!play->isHidden()) {
        if (CMessageArchive::OpenFromDialog(CMessageArchive::kModePlayback))
            CMessageArchive::SetPlayState(CMessageArchive::kStatePlaying);
        return;
    }
    // Pause pressed during fast forward or rewind gives paused, and the next press gives normal
    // playing, not the earlier speed.
    CMessageArchive::SetPlayState(CMessageArchive::GetPlayState() == CMessageArchive::kStatePaused
                                      ? CMessageArchive::kStatePlaying
                                      : CMessageArchive::kStatePaused);
}

// The simulation waits while the user looks for a file.
void CPlayControls::Browse()
{
    CTimer::StopMaster();
    const std::string current = GetFileName();
    std::vector<char> file(kPathBuffer, '\0');
    std::vector<char> title(kPathBuffer, '\0');
    // Copies one byte less than the buffer holds, so the zero that ends the text survives even a
    // name too long to fit.
    current.copy(file.data(), file.size() - 1);
    const std::size_t slash = current.find_last_of("\\/");
    // The part after the last slash of either kind: "C:/runs/a.evt" gives "a.evt", and a name
    // without a slash is taken whole.
    current.substr(slash == std::string::npos ? 0 : slash + 1).copy(title.data(), title.size() - 1);
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = GetDialog();
    // The list must end with two zeros: the one written here and the literal's own.
    ofn.lpstrFilter = "Message archive (*.evt)\0*.evt\0";
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrFileTitle = title.data();
    ofn.nMaxFileTitle = static_cast<DWORD>(title.size());
    ofn.lpstrTitle = "Browse for archive";
    // Asks that browsing leave the current folder alone, since DefaultFileName lists "." and
    // relative names are completed from the working folder.
    ofn.Flags = OFN_NOCHANGEDIR;
    ofn.lpstrDefExt = "evt";
    // The dialog may have gone while the file dialog was up.
    if (GetOpenFileName(&ofn) && s_pFile)
        s_pFile->setText(platform::ShownText(file.data()));
    // Pairs with StopMaster on every path, a cancelled choice included; a return added in between
    // would leave the simulation stopped.
    CTimer::StartMaster();
}
