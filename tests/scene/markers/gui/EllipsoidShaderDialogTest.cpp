// The markers' shader dialog as a window: one at a time, in the main
// window's bottom right corner, its buttons, and the redraw a move asks for.
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "platform/win/FileDialog.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/Window.h"
#include "scene/markers/Ellipsoid.h"
#include "scene/markers/EllipsoidShaderDialog.h"
#include "support/OnScreen.h"

#include <QApplication>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Each test gets a shown 800 by 600 main window, registered with CGameObject as the one the dialog
// belongs to, and an empty message record. The dialog is reached through its static handle, so
// tests hold no object of their own for it.
class EllipsoidShaderDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_main = std::make_unique<QWidget>();
        m_main->setGeometry(100, 100, 800, 600);
        m_main->show();
        // Frame geometry settles once the window is on screen, and the corner test compares
        // frames.
        testsupport::WaitUntilOnScreen(m_main.get());
        CGameObject::SetMainWindow(platform::HandleFromWidget(m_main.get()));
        // The redraw request is a message, so it is counted from the recorder. Clearing last drops
        // whatever showing the main window sent.
        CMessageService::SetRecording(true);
        CMessageService::ClearRecorded();
    }
    void TearDown() override
    {
        CEllipsoidShaderDialog::Close();
        // No event loop runs between tests, so the deferred delete is delivered here, while the
        // main window still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CGameObject::SetMainWindow(nullptr);
        m_main.reset();
        CMessageService::ClearRecorded();
    }
    static QWidget* Dialog() { return platform::WidgetFromHandle(CEllipsoidShaderDialog::GetDialog()); }
    // A request counts if both its number and its target window match, so a redraw sent to another
    // window would not satisfy a test.
    int RenderRequests() const
    {
        int n = 0;
        for (const AppMessage& m : CMessageService::GetRecorded())
            n += m.uMsg == WM_APP_RENDER_FRAME && m.hWnd == CGameObject::GetMainWindow() ? 1 : 0;
        return n;
    }

    std::unique_ptr<QWidget> m_main;
};

TEST_F(EllipsoidShaderDialogTest, opensOnceInTheMainWindowsBottomRightCorner)
{
    CEllipsoid::ShowShaderDialog();
    QWidget* first = Dialog();
    ASSERT_NE(nullptr, first);
    // A second request while the dialog is open must give back the same window, not a new one.
    CEllipsoid::ShowShaderDialog();
    EXPECT_EQ(first, Dialog());
    EXPECT_EQ("Shader Dialog", first->windowTitle().toStdString());
    testsupport::WaitUntilOnScreen(first, m_main.get());
    EXPECT_EQ(m_main->frameGeometry().bottomRight(), first->frameGeometry().bottomRight());
    // Pending move events from the placement are delivered before counting, so a late one would
    // show up in the zero.
    QApplication::processEvents();
    EXPECT_EQ(0, RenderRequests()) << "placing it is no move";

    // Moving 50 left and 40 up is one move, and so exactly one request.
    first->move(first->pos() - QPoint(50, 40));
    QApplication::processEvents();
    EXPECT_EQ(1, RenderRequests()) << "a move redraws the scene behind at once";

    CEllipsoidShaderDialog::Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(nullptr, CEllipsoidShaderDialog::GetDialog());
    CEllipsoid::ShowShaderDialog();
    EXPECT_NE(nullptr, Dialog()) << "made again after closing";
}

TEST_F(EllipsoidShaderDialogTest, itsFourButtonsAndTheirCommands)
{
    CEllipsoid::ShowShaderDialog();
    struct Case {
        int control;
        const char* text;
    } cases[] = {
        {CEllipsoidShaderDialog::kLoadVertexShader, "Load Vertex Shader"},
        {CEllipsoidShaderDialog::kLoadPixelShader, "Load Pixel Shader"},
        {CEllipsoidShaderDialog::kDefaultVertexShader, "Default Vertex Shader"},
        {CEllipsoidShaderDialog::kDefaultPixelShader, "Default Pixel Shader"},
    };
    for (const Case& c : cases) {
        // A button's object name is its control number in decimal, which is how findChild gets at
        // it.
        auto* button = Dialog()->findChild<QPushButton*>(QString::number(c.control));
        ASSERT_NE(nullptr, button) << c.control;
        EXPECT_EQ(c.text, button->text().toStdString());
    }
    // Each load button asks for its file, owned by the dialog; a cancel
    // loads nothing.
    platform::FileDialogService::SetScripted(true);
    platform::FileDialogService::ClearHistory();
    // An empty answer plays the user's cancel. One is queued before each of the two requests.
    platform::FileDialogService::QueueAnswer(std::nullopt);
    Dialog()->findChild<QPushButton*>(QString::number(CEllipsoidShaderDialog::kLoadPixelShader))->click();
    platform::FileDialogService::QueueAnswer(std::nullopt);
    // The second load arrives as a plain WM_COMMAND instead of a click, so both ways into the
    // handler are covered.
    SendMessage(CEllipsoidShaderDialog::GetDialog(), WM_COMMAND, CEllipsoidShaderDialog::kLoadVertexShader, 0);
    // An assertion, because the lines below index both entries.
    ASSERT_EQ(2u, platform::FileDialogService::History().size());
    EXPECT_EQ("Load Pixel Shader", platform::FileDialogService::History()[0].title);
    EXPECT_EQ("Load Vertex Shader", platform::FileDialogService::History()[1].title);
    EXPECT_EQ(0, CEllipsoid::GetUsePixelShader());
    platform::FileDialogService::SetScripted(false);
}

} // namespace
