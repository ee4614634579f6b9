#include "support/UnwritableFolder.h"

#include "support/Unprivileged.h"

#include <fstream>
#include <sys/mount.h>

namespace testsupport {

namespace fs = std::filesystem;

UnwritableFolder::UnwritableFolder(fs::path path) : m_path(std::move(path))
{
    fs::create_directory(m_path);
    if (!RunsAsRoot())
        fs::permissions(m_path, fs::perms(0555));
    else if (::mount("tmpfs", m_path.c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0)
        m_bMounted = true;
    else {
        fs::remove(m_path);
        std::ofstream(m_path) << "not a folder";
    }
}

UnwritableFolder::~UnwritableFolder() { MakeWritable(); }

void UnwritableFolder::MakeWritable()
{
    // Unmounted first, since a read-only mount would refuse the mode change below. MNT_DETACH
    // succeeds even while something still has the folder open.
    if (m_bMounted && ::umount2(m_path.c_str(), MNT_DETACH) == 0)
        m_bMounted = false;
    if (fs::is_regular_file(m_path)) {
        fs::remove(m_path);
        fs::create_directory(m_path);
    }
    fs::permissions(m_path, fs::perms(0755));
}

} // namespace testsupport
