/*
 * Works the play controls dialog as a user would, through mouse events on its transport buttons,
 * text in the file field and slider moves, and compares what it shows with the state of
 * CMessageArchive behind it. Message boxes and file dialogs take their answers from queues filled
 * beforehand, and their histories are checked afterwards. Archive time advances through Frame,
 * while Qt timers fire when a test runs the event loop. Dialog, archive and histories are reached
 * through static calls, so the fixture clears them around each test.
 */
#include "app/archive/ArchiveProbe.h"
#include "app/archive/MessageArchive.h"
#include "app/archive/PlayControls.h"
#include "app/controls/RolloverButton.h"
#include "app/log/Log.h"
#include "app/services/RegistrySettings.h"
#include "app/services/Timer.h"
#include "platform/win/FileDialog.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Trackbar.h"
#include "platform/win/Window.h"
#include "support/DialogFit.h"
#include "support/FileBytes.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Button = CPlayControls::Button;

using testsupport::ReadFileBytes;

// Runs the event loop for a while, so that timers fire.
void Wait(int milliseconds)
{
    // One processEvents call returns as soon as nothing is pending, so it is repeated until the
    // time is up. Timers that come due meanwhile get their turn.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

class PlayControlsTest : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::StartEmptyLog();
        platform::MessageBoxService::ClearHistory();
        platform::FileDialogService::ClearHistory();
        m_main = std::make_unique<QWidget>();
        m_main->setGeometry(100, 100, 800, 600);
        m_main->show();
        // The dialog takes its place from the main window, so that window has to exist with its
        // geometry before this call.
        Open();
    }
    void TearDown() override
    {
        CPlayControls::Close();
        // A widget given up with deleteLater is destroyed when its DeferredDelete event is
        // handled. Sending those events here makes the dialog go before the main window and the
        // probe, not during a later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CMessageArchive::Close();
        m_main.reset();
        delete m_probe;
        ArchiveProbe::SetTime(0, 0);
    }

    void Open()
    {
        CMessageArchive::OpenPlayControls(platform::HandleFromWidget(m_main.get()));
        // Replaces the name the dialog chose for itself, so that the tests work on a file in their
        // own folder.
        CPlayControls::GetFileField()->setText(QString::fromStdString(m_path));
    }
    static QWidget* Dialog() { return platform::WidgetFromHandle(CMessageArchive::GetPlayControls()); }

    // A click on a transport button, as the mouse gives it.
    static void Press(Button button)
    {
        QWidget* window = platform::WidgetFromHandle(CPlayControls::GetButton(button)->GetHwnd());
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const QPointF at(5, 5);
            // Press and release share one point inside the button, but on release the left button
            // no longer counts as held. sendEvent returns after the handlers have run, so the
            // effect of the click can be checked at once.
            QMouseEvent event(type, at, window->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(window, &event);
        }
    }

    // The buttons in the order record, play, pause, stop, sixth, step
    // forward, step back, fast forward, rewind: 'o' on, 'e' enabled,
    // 'd' disabled, '-' hidden.
    static std::string Looks()
    {
        std::string looks;
        for (int i = 0; i < CPlayControls::kButtonCount; ++i) {
            CRolloverButton* button = CPlayControls::GetButton(static_cast<Button>(i));
            QWidget* window = platform::WidgetFromHandle(button->GetHwnd());
            // Hidden wins over disabled, and disabled over on, so a disabled button that is on
            // reads 'd'. The idle state gives "ee-oddded": record, play and fast forward enabled,
            // pause hidden, stop on, the rest disabled.
            looks += window->isHidden() ? '-' : !window->isEnabled() ? 'd' : button->IsOn() ? 'o' : 'e';
        }
        return looks;
    }

    static void Frame(float fTime, float fElapsed)
    {
        // The clock is set before the tick that uses it. Playback calls pass 0 as the time, since
        // playback advances by the elapsed time.
        ArchiveProbe::SetTime(fTime, fElapsed);
        CMessageArchive::Tick();
    }

    // Through the controls: the values 10, 20, 30 at 1, 2, 3 s, ended at 4 s.
    void RecordThreeValues()
    {
        ArchiveProbe::SetTime(1, 0);
        m_probe->value = 10;
        // This press writes the first record, so clock and value are set before it. The file does
        // not exist yet, so no question about overwriting comes up.
        Press(CPlayControls::kRecordButton);
        ASSERT_EQ(CMessageArchive::kModeRecording, CMessageArchive::GetMode());
        EXPECT_EQ("od-eddddd", Looks());
        for (float t : {2.0f, 3.0f}) {
            m_probe->value = t * 10;
            Frame(t, 1);
        }
        ArchiveProbe::SetTime(4, 1);
        Press(CPlayControls::kStopButton);
        EXPECT_EQ(CMessageArchive::kModeClosed, CMessageArchive::GetMode());
    }

    testsupport::TempFolder m_folder;
    // Built from m_folder and therefore declared after it: members are initialised in the order of
    // their declaration.
    std::string m_path = m_folder.File("run.evt");
    std::unique_ptr<QWidget> m_main;
    ArchiveProbe* m_probe = new ArchiveProbe;
};

