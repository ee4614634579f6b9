/*
 * Keeps a file's descriptor and a read-only mapping of it together, reading through the mapping
 * and writing through the descriptor with pwrite. Open builds both in locals and stores them only
 * once every step has succeeded, so a failed Open leaves the object closed. Close, which the
 * destructor, Open and move assignment run first, ends the mapping, so a pointer taken from Data
 * must not be used after it.
 */
#include "platform/fs/MappedFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

bool g_denyWriteAccess = false;
int g_writesBeforeFailure = -1;

} // namespace

void MappedFile::DenyWriteAccess(bool deny) { g_denyWriteAccess = deny; }

void MappedFile::FailWriteAfter(int nWrites) { g_writesBeforeFailure = nWrites; }

MappedFile::~MappedFile() { Close(); }

MappedFile::MappedFile(MappedFile&& other) noexcept { *this = std::move(other); }

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept
{
    if (this != &other) {
        // Closing first means the swaps hand other a closed state (-1, 0, null), so its destructor
        // releases nothing.
        Close();
        std::swap(m_fd, other.m_fd);
        std::swap(m_access, other.m_access);
        std::swap(m_size, other.m_size);
        std::swap(m_data, other.m_data);
    }
    return *this;
}

bool MappedFile::Open(const std::string& nativePath, Access access, fs::FileKind kind, std::string* pReason)
{
    Close();
    if (access == Access::ReadWrite && g_denyWriteAccess) {
        errno = EACCES;
        if (pReason)
            *pReason = std::strerror(errno);
        return false;
    }
    int fd = fs::OpenForReading(nativePath, kind, pReason, access == Access::ReadWrite);
    if (fd < 0)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        if (pReason)
            *pReason = std::strerror(errno);
        ::close(fd);
        return false;
    }
    std::size_t size = static_cast<std::size_t>(info.st_size);
    const std::uint8_t* data = nullptr;
    // mmap rejects a length of zero, so an empty file stays open with null data.
    if (size > 0) {
        void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
        if (mapped == MAP_FAILED) {
            if (pReason)
                *pReason = std::strerror(errno);
            ::close(fd);
            return false;
        }
        data = static_cast<const std::uint8_t*>(mapped);
    }
    m_fd = fd;
    m_access = access;
    m_size = size;
    m_data = data;
    return true;
}

void MappedFile::Close()
{
    if (m_data)
        ::munmap(const_cast<std::uint8_t*>(m_data), m_size);
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_size = 0;
    m_data = nullptr;
}

std::size_t MappedFile::Write(std::size_t offset, const void* bytes, std::size_t size)
{
    if (m_fd < 0 || m_access != Access::ReadWrite || offset >= m_size)
        return 0;
    // With 2 set, two writes pass as the count falls to 0; the third fails and leaves -1, which
    // disarms it.
    if (g_writesBeforeFailure >= 0 && g_writesBeforeFailure-- == 0)
        return 0;
    // offset is below m_size here, so the subtraction cannot wrap: 20 bytes at offset 90 of 100
    // become 10.
    if (size > m_size - offset)
        size = m_size - offset;
    ssize_t written = ::pwrite(m_fd, bytes, size, static_cast<off_t>(offset));
    return written < 0 ? 0 : static_cast<std::size_t>(written);
}

} // namespace platform
