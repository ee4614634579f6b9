// Saves of the user's work that failed: settings, controls, records, the
// race roster, trial results. Each is shown in a message box naming the file
// and the reason, so that nobody loses a run's changes without a word; every
// box goes into the log as well. While the program exits, the failures are
// gathered and shown in one box at the end.
// A save on a command that has a box of its own names the file in it the
// same way, with FailedSaveText.
#pragma once

#include <string>

// The caption of every box that tells a failed save.
constexpr const char* kSaveFailedCaption = "Save failed";

// "file: reason", the reason being that of this thread's last failed file
// write; the file alone when no reason is known.
std::string FailedSaveText(const std::string& file);
// The same with the reason given. Every box names the file in this
// system's form, with slashes, whatever form the program keeps it in.
std::string FailedSaveText(const std::string& file, const std::string& reason);

// What a file written as a stream and not finished left where it was to
// go, which it replaces only once whole: "<file> is as it was before." or
// "no file was made."
std::string LeftInPlaceText(const std::string& file, bool bReplacesAFile);

// reason as the system gives it ("No space left on device"); empty when
// unknown.
void ReportFailedSave(const std::string& file, const std::string& reason);
// The same with the reason of this thread's last failed file write.
void ReportFailedSave(const std::string& file);

// Gatherings may nest; the failures are shown when the outermost one ends.
void BeginGatheringFailedSaves();
// Shows the gathered failures in one box, when there are any.
void EndGatheringFailedSaves();
// Whether a failure reported now joins the gathered ones.
bool IsGatheringFailedSaves();