// Whole, too: its title, every control at its size, each value beside its
// label.
TEST_F(PlayControlsTest, opensOnceAtTheMainWindowsBottomRightWithEveryBitmap)
{
    HWND dialog = CMessageArchive::GetPlayControls();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(dialog, CMessageArchive::OpenPlayControls(platform::HandleFromWidget(m_main.get())));
    EXPECT_EQ("Play controls", Dialog()->windowTitle());
    EXPECT_EQ(m_main->frameGeometry().bottomRight(), Dialog()->frameGeometry().bottomRight());
    EXPECT_EQ(std::vector<std::string>{}, testsupport::LogLines()) << "all 54 bitmaps load";
    EXPECT_EQ("ee-oddded", Looks());
    EXPECT_FALSE(CPlayControls::GetSlider()->isEnabled());
    EXPECT_EQ("0:00", CPlayControls::GetTimeLabel()->text().toStdString());
    EXPECT_THAT(testsupport::WholeWindowFaults(Dialog()), testing::IsEmpty());
}

TEST_F(PlayControlsTest, playbackThroughTheControlsDeliversForwardOncePausesStepsAndRewinds)
{
    RecordThreeValues();
    EXPECT_EQ("ee-oddded", Looks());
    Press(CPlayControls::kPlayButton);
    // Play and pause take turns: while playing, play is hidden and pause shown. Rewind is now
    // enabled, but the two step buttons stay disabled until playback is paused.
    EXPECT_EQ("d-eedddee", Looks());
    EXPECT_FALSE(CPlayControls::GetFileField()->isEnabled());
    Frame(0, 0.5f);
    Frame(0, 1.0f); // to 2.5 s
    EXPECT_EQ((std::vector<float>{10, 20}), m_probe->played);
    // The time is 1 + 0.5 + 1.0 = 2.5 s. That is (2.5 - 1) / 3, half of the span from 1 to 4 s, so
    // the slider stands at 500 of 1000.
    EXPECT_EQ(500, CPlayControls::GetSlider()->value());

    Press(CPlayControls::kPauseButton);
    EXPECT_EQ("d-oedeeee", Looks());
    EXPECT_EQ("0:01", CPlayControls::GetTimeLabel()->text().toStdString());
    Frame(0, 1.0f);
    EXPECT_EQ((std::vector<float>{10, 20}), m_probe->played) << "paused, nothing is delivered";
    // From 2.5 s these steps end just past the record at 3 s, and the two steps back fall below it
    // again. The frames in between carry 1 s of elapsed time, but paused playback moves by the
    // steps alone.
    for (int i = 0; i < 16; ++i) // a little over half a second
        Press(CPlayControls::kStepForwardButton);
    Frame(0, 1.0f);
    EXPECT_EQ((std::vector<float>{10, 20, 30}), m_probe->played);
    Press(CPlayControls::kStepBackButton);
    Press(CPlayControls::kStepBackButton);
    Frame(0, 1.0f);
    EXPECT_EQ((std::vector<float>{10, 20, 30, 20}), m_probe->played)
        << "stepping back over it brings back the one before";

    Press(CPlayControls::kRewindButton);
    EXPECT_EQ("d-eedddeo", Looks());
    for (int i = 0; i < 20 && CMessageArchive::GetMode() == CMessageArchive::kModePlayback; ++i)
        Frame(0, 0.25f);
    EXPECT_EQ((std::vector<float>{10, 20, 30, 20, 10}), m_probe->played);
    EXPECT_EQ(CMessageArchive::kModeClosed, CMessageArchive::GetMode())
        << "below the first record's time playback ends";
    EXPECT_EQ("ee-oddded", Looks());
    EXPECT_EQ(0, CPlayControls::GetSlider()->value());
}

