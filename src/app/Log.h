// The program's text log. Every component writes to it through LogPrint;
// lines stay in memory for the whole run, oldest first.
#pragma once

#include <string>
#include <vector>

// showOnScreen flags the line for the 3-D view's overlay.
void LogPrint(const char* text, bool showOnScreen);

const std::vector<std::string>& GetLogLines();
void ClearLog();
