/*
 * Works the video capture dialog as a user would, through its own buttons and fields, and checks
 * what reaches CCaptureModule's static settings and the program's timer. SetUp writes those
 * settings, ShowDialog copies them into the controls, and a button press closes the dialog, either
 * dropping the choices or storing them and starting a capture. The dialog is deleted through Qt's
 * event queue, so a test lets the events run before it looks at the result. Static state outlives
 * a test, so TearDown closes the dialog and ends the capture.
 */
#include "app/controls/AcceleratedSpinBox.h"
#include "app/services/Timer.h"
#include "platform/time/Clock.h"
#include "platform/win/FileDialog.h"
#include "support/TempFolder.h"
#include "view/CaptureModule.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Controls are found by object name, which is their number in decimal, such as "1124". The result
// is null when no dialog is open or when the child with that name is not a T.
template <typename T>
T* Control(int id)
{
    QWidget* dialog = CCaptureModule::GetDialog();
    return dialog ? dialog->findChild<T*>(QString::number(id)) : nullptr;
}

// Closes nothing itself: the dialog must have been told to close already. Deferred deletions are
// sent explicitly because processEvents alone does not deliver them here, outside a running event
// loop, and GetDialog would be checked too early.
void CloseAndSettle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

class CaptureDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::FileDialogService::SetScripted(true);
        // Window as the source and antialiasing on; the no-limit, pointer and event flags are off.
        // The first test expects the check boxes to mirror exactly this.
        CCaptureModule::m_dwFlags = CCaptureModule::kFlagWindow | CCaptureModule::kFlagAntialias;
        CCaptureModule::m_nWidth = 640;
        CCaptureModule::m_nHeight = 480;
        CCaptureModule::m_nLengthSeconds = 30;
        CCaptureModule::m_strFileName = folder.File("default.avi");
        CCaptureModule::m_strEventQueue.clear();
    }
    void TearDown() override
    {
        // Also covers a test that stopped halfway with the dialog open or a capture running.
        CCaptureModule::CloseDialog();
        CloseAndSettle();
        CCaptureModule::EndCapture();
    }

    testsupport::TempFolder folder;
    // Never passed to the module, yet opening the dialog stops it and a capture sets its fixed
    // step, so it has to exist before ShowDialog is called.
    CTimer master;
};

TEST_F(CaptureDialogTest, theDialogPausesTheSimulationAndShowsTheSettings)
{
    CCaptureModule::ShowDialog(nullptr);
    ASSERT_NE(nullptr, CCaptureModule::GetDialog());
    EXPECT_EQ("Video Capture Parameters", CCaptureModule::GetDialog()->windowTitle());
    EXPECT_TRUE(master.IsStopped());
    // The two radio buttons choose the source: 1127 is the window, 1128 the desktop.
    EXPECT_TRUE(Control<QRadioButton>(1127)->isChecked());
    EXPECT_FALSE(Control<QRadioButton>(1128)->isChecked());
    // This box means "limit the length", the opposite of kFlagNoLimit: it is checked because the
    // flag is clear.
    EXPECT_TRUE(Control<QCheckBox>(1129)->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(1132)->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(990)->isChecked());
    // The width in 1124 runs from 256 to 1280, the height in 1126 goes up to 960 and the length in
    // 1130 up to 600 seconds.
    EXPECT_EQ(256, Control<QSpinBox>(1124)->minimum());
    EXPECT_EQ(1280, Control<QSpinBox>(1124)->maximum());
    EXPECT_EQ(960, Control<QSpinBox>(1126)->maximum());
    EXPECT_EQ(600, Control<QSpinBox>(1130)->maximum());
    // A second command while it is open opens nothing more.
    QWidget* first = CCaptureModule::GetDialog();
    CCaptureModule::ShowDialog(nullptr);
    EXPECT_EQ(first, CCaptureModule::GetDialog());

    // 1134 leaves without recording: the timer runs again and the state stays idle.
    Control<QPushButton>(1134)->click();
    CloseAndSettle();
    EXPECT_EQ(nullptr, CCaptureModule::GetDialog());
    EXPECT_FALSE(master.IsStopped());
    EXPECT_EQ(CCaptureModule::kIdle, CCaptureModule::GetState());
}

