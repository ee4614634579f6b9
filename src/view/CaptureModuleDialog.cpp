// Dialog 232 "Video Capture Parameters": the capture settings, and the
// start of a recording.
#include "view/CaptureModule.h"

#include "app/controls/AcceleratedSpinBox.h"
#include "app/services/Timer.h"
#include "app/windows/ToolWindow.h"
#include "platform/fs/FolderFiles.h"
#include "platform/win/FileDialog.h"
#include "platform/win/KeyKeepingDialog.h"
#include "platform/win/ProgramTextValidator.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// ShowDialog stops the master timer, builds the window from the settings held in CCaptureModule,
// and has the window's destruction start the timer again. Build gives each control its numeric id
// as object name, and the handlers find the controls by those ids. Start reads them back into the
// settings, closes the window and begins the recording. The browse buttons and the events box
// write their settings at once, so Cancel does not undo those changes.
constexpr int kDialogId = 232;
// Limits the file dialog's buffers; a name typed into the edit control is not cut to it.
constexpr int kMaxPath = 260;

// The ids serve as object names, so each must be unique within the dialog.
enum Control {
    kOutputFile = 1123,
    kBrowseOutput = 1523,
    kWidth = 1124,
    kHeight = 1126,
    kWindow = 1127,
    kDesktop = 1128,
    kLimit = 1129,
    kSeconds = 1130,
    kAntialias = 1132,
    kPointer = 990,
    kEvents = 989,
    kEventQueue = 987,
    kBrowseEvents = 988,
    kStart = 1133,
    kCancel = 1134,
};

// The dialog stops the simulation while it is open; this runs it again,
// once, however the dialog ends.
bool s_bTimerStopped = false;

// Both Start and the window's destruction call this. The flag lets the first call through and
// makes the second do nothing, so one stop is matched by one start.
void RestartTimerOnce()
{
    if (!s_bTimerStopped)
        return;
    s_bTimerStopped = false;
    CTimer::StartMaster();
}

// Null if there is no dialog, no widget with that id, or one of another type. Callers here use the
// result unchecked, so the ids they ask for must have been made in Build with a matching type.
template <typename T>
T* Find(QWidget* dialog, int id)
{
    return dialog ? dialog->findChild<T*>(QString::number(id)) : nullptr;
}

// Returns the widget with its own type, so that Build can create, name and keep it in one
// expression.
template <typename T>
T* Make(int id, T* widget)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

QSpinBox* MakeSpin(QWidget* dialog, int id, int low, int high, int value)
{
    // Held, the arrows step by 1, then by 10 after a second, by 100 after two.
    auto* spin = Make(id, new CAcceleratedSpinBox({1, 10, 100}, dialog));
    // The range comes first: a new spin box ends at 99, and a value of 640 set before it would be
    // cut to that.
    spin->setRange(low, high);
    spin->setValue(value);
    return spin;
}

// Folder and file title of a path, in the buffer a file dialog starts from.
void ProposeFrom(const std::string& path, char* buffer)
{
    std::strncpy(buffer, path.c_str(), kMaxPath);
    // strncpy leaves out the terminator when the path fills all 260 characters, so the buffer must
    // hold kMaxPath + 1.
    buffer[kMaxPath] = '\0';
}

// Merely a starting name for the file dialog; default.evt need not exist.
std::string FirstEventQueueHere()
{
    const std::vector<std::string> queues = platform::fs::ListFolderFiles(".", ".evt");
    return queues.empty() ? "default.evt" : queues.front();
}

// A file dialog starting from proposed; the choice goes into the edit
// control and the setting. False when cancelled.
bool ChooseFile(QWidget* dialog, int editId, const std::string& proposed, const char* filter, const char* title,
                DWORD flags, const char* extension, std::string* pSetting)
{
    // Carries the proposed name into the file dialog and the chosen one out.
    char file[kMaxPath + 1];
    char fileTitle[kMaxPath + 1] = "";
    ProposeFrom(proposed, file);
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = filter;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrFileTitle = fileTitle;
    ofn.nMaxFileTitle = sizeof fileTitle;
    ofn.lpstrTitle = title;
    ofn.Flags = flags | OFN_HIDEREADONLY;
    ofn.lpstrDefExt = extension;
    // The overwrite prompt makes sense only when saving, so that flag also decides which of the
    // two dialogs opens.
    const bool saving = flags & OFN_OVERWRITEPROMPT;
    if (!(saving ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn)))
        return false;
    *pSetting = file;
    Find<QLineEdit>(dialog, editId)->setText(platform::ShownText(file));
    return true;
}

