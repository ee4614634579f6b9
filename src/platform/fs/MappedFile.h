// A file kept open and mapped into memory.
//
// Offers: opening an existing file for reading and writing, or for reading
// only; its size and its bytes through a shared read-only mapping (so reads
// see every write at once); writing bytes in place at an offset. A file of
// 0 bytes opens but maps nothing.
// Does not offer: growing the file, exclusive locking.
#pragma once

#include "platform/fs/ReadFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class MappedFile {
public:
    enum class Access { ReadWrite, ReadOnly };

    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;

    // Only a regular file within the kind's size opens (see ReadFile.h); a
    // file refused for what it is has been said. False with the reason in
    // *pReason when given.
    bool Open(const std::string& nativePath, Access access, fs::FileKind kind, std::string* pReason = nullptr);
    void Close();

    bool IsOpen() const { return m_fd >= 0; }
    Access GetAccess() const { return m_access; }
    std::size_t Size() const { return m_size; }
    const std::uint8_t* Data() const { return m_data; }

    // Test seam: while set, opening for reading and writing fails as it does
    // for a write-protected file (tests run as root, who may write anything).
    static void DenyWriteAccess(bool deny);
    // Test seam: after that many more writes succeed, the next one writes
    // nothing, as a passing I/O error would; later writes succeed again. A
    // negative count cancels the failure.
    static void FailWriteAfter(int nWrites);

    // Bytes written; fewer than size when the file is read only or the range
    // runs past its end (the file never grows).
    std::size_t Write(std::size_t offset, const void* bytes, std::size_t size);

private:
    int m_fd = -1;
    Access m_access = Access::ReadOnly;
    std::size_t m_size = 0;
    const std::uint8_t* m_data = nullptr;
};

} // namespace platform
