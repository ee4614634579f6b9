// Nothing a user does to a window's scroll bars leaves the simulation held.
// The windows with bars of their own (found from the code: every window that
// builds a platform scroll bar or a trackbar) are the planner and the
// terrain editor (a bar each way), the console (its list's bars) and the play
// controls (the position trackbar); the routing window's and the scene
// schema's views have none. The places that hold the simulation, and what
// starts each:
//   - a drag of the planner's or the console's thumb: its first step holds,
//     the thumb's release (or its bar going away) lets go;
//   - a menu of the planner, the terrain editor or the scene schema, and a
//     window move or resize, each let go at its end (menus and moves have
//     tests of their own; here they only must not be started by the bars);
//   - a modal dialog opened by a command, for as long as it is open.
// Each window's bars get every input a hand gives them: the wheel, the keys,
// a click on an arrow, a click in the trough, a drag of the thumb and its
// release, a drag cut short by the bar's window going; the editors' windows
// also their context menus. After each the
// simulation runs, and during a drag it is held exactly where the thumb's
// owner asks for it.
#include "app/archive/MessageArchive.h"
#include "app/archive/PlayControls.h"
#include "app/log/Log.h"
#include "app/log/LogWindow.h"
#include "app/services/Timer.h"
#include "editors/PlannerFixture.h"
#include "editors/PlannerWindow.h"
#include "editors/TerrainEditor.h"
#include "editors/TerrainEditorWindow.h"
#include "platform/win/Trackbar.h"
#include "platform/win/Window.h"
#include "semgen/SemWriter.h"
#include "support/ScrollBarHand.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

constexpr int kMapSize = 256;
constexpr int kGridSize = 400;

bool Held() { return CTimer::GetMasterTimer() && CTimer::GetMasterTimer()->IsStopped(); }

// Lets the window system settle (a window shown or placed may count as a
// user's move for a moment) until nothing holds the simulation.
bool SettledUnheld()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!Held())
            return true;
    }
    return false;
}

QScrollBar* BarOf(QWidget* pWindow, Qt::Orientation orientation)
{
    for (QScrollBar* bar : pWindow->findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly))
        if (bar->orientation() == orientation)
            return bar;
    return nullptr;
}

