// A scratch working folder of the fuzz process, in memory where the machine
// has /dev/shm: the file readers find their files relative to it, as the
// program finds its data folders relative to its working directory. It is
// removed when the process ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fuzzsupport {

inline void EnterScratchFolder(const char* name)
{
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    static const std::filesystem::path folder =
        std::filesystem::path(base) / ("brelmora-fuzz-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    });
}

inline void WriteBytes(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
}

} // namespace fuzzsupport