void BrowseOutputFile(QWidget* dialog)
{
    // Starts from the text now in the edit control, so a name typed but not yet stored is
    // proposed. The filter list must end with two zero characters: the written one and the
    // literal's own.
    ChooseFile(dialog, kOutputFile, platform::ProgramText(Find<QLineEdit>(dialog, kOutputFile)->text()),
               "Video (*.avi)\0*.avi\0", "Video output file", OFN_OVERWRITEPROMPT, "avi",
               &CCaptureModule::m_strFileName);
}

void BrowseEventQueue(QWidget* dialog)
{
    const std::string current = CCaptureModule::m_strEventQueue;
    ChooseFile(dialog, kEventQueue, current.empty() ? FirstEventQueueHere() : current,
               "Event queue (*.evt)\0*.evt\0", "Event queue", OFN_FILEMUSTEXIST, "evt",
               &CCaptureModule::m_strEventQueue);
}

// Everything is read from the controls before the dialog closes, since closing may destroy them.
// The values go into the static settings, from which StartCapture takes its target and length.
void Start(QWidget* dialog)
{
    // The events bit is kept because its check box updates it directly; the others are built
    // afresh. Flags of 0x15, with the desktop, antialiasing and no limit chosen, become 0x10 + 0x4
    // + 0x2 = 0x16.
    DWORD flags = CCaptureModule::m_dwFlags & CCaptureModule::kFlagEvents;
    if (Find<QRadioButton>(dialog, kWindow)->isChecked())
        flags |= CCaptureModule::kFlagWindow;
    if (Find<QCheckBox>(dialog, kAntialias)->isChecked())
        flags |= CCaptureModule::kFlagAntialias;
    // The box states the opposite of the bit: checked means a limit, so the bit stays clear.
    // StartCapture then allows 30 frames per second of clip, 900 for 30 seconds.
    if (!Find<QCheckBox>(dialog, kLimit)->isChecked())
        flags |= CCaptureModule::kFlagNoLimit;
    if (Find<QCheckBox>(dialog, kPointer)->isChecked())
        flags |= CCaptureModule::kFlagPointer;
    CCaptureModule::m_dwFlags = flags;
    CCaptureModule::m_nWidth = Find<QSpinBox>(dialog, kWidth)->value();
    CCaptureModule::m_nHeight = Find<QSpinBox>(dialog, kHeight)->value();
    // Stored even when the limit is off, so the length is there when the limit is next switched
    // on.
    CCaptureModule::m_nLengthSeconds = Find<QSpinBox>(dialog, kSeconds)->value();
    // Whole: a name cut to a fixed length would name another file.
    CCaptureModule::m_strFileName = platform::ProgramText(Find<QLineEdit>(dialog, kOutputFile)->text());
    CCaptureModule::m_strEventQueue = platform::ProgramText(Find<QLineEdit>(dialog, kEventQueue)->text());
    dialog->close();
    // Before the fixed step: a timer on a fixed step ignores a restart.
    RestartTimerOnce();
    CCaptureModule::StartCapture();
}

