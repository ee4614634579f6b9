// What a program built with the address and undefined-behaviour sanitizers
// wrote about a fault it made, read from its standard error. A journey run
// against such a build fails on any report, wherever the program was when it
// made the fault: during the journey's steps, or while closing.
#pragma once

#include <optional>
#include <string>

namespace testsupport {

// The report, from its first line to the end of the output; nothing when the
// output holds none.
std::optional<std::string> SanitizerReport(const std::string& errorOutput);

} // namespace testsupport