TEST_F(CaptureDialogTest, startTakesTheChoicesAndRecordsOnTheFixedStep)
{
    CCaptureModule::ShowDialog(nullptr);
    Control<QRadioButton>(1128)->setChecked(true);
    // click() also emits the clicked signal, which setChecked() does not, so a handler tied to
    // either signal runs.
    Control<QCheckBox>(1129)->click();
    EXPECT_FALSE(Control<QSpinBox>(1130)->isEnabled()) << "no limit, no length";
    Control<QCheckBox>(1132)->setChecked(false);
    Control<QCheckBox>(990)->setChecked(true);
    Control<QCheckBox>(989)->click();
    EXPECT_TRUE(CCaptureModule::m_dwFlags & CCaptureModule::kFlagEvents) << "set at once";
    // An odd width inside the range; it must come back as 643, not rounded to an even size.
    Control<QSpinBox>(1124)->setValue(643);
    // Typed whole, however deep its folder: cut, it would name another file.
    const std::string take = folder.File(std::string(200, 'f') + "/" + std::string(200, 'g') + "/take.avi");
    // Two folder names of 200 letters and the file name make 410 characters below the temporary
    // folder, more than the classic Windows path limit of 260.
    Control<QLineEdit>(1123)->setText(QString::fromStdString(take));
    Control<QPushButton>(1133)->click();
    CloseAndSettle();

    // Compared as a whole, so the window and antialias flags from SetUp must be gone as well as
    // the three new ones set.
    EXPECT_EQ(CCaptureModule::kFlagNoLimit | CCaptureModule::kFlagPointer | CCaptureModule::kFlagEvents,
              CCaptureModule::m_dwFlags);
    EXPECT_EQ(643, CCaptureModule::m_nWidth);
    EXPECT_EQ(take, CCaptureModule::m_strFileName);
    EXPECT_EQ(CCaptureModule::kDesktopVideo, CCaptureModule::GetState());
    EXPECT_FALSE(master.IsStopped());
    // About a thirtieth of a second for each step, so the simulation advances by video frames and
    // not by real time; ending the capture sets the step back to 0.
    EXPECT_FLOAT_EQ(0.03333f, master.GetFixedTimeStep());
    CCaptureModule::EndCapture();
    EXPECT_EQ(0.0f, master.GetFixedTimeStep());
}

// The centre of the spin box's up arrow, where a click steps it up.
QPoint UpArrowOf(QSpinBox* pSpin)
{
    // The style knows where it draws the arrow, so it is asked with an option filled in by hand,
    // because the spin box's own initStyleOption is protected. The result is in the spin box's
    // coordinates, as SendMouse expects.
    QStyleOptionSpinBox option;
    option.initFrom(pSpin);
    option.rect = pSpin->rect();
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame |
                         QStyle::SC_SpinBoxEditField;
    option.buttonSymbols = pSpin->buttonSymbols();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    return pSpin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, pSpin).center();
}

void SendMouse(QSpinBox* pSpin, QEvent::Type type, const QPoint& at)
{
    // Qt reports the buttons still down after the event: the left one on a press, none on its
    // release. sendEvent returns once the event is handled, so the value can be checked straight
    // away.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), QPointF(pSpin->mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(pSpin, &event);
}

// The value after the spin box's own next repeat; the value as it was when
// none came within a long deadline.
int NextRepeat(QSpinBox* pSpin)
{
    // Waits in real time, since the arrow's repeats come from Qt's timer and not from the stepped
    // clock. After ten seconds the unchanged value is returned, and the caller's comparison then
    // fails instead of hanging.
    const int before = pSpin->value();
    QElapsedTimer waited;
    waited.start();
    while (pSpin->value() == before && waited.elapsed() < 10000) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
    return pSpin->value();
}

