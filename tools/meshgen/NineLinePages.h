// The nine-line brief's pages as the observer holds them: a sheet of paper
// each, typed with the brief's lines, one line more on every page, and the
// page number at the foot, so that a page change shows at a glance.
#pragma once

#include <string>

namespace meshgen {

constexpr int kNineLinePages = 9;

// The texture of page 0 to 8: "NL000.png" and so on, like its frame.
std::string NineLinePageTexture(int page);
// Writes every page's texture into the folder; false when one cannot be
// written.
bool WriteNineLinePages(const std::string& folder);

} // namespace meshgen
