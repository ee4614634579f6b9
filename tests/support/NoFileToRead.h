// What may stand where a file of the program belongs and is no file it can
// read: a folder, a named pipe, a link to a device, a loop of links, an
// empty file. Each with the words the reader's reason for it holds, for the
// tables of tests that check a refusal is said once and with a reason that
// fits.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace testsupport {

struct NoFileToRead {
    const char* what;
    void (*make)(const std::string& path);
    const char* reason;
};

inline const NoFileToRead kNoFileToRead[] = {
    {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }, "it is a folder"},
    {"a named pipe", [](const std::string& path) { ::mkfifo(path.c_str(), 0644); }, "it is a named pipe (fifo)"},
    {"a link to a device", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
     "it is a device"},
    {"a loop of links", [](const std::string& path) { std::filesystem::create_symlink(path, path); },
     "it is a loop of symbolic links"},
    {"an empty file", [](const std::string& path) { std::ofstream{path}; }, "the file is empty"},
};

} // namespace testsupport
