// A file holding more of something than the program can use (a damaged or
// hostile file: a mission of a hundred thousand waypoints). Reading stops at
// the limit and the user is told which file and what limit.
#pragma once

#include <string>

// what: the plural of what the file holds ("waypoints").
void ReportFileLimit(const std::string& file, const char* what, int limit);
