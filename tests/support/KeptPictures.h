// Pictures a test writes for a person to look at. Each test has a folder of
// its own in the build tree: emptied when the test starts, removed when it
// passes, and kept when it fails, with the failure's output saying where.
// Two checkouts or two test programs never write to the same file.
#pragma once

#include <string>

namespace testsupport {

// The path to write a picture of the running test under (a plain file name,
// e.g. "flight_1.png"); its folder is made on the way.
std::string PictureFile(const std::string& name);

// Whether the test running has failed so far, so that a helper can keep a
// picture of what went wrong.
bool RunningTestHasFailed();

// Sets the folders' clean-up going for the test program; once, from main.
void KeepPicturesOnlyOfFailedTests();

} // namespace testsupport
