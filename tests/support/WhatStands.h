// What stands at a path, in a few words, for tests that check that nothing
// replaced it: the target of a link, the kind of what is no regular file,
// or a regular file's size and time of writing.
#pragma once

#include <string>

namespace testsupport {

std::string WhatStands(const std::string& path);

} // namespace testsupport
