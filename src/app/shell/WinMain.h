// The program's entry: from a command line to a running application. It
// offers safe mode after an unclean end, opens the scenario named on the
// command line, shows the mode's splash picture, makes the application and
// its window, keeps the display awake while the loop runs.
#pragma once

#include "platform/win/Windows.h"

#include <string>

// 0 when start-up fails, else the message loop's exit code.
int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, const char* pszCmdLine, int nShowCmd);

// The text between the first double quote and the last one after it (to
// the end without a second), or the whole line without quotes; at most
// MAX_PATH - 1 characters, into a buffer of MAX_PATH.
void GetScenarioPathFromCommandLine(const char* pszCmdLine, char* pszPath);

// The command line of a program started with separate arguments: joined by
// blanks, an argument with a blank in double quotes.
std::string JoinCommandLine(int argc, char** argv);
