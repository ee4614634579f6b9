#include "support/SanitizerReport.h"

#include <algorithm>
#include <array>

namespace testsupport {

namespace {

// The first line of each kind of report. An undefined-behaviour finding is a
// line of its own naming the source line ("file:12:3: runtime error: ...").
constexpr std::array kReportStarts = {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", ": runtime error: "};

} // namespace

std::optional<std::string> SanitizerReport(const std::string& errorOutput)
{
    std::size_t first = std::string::npos;
    for (const char* start : kReportStarts)
        first = std::min(first, errorOutput.find(start));
    if (first == std::string::npos)
        return std::nullopt;
    const std::size_t lineStart = errorOutput.rfind('\n', first);
    return errorOutput.substr(lineStart == std::string::npos ? 0 : lineStart + 1);
}

} // namespace testsupport