TEST_F(PlayControlsTest, fastForwardTogglesWithPlayingAndStopsAtTheEnd)
{
    RecordThreeValues();
    Press(CPlayControls::kFastForwardButton);
    EXPECT_EQ("d-eedddoe", Looks());
    // The first press opened the file and started fast forward from the idle state. This one falls
    // back to normal playing, not to a stop, and the next speeds up again. No frame runs in
    // between, so the loop starts at 1 s.
    Press(CPlayControls::kFastForwardButton);
    EXPECT_EQ(CMessageArchive::kStatePlaying, CMessageArchive::GetPlayState());
    Press(CPlayControls::kFastForwardButton);
    EXPECT_EQ(CMessageArchive::kStateFastForward, CMessageArchive::GetPlayState());
    for (int i = 0; i < 100 && CMessageArchive::GetMode() == CMessageArchive::kModePlayback; ++i)
        Frame(0, 0.25f);
    EXPECT_EQ((std::vector<float>{10, 20, 30}), m_probe->played);
    EXPECT_EQ(4.0f, CMessageArchive::GetPlaybackTime()) << "six frames at twice their time";
    EXPECT_EQ(CMessageArchive::kModeClosed, CMessageArchive::GetMode());
    EXPECT_EQ("ee-oddded", Looks());
}

TEST_F(PlayControlsTest, scrubbingMovesThePlaybackTimeAndTheNextFrameDeliversWhatItPassed)
{
    RecordThreeValues();
    Press(CPlayControls::kPlayButton);
    Press(CPlayControls::kPauseButton);
    // The first record is due even when playback is paused at the start. One frame delivers it, so
    // that the later checks show what the scrubbing adds.
    Frame(0, 0.1f);
    EXPECT_EQ((std::vector<float>{10}), m_probe->played);
    QSlider* slider = CPlayControls::GetSlider();
    ASSERT_TRUE(slider->isEnabled());
    // Position 700 is 1 + 0.7 * 3 = 3.1 s; the label counts from the start, 2.1 s, and shows 0:02.
    // The time changes with the slider, while the records of 2 and 3 s wait for the next frame.
    slider->setSliderPosition(700); // dragging the thumb to 3.1 s
    EXPECT_FLOAT_EQ(3.1f, CMessageArchive::GetPlaybackTime());
    EXPECT_EQ("0:02", CPlayControls::GetTimeLabel()->text().toStdString());
    Frame(0, 0.1f);
    EXPECT_EQ((std::vector<float>{10, 20, 30}), m_probe->played);
    // A page step is 200, so the slider goes from 700 to 500. Passing the record of 3 s backwards
    // delivers the one of 2 s.
    slider->triggerAction(QAbstractSlider::SliderPageStepSub); // a fifth back, to 2.5 s
    EXPECT_FLOAT_EQ(2.5f, CMessageArchive::GetPlaybackTime());
    Frame(0, 0.1f);
    EXPECT_EQ((std::vector<float>{10, 20, 30, 20}), m_probe->played) << "what was in effect at 2.5 s";
    EXPECT_EQ(500, slider->value()) << "the frame puts the thumb where the time is";
}