// Held, an arrow steps by 1 at first, by 10 once it has been held a second
// and by 100 after two, counted from the press: the arrow repeats as the
// platform repeats it, the first repeat after its longer first delay. The
// clock the steps are counted on moves by those delays.
TEST_F(CaptureDialogTest, heldArrowsStepByOneThenTenAfterASecondAndAHundredAfterTwo)
{
    // Starts at the minimum width, which leaves the most room below 1280 for the growing steps.
    CCaptureModule::m_nWidth = 256;
    CCaptureModule::m_nHeight = 192;
    CCaptureModule::m_nLengthSeconds = 10;
    CCaptureModule::ShowDialog(nullptr);
    platform::SteppedClock::Enable();
    auto* spin = Control<QSpinBox>(1124);
    ASSERT_NE(nullptr, spin);
    const int firstDelay = spin->style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold, nullptr, spin);
    const int repeatDelay = spin->style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate, nullptr, spin);
    // A delay of 0 would never move held forward, and the loop below would not end.
    ASSERT_GT(repeatDelay, 0);
    const QPoint arrow = UpArrowOf(spin);

    SendMouse(spin, QEvent::MouseButtonPress, arrow);
    int expected = 257;
    ASSERT_EQ(expected, spin->value()) << "the press steps at once";
    int held = firstDelay;
    // The clock moves before the repeat is awaited, because the step size is worked out from the
    // time held when the repeat arrives.
    platform::SteppedClock::AdvanceMilliseconds(DWORD(firstDelay));
    // With delays of 300 and 100 ms, say, the repeats at 300 to 900 add 7 x 1, those at 1000 to
    // 1900 add 10 x 10 and the one at 2000 adds 100: 257 becomes 464. The bound lets exactly one
    // step of 100 through.
    while (held < 2000 + repeatDelay) {
        expected += held < 1000 ? 1 : held < 2000 ? 10 : 100;
        ASSERT_EQ(expected, NextRepeat(spin)) << "held " << held << " ms";
        held += repeatDelay;
        platform::SteppedClock::AdvanceMilliseconds(DWORD(repeatDelay));
    }
    SendMouse(spin, QEvent::MouseButtonRelease, arrow);
    // Pressed again: from 1 once more.
    SendMouse(spin, QEvent::MouseButtonPress, arrow);
    // A step of 1 shows that the time held is counted from the new press and not carried over from
    // the last one.
    EXPECT_EQ(expected + 1, spin->value());
    SendMouse(spin, QEvent::MouseButtonRelease, arrow);

    // The height and the length step as the width does.
    for (const int id : {1126, 1130}) {
        // Asked directly for the step after a given time, which checks both sides of the first
        // limit without waiting: 999 ms still gives 1, and 1000 gives 10.
        auto* accelerated = dynamic_cast<CAcceleratedSpinBox*>(Control<QSpinBox>(id));
        ASSERT_NE(nullptr, accelerated) << id;
        EXPECT_EQ(1, accelerated->StepAfter(999)) << id;
        EXPECT_EQ(10, accelerated->StepAfter(1000)) << id;
        EXPECT_EQ(100, accelerated->StepAfter(2000)) << id;
    }
    platform::SteppedClock::Disable();
}

TEST_F(CaptureDialogTest, theOutputChooserReplacesTheNameOnlyWhenAFileIsChosen)
{
    CCaptureModule::ShowDialog(nullptr);
    // The history is shared between tests, and the count of two below must cover only this test's
    // clicks.
    platform::FileDialogService::ClearHistory();
    // An empty answer stands for a cancelled chooser; the field must keep the name it had.
    platform::FileDialogService::QueueAnswer(std::nullopt);
    Control<QPushButton>(1523)->click();
    EXPECT_EQ(folder.File("default.avi"), Control<QLineEdit>(1123)->text().toStdString());
    platform::FileDialogService::QueueAnswer(folder.File("chosen.avi"));
    Control<QPushButton>(1523)->click();
    EXPECT_EQ(folder.File("chosen.avi"), Control<QLineEdit>(1123)->text().toStdString());
    ASSERT_EQ(2u, platform::FileDialogService::History().size());
    EXPECT_EQ("Video output file", platform::FileDialogService::History()[0].title);
}

// A file chosen with an accented letter shows that letter in the field and
// is taken back by the program's name for it, which names the same file.
TEST_F(CaptureDialogTest, aChosenNameWithAnAccentedLetterIsShownAndTakenAsTheSameFile)
{
    CCaptureModule::ShowDialog(nullptr);
    // The chooser answers in UTF-8, where the accented letter takes the two bytes C3 A7. The
    // module's own name holds the same letter as the single byte E7, so the name is converted once
    // on the way in and once more when it is shown again.
    platform::FileDialogService::QueueAnswer(folder.File("Re\xC3\xA7on.avi"));
    Control<QPushButton>(1523)->click();
    EXPECT_EQ(QString::fromUtf8(folder.File("Re\xC3\xA7on.avi").c_str()), Control<QLineEdit>(1123)->text());
    Control<QPushButton>(1133)->click();
    CloseAndSettle();
    // 1133 started a capture, which is ended before the dialog is opened a second time.
    CCaptureModule::EndCapture();
    EXPECT_EQ(folder.File("Re\xE7on.avi"), CCaptureModule::m_strFileName) << "the program's name for it";
    CCaptureModule::ShowDialog(nullptr);
    EXPECT_EQ(QString::fromUtf8(folder.File("Re\xC3\xA7on.avi").c_str()), Control<QLineEdit>(1123)->text())
        << "shown again as chosen";
}

} // namespace
