// A folder the program may not write, for journeys that run the program as
// the test's own user: read-only for an ordinary user; for root, whom
// permission bits do not stop, a read-only file system, or where none may be
// mounted here, a file standing where the folder should be.
#pragma once

#include <filesystem>

namespace testsupport {

class UnwritableFolder {
public:
    explicit UnwritableFolder(std::filesystem::path path);
    ~UnwritableFolder();
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    void MakeWritable();

private:
    std::filesystem::path m_path;
    bool m_bMounted = false;
};

} // namespace testsupport