TEST_F(PlayControlsTest, recordingOverAFileThatExistsAsksFirstAndNoLeavesItUntouched)
{
    struct Case {
        const char* what;
        std::string name; // in the file field
        int answer;
    };
    const Case cases[] = {
        {"No, a full name", m_path, IDNO},
        {"Yes, a name in the current folder", "run.evt", IDYES},
    };
    const std::filesystem::path previous = std::filesystem::current_path();
    // The bare name run.evt is resolved against the current folder, so the test moves there; the
    // box must show the full path in either case. The current folder belongs to the whole process,
    // hence the move back at the end.
    std::filesystem::current_path(m_folder.Path());
    for (const Case& c : cases) {
        { std::ofstream(m_path, std::ios::binary) << "precious data"; }
        platform::MessageBoxService::ClearHistory();
        platform::MessageBoxService::QueueAnswer(c.answer);
        CPlayControls::GetFileField()->setText(QString::fromStdString(c.name));
        Press(CPlayControls::kRecordButton);

        ASSERT_EQ(1u, platform::MessageBoxService::History().size()) << c.what;
        const platform::MessageBoxRecord& box = platform::MessageBoxService::History()[0];
        EXPECT_EQ("File already exists.  Overwrite?\n\n" + m_path, box.text);
        EXPECT_EQ("Message archive", box.caption) << c.what;
        EXPECT_EQ(MB_YESNO | MB_ICONQUESTION, box.type);
        if (c.answer == IDNO) {
            EXPECT_EQ("precious data", ReadFileBytes(m_path)) << c.what;
            EXPECT_EQ("ee-oddded", Looks()) << c.what;
        } else {
            EXPECT_EQ(CMessageArchive::kStateRecording, CMessageArchive::GetPlayState()) << c.what;
            // Yes does not touch the old file yet. Its content is still there while the recording
            // runs, and the new archive takes its place when stop is pressed below.
            EXPECT_EQ("precious data", ReadFileBytes(m_path)) << "until the recording is whole; " << c.what;
        }
        Press(CPlayControls::kStopButton);
        if (c.answer == IDYES) {
            EXPECT_EQ("TALVEX_MESSAGE_ARCHIVE", ReadFileBytes(m_path).substr(0, 22)) << c.what;
        }
    }
    std::filesystem::current_path(previous);
}

// Said once, in one box whose text names the file and the reason (a long
// path in a caption would lose its middle), which is also the one log line.
TEST_F(PlayControlsTest, aFileThatWillNotOpenOrHoldsNoRecordIsShownAndThePlayStateStays)
{
    // The magic alone opens without an error but gives nothing to play, so it gets a message of
    // its own instead of the open failure.
    const std::string headerOnly = m_folder.File("header only.evt");
    std::ofstream(headerOnly, std::ios::binary) << "TALVEX_MESSAGE_ARCHIVE";
    const std::string protectedFile = m_folder.File("protected.evt");
    std::ofstream(protectedFile, std::ios::binary) << "TALVEX_MESSAGE_ARCHIVE";
    std::filesystem::permissions(protectedFile, std::filesystem::perms(0444));
    const std::string kOpenFailure = "Error opening archive file\n\n";
    const std::string kNoRecords = "The archive file holds no records to play.\n\n";
    struct Case {
        Button button;
        std::string name;
        std::string text;
    };
    const std::string missing = m_folder.File("missing.evt");
    const std::string noFolder = m_folder.File("no folder/run.evt");
    std::vector<Case> cases = {
        {CPlayControls::kPlayButton, missing, kOpenFailure + missing + ": No such file or directory"},
        {CPlayControls::kFastForwardButton, missing, kOpenFailure + missing + ": No such file or directory"},
        {CPlayControls::kRecordButton, noFolder, kOpenFailure + noFolder + ": No such file or directory"},
        {CPlayControls::kPlayButton, headerOnly, kNoRecords + headerOnly},
        {CPlayControls::kFastForwardButton, headerOnly, kNoRecords + headerOnly},
    };
    // Root may write any file.
    if (::geteuid() != 0)
        cases.push_back({CPlayControls::kRecordButton, protectedFile,
                         kOpenFailure + protectedFile + ": the file is write-protected"});
    // A pipe or a device is no file a recording replaces: refused without
    // the question whether to overwrite it.
    const std::string pipe = m_folder.File("pipe.evt");
    ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0666));
    const std::string device = "/dev/null";
    cases.push_back({CPlayControls::kRecordButton, pipe,
                     kOpenFailure + pipe + ": it is a named pipe (fifo), not a regular file"});
    cases.push_back({CPlayControls::kRecordButton, device, kOpenFailure + device + ": it is a device, not a regular file"});
    // What is no file to play is told in the box alone, not again by the
    // reader.
    CLog::SayRefusedFiles();
    const std::string folder = m_folder.File("folder.evt");
    std::filesystem::create_directory(folder);
    const std::string loop = m_folder.File("loop.evt");
    // A link that points to itself cannot be resolved, so the system refuses to open it.
    std::filesystem::create_symlink(loop, loop);
    cases.push_back({CPlayControls::kPlayButton, folder, kOpenFailure + folder + ": it is a folder, not a regular file"});
    cases.push_back({CPlayControls::kPlayButton, pipe, kOpenFailure + pipe + ": it is a named pipe (fifo), not a regular file"});
    cases.push_back({CPlayControls::kFastForwardButton, loop,
                     kOpenFailure + loop + ": it is a loop of symbolic links (too many levels of symbolic links)"});
    for (const Case& c : cases) {
        testsupport::StartEmptyLog();
        platform::MessageBoxService::ClearHistory();
        // Yes to the question whether to record over the file.
        platform::MessageBoxService::QueueAnswer(IDYES);
        CPlayControls::GetFileField()->setText(QString::fromStdString(c.name));
        Press(c.button);
        const std::vector<platform::MessageBoxRecord>& boxes = platform::MessageBoxService::History();
        ASSERT_FALSE(boxes.empty()) << c.name;
        // The last box is the one to judge: recording over the protected file brings the overwrite
        // question first and the failure second. Pipe and device must show the failure alone.
        const platform::MessageBoxRecord& box = boxes.back();
        EXPECT_EQ(c.text, box.text);
        if (c.name == pipe || c.name == device) {
            EXPECT_EQ(1u, boxes.size()) << c.name << ": asked first whether to overwrite it";
        }
        EXPECT_EQ("Message archive", box.caption);
        EXPECT_EQ(MB_OK | MB_ICONWARNING, box.type);
        EXPECT_EQ("ee-oddded", Looks()) << c.name;
        EXPECT_EQ(CMessageArchive::kModeClosed, CMessageArchive::GetMode()) << c.name;
        // Collects the log lines that name the file, leaving out the overwrite question, which
        // names it too. One line must remain, and it has to carry the text of the box.
        std::vector<std::string> naming;
        for (const std::string& line : testsupport::LogLines())
            if (line.find(c.name) != std::string::npos && line.find("Overwrite?") == std::string::npos)
                naming.push_back(line);
        ASSERT_EQ(1u, naming.size()) << c.name;
        EXPECT_NE(std::string::npos, naming[0].find(c.text)) << naming[0];
    }
    EXPECT_EQ("TALVEX_MESSAGE_ARCHIVE", ReadFileBytes(protectedFile)) << "the protected file is kept";
}

