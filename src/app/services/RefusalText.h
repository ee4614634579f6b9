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

// text, the picture's file as this system writes it, and why it was not
// read when the reader did not refuse it: missing, or no picture.
std::string WithPictureFailure(const std::string& text, const std::string& programPath);
