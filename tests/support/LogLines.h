// Reading what the program logged, for tests.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// Starts the log when it has not started (lines logged before that are
// dropped) and empties it.
void StartEmptyLog();

// Every line in the log, oldest first.
std::vector<std::string> LogLines();

// How many lines of the log hold part (a file's name): a file said once is
// in one line.
int CountLogLinesWith(const std::string& part);

} // namespace testsupport
