// A caller that says a failed read in a box of its own holds the reader's
// line back (CallerSaysRefusals) and adds the reader's reason to its text:
// the user reads of the file once, with why.
#pragma once

#include "platform/fs/ReadFile.h"

#include <string>

// text, then the file and why the reader refused it as kind (a folder, too
// large); text alone when it was not refused (missing, damaged).
std::string WithRefusalReason(const std::string& text, const std::string& programPath,
                              platform::fs::FileKind kind);
// Shows text in a box unless it is the text *pLastShown holds, and keeps it
// there: a device reset (at each resize of the window) tries the file again,
// and a user who has read why it failed needs no box at every resize. The
// caller empties *pLastShown when the file loads, so that a later failure is
// said again.
void ShowFailureOnce(std::string* pLastShown, const std::string& text, const char* pszCaption);

// text, the picture's file as this system writes it, and why it was not
// read when the reader did not refuse it: missing, or no picture.
std::string WithPictureFailure(const std::string& text, const std::string& programPath);
