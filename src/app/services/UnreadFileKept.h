// A file the program writes back on its own (the settings, the controls, the
// records written at exit) is written only when it was read whole, or was
// not there. One that is there but could not be read (too large, a folder, a
// pipe, unreadable, damaged) holds what the program does not: it is kept as
// it is, and the changes of this run to it are told lost once, in the words
// of every failed save.
#pragma once

#include "platform/fs/ReadFile.h"

#include <string>

// Why what stands at the program path cannot be read whole as a file of
// kind (what it is, its size, the system's reason); "" when it can be, or
// is not there. Nothing is opened and nothing said.
std::string WhyNotReadWhole(const std::string& programPath, platform::fs::FileKind kind);

// Tells once a run that file (as the user sees it) was kept and this run's
// changes to it are lost; reason is why it was not read, when known.
// bAtStart: it could not be read when the program started, rather than
// read then and unreadable since.
void TellUnreadFileKept(const std::string& file, const std::string& reason, bool bAtStart = true);
