#include "app/services/Timer.h"
#include "app/windows/UserMovePause.h"
#include "platform/win/WindowManagerMoves.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kSettle = platform::SizeMoveBracket::kSettleMilliseconds;

void RunEventsFor(int milliseconds)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

void Tell(QWidget& window, bool begins)
{
    platform::WindowManagerMove event(begins);
    QApplication::sendEvent(&window, &event);
}

// The window manager drags the window while the user holds its title bar:
// the simulation stands for the whole drag, still spells of the hand
// included, and runs on once the user lets go; a window that goes while it
// is held lets the simulation go with it.
TEST(UserMovePauseTest, aWindowManagersDragHoldsTheSimulationUntilTheUserLetsGo)
{
    CTimer master;
    QWidget window;
    auto pause = std::make_unique<CUserMovePause>(&window);
    Tell(window, true);
    EXPECT_TRUE(master.IsStopped());
    RunEventsFor(4 * kSettle);
    EXPECT_TRUE(master.IsStopped()) << "the hand stood still with the button held";
    Tell(window, false);
    RunEventsFor(3 * kSettle);
    EXPECT_FALSE(master.IsStopped());

    Tell(window, true);
    ASSERT_TRUE(master.IsStopped());
    pause.reset();
    EXPECT_FALSE(master.IsStopped());
}

// A drag of another window is no concern of this one.
TEST(UserMovePauseTest, anotherWindowsDragLeavesTheSimulationRunning)
{
    CTimer master;
    QWidget window, other;
    CUserMovePause pause(&window);
    Tell(other, true);
    EXPECT_FALSE(master.IsStopped());
    Tell(other, false);
}

} // namespace