// Creates the controls, fills them from the current settings and connects them. They are children
// of the dialog and are deleted with it.
void Build(QWidget* dialog)
{
    const DWORD flags = CCaptureModule::m_dwFlags;
    auto* grid = new QGridLayout(dialog);
    grid->addWidget(new QLabel("Output file:", dialog), 0, 0);
    auto* file = Make(kOutputFile, new QLineEdit(platform::ShownText(CCaptureModule::m_strFileName), dialog));
    platform::ProgramTextValidator::Guard(file);
    grid->addWidget(file, 0, 1, 1, 3);
    auto* browse = Make(kBrowseOutput, new QPushButton("...", dialog));
    grid->addWidget(browse, 0, 4);
    grid->addWidget(new QLabel("Dimensions:", dialog), 1, 0);
    auto* width =
        MakeSpin(dialog, kWidth, CCaptureModule::kMinWidth, CCaptureModule::kMaxWidth, CCaptureModule::m_nWidth);
    auto* height =
        MakeSpin(dialog, kHeight, CCaptureModule::kMinHeight, CCaptureModule::kMaxHeight, CCaptureModule::m_nHeight);
    // The captions either side ("Dimensions:", "by") name neither alone.
    width->setAccessibleName("Dimensions (width)");
    height->setAccessibleName("Dimensions (height)");
    grid->addWidget(width, 1, 1);
    grid->addWidget(new QLabel("by", dialog), 1, 2);
    grid->addWidget(height, 1, 3);
    auto* window = Make(kWindow, new QRadioButton("Capture 3D window", dialog));
    auto* desktop = Make(kDesktop, new QRadioButton("Capture desktop", dialog));
    // The two buttons share a parent, so Qt lets just one be checked; Start therefore needs to ask
    // only the window button.
    window->setChecked(flags & CCaptureModule::kFlagWindow);
    desktop->setChecked(!(flags & CCaptureModule::kFlagWindow));
    grid->addWidget(window, 2, 0, 1, 2);
    grid->addWidget(desktop, 2, 2, 1, 2);
    auto* limit = Make(kLimit, new QCheckBox("Maximum clip length of", dialog));
    auto* seconds = MakeSpin(dialog, kSeconds, CCaptureModule::kMinLengthSeconds,
                             CCaptureModule::kMaxLengthSeconds, CCaptureModule::m_nLengthSeconds);
    limit->setChecked(!(flags & CCaptureModule::kFlagNoLimit));
    // Set by hand here, because the clicked signal connected below comes from the user's clicks
    // and not from setChecked.
    seconds->setEnabled(limit->isChecked());
    grid->addWidget(limit, 3, 0, 1, 2);
    grid->addWidget(seconds, 3, 2);
    grid->addWidget(new QLabel("seconds.", dialog), 3, 3);
    auto* antialias = Make(kAntialias, new QCheckBox("Antialias", dialog));
    antialias->setChecked(flags & CCaptureModule::kFlagAntialias);
    grid->addWidget(antialias, 4, 0, 1, 2);
    auto* pointer = Make(kPointer, new QCheckBox("Show mouse pointer", dialog));
    pointer->setChecked(flags & CCaptureModule::kFlagPointer);
    grid->addWidget(pointer, 4, 2, 1, 2);
    auto* events = Make(kEvents, new QCheckBox("Events:", dialog));
    auto* eventQueue = Make(kEventQueue, new QLineEdit(platform::ShownText(CCaptureModule::m_strEventQueue), dialog));
    platform::ProgramTextValidator::Guard(eventQueue);
    auto* browseEvents = Make(kBrowseEvents, new QPushButton("...", dialog));
    events->setChecked(flags & CCaptureModule::kFlagEvents);
    browseEvents->setEnabled(events->isChecked());
    grid->addWidget(events, 5, 0);
    grid->addWidget(eventQueue, 5, 1, 1, 3);
    grid->addWidget(browseEvents, 5, 4);
    auto* start = Make(kStart, new QPushButton("Start capture", dialog));
    auto* cancel = Make(kCancel, new QPushButton("Cancel", dialog));
    grid->addWidget(start, 6, 2);
    grid->addWidget(cancel, 6, 3, 1, 2);
    // Holds the window at the size its layout asks for, so the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    QObject::connect(browse, &QPushButton::clicked, dialog, [dialog] { BrowseOutputFile(dialog); });
    QObject::connect(browseEvents, &QPushButton::clicked, dialog, [dialog] { BrowseEventQueue(dialog); });
    // The signal carries the box's new state, which enables or disables the seconds directly.
    QObject::connect(limit, &QCheckBox::clicked, seconds, &QWidget::setEnabled);
    // The bit changes with the click, without waiting for Start, which carries it over as it finds
    // it.
    QObject::connect(events, &QCheckBox::clicked, dialog, [browseEvents](bool on) {
        if (on)
            CCaptureModule::m_dwFlags |= CCaptureModule::kFlagEvents;
        else
            CCaptureModule::m_dwFlags &= ~CCaptureModule::kFlagEvents;
        browseEvents->setEnabled(on);
    });
    QObject::connect(start, &QPushButton::clicked, dialog, [dialog] { Start(dialog); });
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QWidget::close);
}

} // namespace

void CCaptureModule::ShowDialog(HWND hParent)
{
    // Checked before the timer is touched, so a second request cannot stop it again.
    if (s_pDialog)
        return;
    CTimer::StopMaster();
    s_bTimerStopped = true;
    auto* window = new CToolWindow(platform::WidgetFromHandle(hParent));
    s_pDialog = window;
    platform::KeepEveryKey(window);
    window->setObjectName(QString::number(kDialogId));
    window->setWindowTitle("Video Capture Parameters");
    Build(window);
    // However it closes (either button or the frame's own), the simulation
    // runs on; a closed dialog must never leave it paused.
    QObject::connect(window, &QObject::destroyed, [] {
        // Cleared on destruction rather than on closing, so a new dialog can open only once the
        // old one is gone.
        s_pDialog = nullptr;
        // After Start this does nothing, as the timer already runs; after Cancel or the frame's
        // close button it is what resumes the simulation.
        RestartTimerOnce();
    });
    window->ShowInParentCorner();
}

// Does what the frame's close button does: nothing is taken from the controls, and the destruction
// handler resumes the simulation. SaveSettings calls this before it writes the settings.
void CCaptureModule::CloseDialog()
{
    if (s_pDialog)
        s_pDialog->close();
}
