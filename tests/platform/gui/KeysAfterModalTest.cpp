// A modal window that closes gives the keyboard back to the window that had
// it when the modal window opened, whoever owns the modal window; when that
// window has gone meanwhile, the owner takes it. A modeless window with the
// keyboard does the same when it closes.
#include "platform/win/MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include "support/GuiWait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

bool WaitUntil(const std::function<bool()>& check) { return testsupport::WaitForEvents(check); }

class KeysAfterModalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_owner = MakeWindow("owner");
        m_worked = MakeWindow("worked in");
        m_field = new QLineEdit(m_worked.get());
        m_field->show();
        m_worked->activateWindow();
        m_field->setFocus();
        ASSERT_TRUE(WaitUntil([this] { return QApplication::activeWindow() == m_worked.get(); }));
    }

    static std::unique_ptr<QWidget> MakeWindow(const char* title)
    {
        auto window = std::make_unique<QWidget>();
        window->setWindowTitle(title);
        window->resize(200, 100);
        window->show();
        return window;
    }

    // Runs a modal dialog owned by the owner window until `whileOpen` has
    // run and closed it.
    void RunModal(const std::function<void()>& whileOpen)
    {
        QDialog dialog(m_owner.get());
        QTimer::singleShot(0, &dialog, [&dialog, whileOpen] {
            whileOpen();
            dialog.reject();
        });
        dialog.exec();
    }

    std::unique_ptr<QWidget> m_owner;
    std::unique_ptr<QWidget> m_worked;
    QLineEdit* m_field = nullptr;
};

TEST_F(KeysAfterModalTest, aDialogOwnedByAnotherWindowGivesTheKeysBackToTheWindowAndFieldThatHadThem)
{
    RunModal([] {});
    EXPECT_TRUE(WaitUntil([this] { return QApplication::activeWindow() == m_worked.get(); }))
        << "the keys went to " << (QApplication::activeWindow() ? "another window" : "no window");
    EXPECT_EQ(m_field, QApplication::focusWidget());
}

TEST_F(KeysAfterModalTest, aBoxWithoutOwnerShownFromADialogGivesTheKeysBackToTheDialog)
{
    platform::MessageBoxService::SetScripted(false);
    QWidget* dialogWithTheKeys = nullptr;
    RunModal([&dialogWithTheKeys] {
        dialogWithTheKeys = QApplication::activeModalWidget();
        ASSERT_TRUE(WaitUntil([dialogWithTheKeys] { return QApplication::activeWindow() == dialogWithTheKeys; }));
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        MessageBox(nullptr, "Mesh file name invalid", "New animated mesh properties", MB_OK);
        EXPECT_TRUE(WaitUntil([dialogWithTheKeys] { return QApplication::activeWindow() == dialogWithTheKeys; }))
            << "the box left the keys elsewhere";
    });
    platform::MessageBoxService::SetScripted(true);
}

// Two boxes in a row from the window, closed as soon as they show.
void TwoBoxesInARow()
{
    platform::MessageBoxService::SetScripted(false);
    for (int n = 0; n < 2; ++n) {
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        MessageBox(nullptr, "Save failed", "Save", MB_OK);
    }
    platform::MessageBoxService::SetScripted(true);
}

TEST_F(KeysAfterModalTest, aBoxRightAfterAnotherGivesTheKeysBackWhereTheFirstFoundThem)
{
    TwoBoxesInARow();
    EXPECT_TRUE(WaitUntil([this] { return QApplication::activeWindow() == m_worked.get(); }));
    EXPECT_EQ(m_field, QApplication::focusWidget());
}

TEST_F(KeysAfterModalTest, aWindowOpenedByTheAnswerKeepsTheKeys)
{
    std::unique_ptr<QWidget> opened;
    RunModal([] {});
    opened = MakeWindow("opened by the answer");
    opened->activateWindow();
    ASSERT_TRUE(WaitUntil([&opened] { return QApplication::activeWindow() == opened.get(); }));
    // Long enough for the keys to have been given back, were they.
    for (int turn = 0; turn < 10; ++turn)
        QApplication::processEvents();
    EXPECT_EQ(opened.get(), QApplication::activeWindow());
}

TEST_F(KeysAfterModalTest, theOwnerTakesTheKeysWhenTheWindowThatHadThemWentWhileTheDialogWasOpen)
{
    RunModal([this] { m_worked->hide(); });
    EXPECT_TRUE(WaitUntil([this] { return QApplication::activeWindow() == m_owner.get(); }));
}

// A tool window the main window owns, opened from the planner: closed, it
// leaves the keys with the planner, not with its owner.
TEST_F(KeysAfterModalTest, aToolWindowOwnedByAnotherWindowGivesTheKeysBackToTheWindowThatOpenedIt)
{
    auto* tool = new QWidget(m_owner.get(), Qt::Window);
    tool->setAttribute(Qt::WA_DeleteOnClose);
    tool->resize(150, 80);
    tool->show();
    tool->activateWindow();
    ASSERT_TRUE(WaitUntil([tool] { return QApplication::activeWindow() == tool; }));
    tool->close();
    EXPECT_TRUE(WaitUntil([this] { return QApplication::activeWindow() == m_worked.get(); }))
        << "the keys went to " << (QApplication::activeWindow() ? "another window" : "no window");
    EXPECT_EQ(m_field, QApplication::focusWidget());
}

// Closed while the user works elsewhere, it leaves the keys where they are.
TEST_F(KeysAfterModalTest, aToolWindowClosedWithoutTheKeysLeavesThemWhereTheyAre)
{
    m_owner->activateWindow();
    ASSERT_TRUE(WaitUntil([this] { return QApplication::activeWindow() == m_owner.get(); }));
    auto* tool = new QWidget(m_owner.get(), Qt::Window);
    tool->setAttribute(Qt::WA_DeleteOnClose);
    tool->show();
    m_worked->activateWindow();
    ASSERT_TRUE(WaitUntil([this] { return QApplication::activeWindow() == m_worked.get(); }));
    tool->close();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(m_worked.get(), QApplication::activeWindow());
}

} // namespace
