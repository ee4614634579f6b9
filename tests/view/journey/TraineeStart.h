// The strike scene started as a trainee on foot meets it: the planner opens
// beside the main view, so the keyboard is given to the view, and Num Lock
// is on for the keypad's digits (left off, xdotool would switch it on and
// off around every keypad key).
#pragma once

#include "support/Journey.h"

#include <gtest/gtest.h>

namespace viewjourney {

// The main view's rectangle; a fatal failure when the program did not start.
inline void StartWithTheKeypad(testsupport::JourneyProgram& program, testsupport::JourneyRect* view)
{
    ASSERT_TRUE(program.Start("tessivar.scn")) << program.Failure();
    const unsigned long main = program.MainWindow();
    ASSERT_NE(0u, main);
    *view = program.WindowRect(main).value_or(testsupport::JourneyRect{});
    ASSERT_GT(view->width, 0);
    program.Focus(main);
    program.Key("Num_Lock");
}

} // namespace viewjourney
