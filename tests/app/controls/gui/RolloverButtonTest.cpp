/*
 * Drives a rollover button with synthetic Qt mouse events and checks the command it sends, the
 * look it takes and what happens when a bitmap is missing. The fixture lays the button over a
 * placeholder in a shown dialog, then records messages, so a test reads what a press sent instead
 * of needing a dialog that handles it. Log and recorder are shared by the whole program, so the
 * fixture resets them before each test.
 */
#include "app/controls/RolloverButton.h"
#include "app/services/MessageService.h"
#include "platform/win/Window.h"
#include "platform/win/WindowMessages.h"
#include "support/LogLines.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A dialog with one placeholder control and a button over it. The bitmap
// ids are ones the program has; 1 is not.
class RolloverButtonTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the button is made: the failed load of bitmap 1 is logged without any
        // further call, and one test compares the whole log with that single line.
        testsupport::StartEmptyLog();
        m_dialog = std::make_unique<QWidget>();
        m_placeholder = new QWidget(m_dialog.get());
        m_placeholder->setGeometry(10, 10, 40, 30);
        m_dialog->show();
        m_button = new CRolloverButton(platform::HandleFromWidget(m_placeholder), 1523, 336, 349,
                                       597, 336, 1, 349);
        // Cleared after construction, so that the counts in the tests start from zero and cover
        // the mouse events alone.
        CMessageService::ClearRecorded();
        CMessageService::SetRecording(true);
    }
    void TearDown() override { CMessageService::SetRecording(false); }

    void Mouse(QEvent::Type type)
    {
        QWidget* window = platform::WidgetFromHandle(m_button->GetHwnd());
        const QPointF at(5, 5);
        // The last button argument is the state after the event, so a release reports no button
        // held while a press or move reports the left one.
        QMouseEvent event(type, at, window->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(window, &event);
    }
    void Leave()
    {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(platform::WidgetFromHandle(m_button->GetHwnd()), &event);
    }

    std::unique_ptr<QWidget> m_dialog;
    QWidget* m_placeholder = nullptr;
    CRolloverButton* m_button = nullptr;
};

TEST_F(RolloverButtonTest, thePressSendsThePlaceholdersCommandAndTheReleaseNothingMore)
{
    QWidget* window = platform::WidgetFromHandle(m_button->GetHwnd());
    EXPECT_EQ(m_placeholder, window->parentWidget());
    EXPECT_EQ(QSize(40, 30), window->size());
    EXPECT_TRUE(window->isVisible());

    Mouse(QEvent::MouseButtonPress);
    ASSERT_EQ(1u, CMessageService::GetRecorded().size());
    const AppMessage& command = CMessageService::GetRecorded()[0];
    EXPECT_EQ(platform::HandleFromWidget(m_dialog.get()), command.hWnd);
    EXPECT_EQ(WM_COMMAND, command.uMsg);
    // WM_COMMAND packs two values into wParam: the low word is the control id given to the
    // constructor, the high word the notification code, 0 for a click.
    EXPECT_EQ(1523, LOWORD(command.wParam));
    EXPECT_EQ(0, HIWORD(command.wParam));
    EXPECT_EQ(reinterpret_cast<LPARAM>(m_button->GetHwnd()), command.lParam);
    EXPECT_EQ(CRolloverButton::kPressed, m_button->GetLook());
    Mouse(QEvent::MouseButtonRelease);
    EXPECT_EQ(1u, CMessageService::GetRecorded().size());
}

TEST_F(RolloverButtonTest, theLookFollowsHoverLatchPressAndEnabledState)
{
    EXPECT_EQ(CRolloverButton::kNormal, m_button->GetLook());
    Mouse(QEvent::MouseMove);
    EXPECT_EQ(CRolloverButton::kHover, m_button->GetLook());
    m_button->SetOn(1);
    EXPECT_EQ(CRolloverButton::kHoverOn, m_button->GetLook());
    Mouse(QEvent::MouseButtonPress);
    Leave();
    EXPECT_EQ(CRolloverButton::kOn, m_button->GetLook()) << "leaving drops the pressed look";
    // The arguments act as shown, enabled and on. Disabled wins over on here, and the next call
    // hides the button and clears the latch as well.
    m_button->SetState(1, 0, 1);
    EXPECT_EQ(CRolloverButton::kDisabled, m_button->GetLook());
    m_button->SetState(0, 1, 0);
    EXPECT_FALSE(platform::WidgetFromHandle(m_button->GetHwnd())->isVisible());
    EXPECT_EQ(0, m_button->IsOn());
}

TEST_F(RolloverButtonTest, aBitmapThatFailsIsLoggedAndTheButtonStillWorks)
{
    EXPECT_EQ(std::vector<std::string>{"SRolloverBitmap failed to load bitmap for resource id 1"},
              testsupport::LogLines());
    Mouse(QEvent::MouseButtonPress);
    EXPECT_EQ(CRolloverButton::kPressed, m_button->GetLook());
    EXPECT_EQ(1u, CMessageService::GetRecorded().size());
    m_dialog->repaint(); // painting the look without a bitmap draws nothing
}

} // namespace
