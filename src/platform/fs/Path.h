// File names as the program writes them.
//
// Offers: turning a program path ("Models\\Jeep.smp", ".\\Sounds\\boom.wav")
// into a path of this system, resolving each part without regard to case
// against what exists (relative paths against the working directory), and a
// few helpers built on that.
// Does not offer: drive letters (a path that starts with one is only
// converted, not resolved), network shares.
#pragma once

#include <cstdio>
#include <string>

namespace platform::fs {

// Backslashes become slashes; then every part that does not exist as written
// is looked up without case in its folder. Parts that match nothing stay as
// written, so the result is also the right name for a file to be created.
std::string ToNativePath(const std::string& programPath);

bool FileExists(const std::string& programPath);

// Whether two paths, written alike or not (relative and absolute, other
// case, other slashes), name one existing file.
bool SameFile(const std::string& programPathA, const std::string& programPathB);

// The path ToNativePath resolves, in the program's text: this system's
// separators and its files' own case, and named as the program names files,
// so that handed back to the program it names the same file.
std::string ResolvedProgramPath(const std::string& programPath);

// The working folder as the program names it, or "." when its name holds a
// character the program's code page lacks: the relative name reaches the
// same folder, where any other would name another.
std::string ProgramWorkingFolder();

// A path this system gives (a file chosen in a dialog, or dropped, or named
// on the command line, absolute or relative) in the form the program can
// hold. Through a folder whose own name the code page cannot hold (a letter
// beyond it in the working folder's name), a file of the working folder's
// tree is named relative to the working folder, as the program names the
// files it reads there; any other path is given as it is.
std::string HeldNativePath(const std::string& nativePath);

// The program's own form of a native path: slashes become backslashes.
std::string ToProgramPath(const std::string& nativePath);

} // namespace platform::fs