TEST_F(PlayControlsTest, theFileFieldStartsWithTheSettingOrTheFirstArchiveInTheCurrentFolder)
{
    struct Case {
        const char* what;
        const char* setting;
        std::vector<std::string> files;
        std::string expected; // in the current folder unless it starts at the root
    };
    // The setting wins even when an archive lies in the current folder. Without it, a.EVT comes
    // before b.evt and counts in spite of its capitals, while notes.txt is passed over.
    const Case cases[] = {
        {"the setting", "/data/runs/Monday.evt", {"a.evt"}, "/data/runs/Monday.evt"},
        {"the first archive by name", "", {"notes.txt", "b.evt", "a.EVT"}, "a.EVT"},
        {"none", "", {"notes.txt"}, "default.evt"},
    };
    const std::filesystem::path previous = std::filesystem::current_path();
    for (const Case& c : cases) {
        testsupport::TempFolder folder;
        for (const std::string& file : c.files)
            std::ofstream(folder.File(file)) << "x";
        WriteRegistryString("Message archive", "File", c.setting);
        std::filesystem::current_path(folder.Path());
        // A dialog that is still open would simply be returned, so it has to be closed and
        // destroyed for the field to be filled anew. Open is not used here because it would
        // overwrite the field.
        CPlayControls::Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CMessageArchive::OpenPlayControls(platform::HandleFromWidget(m_main.get()));
        const std::string expected =
            c.expected[0] == '/' ? c.expected : (std::filesystem::current_path() / c.expected).string();
        EXPECT_EQ(expected, CPlayControls::GetFileField()->text().toStdString()) << c.what;
        std::filesystem::current_path(previous);
    }
    WriteRegistryString("Message archive", "File", "");
}

