// Saves of the user's work that failed: settings, controls, records, the
// race roster. Each is shown in a message box naming the file and the
// reason, so that nobody loses a run's changes without a word. While the
// program exits, the failures are gathered and shown in one box at the end.
#pragma once

#include <string>

// reason as the system gives it ("No space left on device"); empty when
// unknown.
void ReportFailedSave(const std::string& file, const std::string& reason);
// The same with the reason of this thread's last failed file write.
void ReportFailedSave(const std::string& file);

void BeginGatheringFailedSaves();
// Shows the gathered failures in one box, when there are any.
void EndGatheringFailedSaves();
