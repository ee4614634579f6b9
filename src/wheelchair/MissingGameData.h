// The wheelchair game cannot run without its apple models or the chair's
// animations and bones: a missing one is reported in a message box and ends
// the program with exit code 1.
//
// Tests put a recorder in place of the end, so that the report can be
// checked in the test's own process; callers therefore return after the
// report as if the program went on. Main thread only.
#pragma once

#include "platform/win/WinTypes.h"

using ProgramEnd = void (*)(UINT nExitCode);

// Shows the text (with the caption) and ends the program.
void EndForMissingGameData(const char* pszText, const char* pszCaption);
// null puts the real end back.
void SetMissingGameDataEnd(ProgramEnd pEnd);
