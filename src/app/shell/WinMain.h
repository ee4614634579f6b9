// The program's entry: from a command line to a running application. It
// offers safe mode after an unclean end, opens the scenario named on the
// command line, shows the mode's splash picture, makes the application and
// its window, keeps the display awake while the loop runs.
#pragma once

#include "platform/win/Windows.h"

#include <string>

// The message loop's exit code; kRefusedScenario when the scenario cannot
// be run, and 0 when the window cannot be made.
int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, const char* pszCmdLine, int nShowCmd);

// Safe mode after an unclean end: a start whose last run did not end
// cleanly asks whether to start in safe mode; any other start marks a run in
// progress, which a clean exit ends.
void AskForSafeMode();

// What a start ends with that did not run the scenario it was given: a
// script that starts the program must see that nothing ran.
constexpr int kRefusedScenario = 1;

// The text between the first double quote and the last one after it (to
// the end without a second), or the whole line without quotes. Any length
// the system takes: a scenario deep in folders opens too.
std::string GetScenarioPathFromCommandLine(const char* pszCmdLine);

// The command line of a program started with separate arguments: joined by
// blanks, an argument with a blank in double quotes.
std::string JoinCommandLine(int argc, char** argv);

// Why the separate arguments of a start name no one scenario: an option
// (the program knows none) or more than one file, each word at fault named;
// "" when they name at most one. Joined, they would read as one name.
std::string CommandLineFault(int argc, char** argv);

// The box that refuses such a start; kRefusedScenario.
int RefuseCommandLine(const std::string& fault);
