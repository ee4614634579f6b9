// The application on the null device in an offscreen window, for the tests
// of its commands: a scenario of a mode, with or without editing, over a
// small generated terrain, and keys and clicks delivered as Qt events.
#pragma once

#include "app/script/Scenario.h"
#include "app/services/RegistrySettings.h"
#include "app/shell/Talvex.h"
#include "platform/gfx/DeviceTestHooks.h"
#include "platform/input/KeyState.h"
#include "platform/time/Clock.h"
#include "platform/win/FileDialog.h"
#include "platform/win/Menu.h"
#include "platform/win/MessageBox.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"
#include "scene/objects/GameObject.h"
#include "semgen/SemWriter.h"
#include "support/MapImage.h"
#include "support/TempFolder.h"
#include "view/CaptureModule.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace testsupport {

// What every test of the whole application sets first: the null device, the
// stepped clock, a clean last run and an 800 x 600 main window at (40, 30).
inline void PrepareApplicationStart()
{
    using platform::gfx::DeviceTestHooks;
    DeviceTestHooks::Reset();
    DeviceTestHooks::Get().backend = platform::gfx::BackendKind::Null;
    platform::SteppedClock::Enable();
    WriteRegistryDword("SafeMode", "SuccessfulCompletion", 0);
    WriteRegistryDword("Main Window", "Left", 40);
    WriteRegistryDword("Main Window", "Top", 30);
    WriteRegistryDword("Main Window", "Right", 840);
    WriteRegistryDword("Main Window", "Bottom", 630);
    platform::MessageBoxService::ClearHistory();
}

class TalvexFixture : public testing::Test {
protected:
    void SetUp() override
    {
        PrepareApplicationStart();
        platform::FileDialogService::ClearHistory();
        platform::MenuService::ClearHistory();
        semgen::WriteSemFile(m_folder.File("hills.sem"),
                             semgen::MakeGrid(65, 65, 10.0f, [](int c, int r) { return float(c + r); }));
        // The planner's maps of the terrain opened as a file or through its
        // layer profile.
        testsupport::WriteMapImage(m_folder.File("hills.bmp"));
        testsupport::WriteMapImage(m_folder.File("ground.bmp"));
    }

    void TearDown() override
    {
        if (m_app && IsWindow(m_app->GetHwnd())) {
            m_app->Cleanup3D();
            DestroyWindow(m_app->GetHwnd());
        }
        delete m_app;
        m_app = nullptr;
        CScenario::Destroy();
        CGameObject::DeleteAll();
        CGameObject::SetSelected(nullptr);
        CCaptureModule::Shutdown();
        CCaptureModule::SetState(CCaptureModule::kIdle);
        CGameObject::SetDebugDisplay(0);
        QApplication::processEvents();
        platform::ClearMessageQueue();
        platform::input::ReleaseAllKeys();
        CGameObject::SetMainWindow(nullptr);
        platform::SteppedClock::Disable();
        platform::gfx::DeviceTestHooks::Reset();
        platform::MessageBoxService::ClearHistory();
        platform::FileDialogService::ClearHistory();
        platform::MenuService::ClearHistory();
    }

    // Started: the first frame has built the scene. A script holds the
    // events of the scenario's "Script" element, when there is one.
    CTalvex& Make(int mode, bool edit = true, const std::string& script = {})
    {
        static const char* const kRoots[] = {"Plemwick", "Brelmora", "Tessivar", "Corvandel", "Wheelchair"};
        const std::string path = m_folder.File("test.scn");
        std::ofstream(path) << "<" << kRoots[mode] << "><Environment Edit=\"" << (edit ? 1 : 0)
                            << "\"><Terrain Name=\"" << m_folder.File("hills.sem") << "\"/><Map Name=\""
                            << testsupport::WriteMapImage(m_folder.File("map.bmp")) << "\"/></Environment>"
                            << (script.empty() ? "" : "<Script>" + script + "</Script>") << "</" << kRoots[mode]
                            << ">";
        EXPECT_EQ(0, CScenario::Create(path.c_str()));
        CGameObject::SetGameMode(mode);
        m_app = new CTalvex();
        EXPECT_EQ(S_OK, m_app->Create(nullptr, 349));
        QApplication::processEvents();
        Frame();
        EXPECT_TRUE(m_app->IsSceneStarted());
        return *m_app;
    }

    void Frame(double seconds = 0.05)
    {
        platform::SteppedClock::Advance(seconds);
        EXPECT_EQ(S_OK, m_app->RenderFrame());
    }

    // A key typed into the main window with modifiers held, as Qt delivers
    // it; the commands it sends are run before this returns.
    void Type(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
    {
        QWidget* widget = platform::WidgetFromHandle(m_app->GetHwnd());
        const struct {
            Qt::KeyboardModifier modifier;
            int key;
        } kModifiers[] = {{Qt::ControlModifier, Qt::Key_Control},
                          {Qt::AltModifier, Qt::Key_Alt},
                          {Qt::ShiftModifier, Qt::Key_Shift}};
        for (const auto& m : kModifiers) {
            if (modifiers & m.modifier) {
                QKeyEvent down(QEvent::KeyPress, m.key, Qt::NoModifier);
                QApplication::sendEvent(widget, &down);
            }
        }
        QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(widget, &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(widget, &up);
        for (const auto& m : kModifiers) {
            if (modifiers & m.modifier) {
                QKeyEvent release(QEvent::KeyRelease, m.key, Qt::NoModifier);
                QApplication::sendEvent(widget, &release);
            }
        }
        DispatchPosted();
    }

    // Runs what was posted: a menu's command arrives that way.
    static void DispatchPosted()
    {
        MSG msg{};
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            if (msg.message != WM_QUIT)
                DispatchMessage(&msg);
    }

    TempFolder m_folder;
    CTalvex* m_app = nullptr;
};

} // namespace testsupport
