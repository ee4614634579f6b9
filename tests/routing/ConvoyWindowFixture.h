// What the tests of the routing window and the convoy dialogs share: the
// convoy fixture with a real main window on the offscreen platform, mouse
// events delivered as Qt delivers them, and a scenario whose script editor
// can be opened. Windows, dialogs, scenario and remembered places are
// cleared after each test.
#pragma once

#include "ConvoyFixture.h"
#include "ScriptEditor.h"

#include "app/script/Scenario.h"
#include "platform/win/Window.h"
#include "routing/ConvoyDialogWindow.h"
#include "routing/ConvoyDialogs.h"
#include "routing/RoutingWindow.h"
#include "scene/animated/AnimatedMeshProperties.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <memory>

namespace routingtest {

class ConvoyWindowTest : public ConvoyTest {
protected:
    void SetUp() override
    {
        ConvoyTest::SetUp();
        platform::MessageBoxService::SetScripted(true);
        m_main = std::make_unique<QWidget>();
        m_main->setGeometry(100, 100, 800, 600);
        m_main->show();
        CGameObject::SetMainWindow(MainHwnd());
    }
    void TearDown() override
    {
        CloseConvoyDialogs();
        CloseRoutingWindow();
        CScenario::CloseScriptWindow();
        CScenario::Destroy();
        QApplication::processEvents();
        CRoutingWindow::ForgetRememberedRect();
        CConvoyDialogWindow::ForgetPosition();
        CAnimatedMeshProperties::DeleteAll();
        ConvoyTest::TearDown();
        CGameObject::SetMainWindow(nullptr);
        m_main.reset();
        QApplication::processEvents();
    }

    HWND MainHwnd() const { return platform::HandleFromWidget(m_main.get()); }

    // A scenario with a script, and its editor open: launches become events.
    void OpenScriptEditor() { routingtest::OpenScriptEditor(m_folder); }

    // A walking figure's record of the class that joins convoys.
    static CAnimatedMeshProperties* WalkerRecord(const char* name)
    {
        std::filesystem::create_directory("AnimatedMeshes");
        std::ofstream(std::string("AnimatedMeshes/") + name + ".amp")
            << "<?xml version=\"1.0\"?><AnimatedMesh Class=\"25\"/>";
        return new CAnimatedMeshProperties(name);
    }

    static void Mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    static void Click(QWidget* widget, QPoint at)
    {
        Mouse(widget, QEvent::MouseButtonPress, at);
        Mouse(widget, QEvent::MouseButtonRelease, at);
    }

    testsupport::TempFolder m_folder;
    std::unique_ptr<QWidget> m_main;
};

} // namespace routingtest