class SimulationHoldTest : public plannertest::PlannerTest {
public:
    // The planner as the user left it: zoomed in twice with its zoom-in
    // tool, which brings its bars.
    CMissionPlanner* ZoomedPlanner()
    {
        CMissionPlanner* p = Make(kMapSize, kMapSize, 300, 300);
        p->GetWindow()->show();
        p->OnCommand(CMissionPlanner::kToolZoomIn, false);
        for (int i = 0; i < 2; ++i) {
            const RECT area = p->GetMapArea();
            Click(p, QPoint((area.left + area.right) / 2, (area.top + area.bottom) / 2));
        }
        m_openMenu = [p] {
            // The map's menu comes with the selection tool.
            p->OnCommand(CMissionPlanner::kToolSelect, false);
            const RECT area = p->GetMapArea();
            p->OnRButtonDown((area.left + area.right) / 2, (area.top + area.bottom) / 2);
        };
        return p;
    }
    QWidget* TerrainEditorWindow()
    {
        CMissionPlanner* p = ZoomedPlanner();
        CTerrain::FreeMeshCache();
        p->OnCommand(CMissionPlanner::kCmdEditTerrain, true);
        CTerrainEditor* editor = p->GetTerrainEditor();
        m_openMenu = [editor] { editor->OnRButtonDown(50, 100); };
        return editor->GetWindow();
    }
    static QWidget* Console()
    {
        for (int i = 0; i < 200; ++i)
            LogPrint(("line " + std::to_string(i)).c_str());
        CreateLogWindow(nullptr);
        QWidget* console = platform::WidgetFromHandle(CLogWindow::GetHandle());
        // Painted once, as shown: the list sets its bars up as it paints.
        console->grab();
        return console;
    }
    QWidget* PlayControls()
    {
        return platform::WidgetFromHandle(CMessageArchive::OpenPlayControls(platform::HandleFromWidget(&m_main)));
    }

protected:
    void SetUp() override
    {
        m_master = std::make_unique<CTimer>();
        PlannerTest::SetUp();
        // A grid wider than the terrain editor's view, so that its bars move.
        CTerrain::CloseDEMfile();
        ASSERT_TRUE(semgen::WriteSemFile(m_strTerrain, semgen::MakeGrid(kGridSize, kGridSize, 1.0f,
                                                                        [](int, int) { return 0.0f; })));
        ASSERT_TRUE(CTerrain::OpenDEMfile(m_strTerrain.c_str()));
        m_main.setGeometry(100, 50, 800, 600);
        m_main.show();
        CGameObject::SetMainWindow(platform::HandleFromWidget(&m_main));
    }
    void TearDown() override
    {
        CloseAll();
        CGameObject::SetMainWindow(nullptr);
        PlannerTest::TearDown();
        m_master.reset();
    }
    void CloseAll()
    {
        m_openMenu = nullptr;
        CMissionPlanner::Destroy();
        CPlayControls::Close();
        CMessageArchive::Close();
        ShutdownLog();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<CTimer> m_master;
    QWidget m_main;
    // Opens the context menu of the window last opened, when it has one.
    std::function<void()> m_openMenu;
};

TEST_F(SimulationHoldTest, noInputOnAnyWindowsBarsLeavesTheSimulationHeld)
{
    struct Bar {
        const char* window;
        // Opens the window and gives its bar.
        std::function<QAbstractSlider*(SimulationHoldTest*)> open;
        // A drag of its thumb holds the simulation while the thumb is held.
        bool bDragHolds;
    } bars[] = {
        {"planner, vertical bar",
         [](SimulationHoldTest* t) { return BarOf(t->ZoomedPlanner()->GetWindow(), Qt::Vertical); }, true},
        {"planner, horizontal bar",
         [](SimulationHoldTest* t) { return BarOf(t->ZoomedPlanner()->GetWindow(), Qt::Horizontal); }, true},
        {"terrain editor, vertical bar",
         [](SimulationHoldTest* t) { return BarOf(t->TerrainEditorWindow(), Qt::Vertical); }, false},
        {"terrain editor, horizontal bar",
         [](SimulationHoldTest* t) { return BarOf(t->TerrainEditorWindow(), Qt::Horizontal); }, false},
        {"console, vertical bar",
         [](SimulationHoldTest*) {
             return static_cast<QAbstractSlider*>(Console()->findChild<QScrollBar*>("4"));
         },
         true},
        {"console, horizontal bar",
         [](SimulationHoldTest*) {
             return static_cast<QAbstractSlider*>(Console()->findChild<QScrollBar*>("Sideways"));
         },
         false},
        {"play controls, position trackbar",
         [](SimulationHoldTest* t) {
             return static_cast<QAbstractSlider*>(t->PlayControls()->findChild<platform::Trackbar*>());
         },
         false},
    };
    struct Input {
        const char* name;
        std::function<void(QAbstractSlider*)> act;
    } inputs[] = {
        {"three wheel notches towards the user",
         [](QAbstractSlider* b) {
             for (int i = 0; i < 3; ++i)
                 WheelNotch(b, true);
         }},
        {"a wheel notch away", [](QAbstractSlider* b) { WheelNotch(b, false); }},
        {"keys in the bar's window",
         [](QAbstractSlider* b) {
             for (int key : {Qt::Key_Down, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Up, Qt::Key_Home})
                 TapKey(b->parentWidget(), key);
         }},
        {"keys on the bar",
         [](QAbstractSlider* b) {
             for (int key : {Qt::Key_Down, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Up, Qt::Key_Home})
                 TapKey(b, key);
         }},
        {"a click on an arrow",
         [](QAbstractSlider* b) {
             ClickPart(b, qobject_cast<QScrollBar*>(b) ? QStyle::SC_ScrollBarAddLine : QStyle::SC_SliderGroove);
         }},
        {"a click in the trough",
         [](QAbstractSlider* b) {
             ClickPart(b, qobject_cast<QScrollBar*>(b) ? QStyle::SC_ScrollBarAddPage : QStyle::SC_SliderGroove);
         }},
    };
    for (const Bar& bar : bars) {
        QAbstractSlider* b = bar.open(this);
        ASSERT_NE(nullptr, b) << bar.window;
        ASSERT_TRUE(SettledUnheld()) << bar.window << ": held before any input";
        for (const Input& input : inputs) {
            input.act(b);
            EXPECT_FALSE(Held()) << bar.window << ", " << input.name;
        }

        GrabAndDragThumb(b, 30);
        EXPECT_EQ(bar.bDragHolds, Held()) << bar.window << ", while its thumb is dragged";
        ReleaseThumb(b);
        EXPECT_FALSE(Held()) << bar.window << ", its thumb released";

        // The window's context menu holds the simulation while it is open,
        // and lets go as it closes without a choice.
        if (m_openMenu) {
            bool heldInMenu = false;
            QTimer::singleShot(0, [&heldInMenu] {
                heldInMenu = Held();
                if (QWidget* menu = QApplication::activePopupWidget())
                    menu->close();
            });
            m_openMenu();
            EXPECT_TRUE(heldInMenu) << bar.window << ", its context menu open";
            EXPECT_FALSE(Held()) << bar.window << ", its context menu closed";
        }

        // A drag its window cuts short: the bar hidden with its window.
        GrabAndDragThumb(b, -30);
        EXPECT_EQ(bar.bDragHolds, Held()) << bar.window << ", dragged again";
        b->window()->hide();
        ReleaseThumb(b);
        EXPECT_FALSE(Held()) << bar.window << ", its window hidden during a drag";

        CloseAll();
        EXPECT_FALSE(Held()) << bar.window << ", closed";
    }
}

} // namespace