TEST_F(PlayControlsTest, browsingPutsTheChosenFileInTheFieldAndCancelLeavesIt)
{
    CTimer timer;
    platform::FileDialogService::QueueAnswer(m_folder.File("chosen.evt"));
    // The empty optional stands for cancel. Answers are used in the order queued, so the second
    // click gets it.
    platform::FileDialogService::QueueAnswer(std::nullopt);
    CPlayControls::GetBrowseButton()->click();
    ASSERT_EQ(1u, platform::FileDialogService::History().size());
    EXPECT_EQ("Browse for archive", platform::FileDialogService::History()[0].title);
    EXPECT_EQ(m_path, platform::FileDialogService::History()[0].proposed);
    EXPECT_EQ(m_folder.File("chosen.evt"), CPlayControls::GetFileField()->text().toStdString());
    CPlayControls::GetBrowseButton()->click();
    EXPECT_EQ(m_folder.File("chosen.evt"), CPlayControls::GetFileField()->text().toStdString());
    EXPECT_FALSE(CTimer::GetMasterTimer()->IsStopped()) << "the simulation waits only while browsing";
}

TEST_F(PlayControlsTest, movingTheDialogHoldsTheSimulationUntilTheMoveEnds)
{
    CTimer timer;
    // The dialog from SetUp was opened before this timer existed. Opening it anew makes its
    // placing happen with the timer present, where a wrong hold would show.
    CPlayControls::Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Open();
    QApplication::processEvents();
    ASSERT_FALSE(CTimer::GetMasterTimer()->IsStopped()) << "placing the dialog is no move";
    Dialog()->move(Dialog()->pos() - QPoint(40, 30));
    QApplication::processEvents();
    EXPECT_TRUE(CTimer::GetMasterTimer()->IsStopped());
    // This move comes while the simulation is already held and must not add a hold of its own: one
    // quiet stretch of 400 ms has to be enough to release it.
    Dialog()->move(Dialog()->pos() - QPoint(40, 30));
    Wait(400);
    EXPECT_FALSE(CTimer::GetMasterTimer()->IsStopped());

    Dialog()->move(Dialog()->pos() + QPoint(10, 10));
    QApplication::processEvents();
    ASSERT_TRUE(CTimer::GetMasterTimer()->IsStopped());
    // Closing during the hold leaves no dialog to end it later, so the destruction itself has to
    // restart the timer. The deferred delete is sent to make that happen here.
    CPlayControls::Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(CTimer::GetMasterTimer()->IsStopped()) << "a dialog that goes mid-move lets go";
}

TEST_F(PlayControlsTest, closingTheDialogClosesTheArchiveButLosingItWithTheMainWindowDoesNot)
{
    ArchiveProbe::SetTime(1, 0);
    Press(CPlayControls::kRecordButton);
    // No tick follows, so the label has to be updated by the dialog itself while the events run;
    // 600 ms cover one half-second update. 76 - 1 = 75 s shows as 1:15.
    ArchiveProbe::SetTime(76, 1);
    Wait(600);
    EXPECT_EQ("1:15", CPlayControls::GetTimeLabel()->text().toStdString())
        << "the time goes on twice a second while recording";
    Dialog()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(nullptr, CMessageArchive::GetPlayControls());
    EXPECT_EQ(CMessageArchive::kModeClosed, CMessageArchive::GetMode());
    const std::string bytes = ReadFileBytes(m_path);
    // No tick added a record, so the file holds the magic, the record written at the press and the
    // end record: 142 bytes.
    ASSERT_EQ(22u + 106 + 14, bytes.size()) << "the end record is written";

    Open();
    Press(CPlayControls::kPlayButton);
    ASSERT_EQ(CMessageArchive::kStatePlaying, CMessageArchive::GetPlayState());
    // Destroying the main window takes the dialog with it, without the close that ends the archive
    // above. The play state falls back to closed, but the mode stays playback until TearDown calls
    // Close.
    m_main.reset();
    EXPECT_EQ(nullptr, CMessageArchive::GetPlayControls());
    EXPECT_EQ(CMessageArchive::kStateClosed, CMessageArchive::GetPlayState());
    EXPECT_EQ(CMessageArchive::kModePlayback, CMessageArchive::GetMode())
        << "the program's clean-up closes it";
}

} // namespace
