// How a run ends as far as the next start is concerned. A run ends cleanly
// when the user ends it, or when the program refuses to go on and says why
// in a box: only a crash or a kill leaves the next start asking about safe
// mode.
#pragma once

#include "platform/win/WinTypes.h"

#include <string>

// Marks this run as ended cleanly, written at once.
void MarkCleanEnd();

// A start that cannot go on: one box with the program's own words, then the
// file and the reason (detail), and a clean end with the exit code.
void RefuseStart(HWND hOwner, const char* pszText, const std::string& detail, const char* pszCaption,
                 UINT nExitCode = 1);

// Why a picture the start needs did not load: what the file is when it is no
// file to read (a folder, a pipe, too large), the system's reason when it
// cannot be opened, a picture of more pixels than the program can use, else
// that it holds no picture the program reads.
std::string WhyPictureNotLoaded(const std::string& programPath);

// Marks a clean end and ends the process with the code; tests put a recorder
// in its place (null puts the real end back), and callers then return as if
// the program went on.
void EndCleanly(UINT nExitCode);
using CleanEndForTesting = void (*)(UINT nExitCode);
void SetCleanEndForTesting(CleanEndForTesting pEnd);
