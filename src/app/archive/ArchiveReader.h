// Walking the records of a message archive held in memory (the mapped
// ".evt" file), forward and backward, trusting nothing in it.
//
// A record is: length (u16, the whole record), message id (u16), time
// (float), flags (u32, bits 0-3 the argument kind: 2 a 4-byte value, 3 a
// 16-byte object identifier, else none), the argument, the payload, and the
// length again. Open walks every record once and stops at the first that is
// damaged: a length too small for its header and argument, one that runs
// past the end, a trailing length that differs from the leading one, a time
// that is not a finite number, a payload shorter than its message needs, or
// one its receiver could not use. Everything after that point is out of
// reach, so a recording cut off half-way still plays up to the cut.
#pragma once

#include "platform/win/WinTypes.h"

#include <cstddef>

struct ARCHIVERECORDVIEW {
    WORD wLength;
    WORD wMessageId;
    float fTime;
    DWORD dwFlags;
    const BYTE* pArgument; // null for no argument
    const BYTE* pPayload;
    WORD wPayloadLength;
};

class CArchiveReader {
public:
    static constexpr char kMagic[] = "TALVEX_MESSAGE_ARCHIVE";
    static constexpr std::size_t kMagicSize = sizeof kMagic - 1;
    static constexpr std::size_t kHeaderSize = 12;
    static constexpr std::size_t kTrailerSize = 2;
    static constexpr DWORD kKindMask = 0xF;
    static constexpr DWORD kKindValue = 2;
    static constexpr DWORD kKindObject = 3;

    // The smallest payload a message id's receiver reads, 0 for any.
    using PayloadNeed = WORD (*)(WORD wMessageId);
    // Whether the receiver of a message id can use the payload (of at least
    // the size it needs); a null check accepts any.
    using PayloadCheck = bool (*)(WORD wMessageId, const BYTE* pPayload);

    // false when the bytes are too short for the magic or do not start
    // with it. The bytes must outlive the reader.
    bool Open(const BYTE* pData, std::size_t size, PayloadNeed need, PayloadCheck check = nullptr);

    // Bytes of whole, valid records after the magic.
    std::size_t GetValidEnd() const { return m_validEnd; }
    bool IsDamaged() const { return m_validEnd != m_size; }
    bool HasRecords() const { return m_validEnd > kMagicSize; }
    // Times of the first and last valid record; 0 without records.
    float GetFirstTime() const { return m_fFirstTime; }
    float GetLastTime() const { return m_fLastTime; }

    // The cursor sits between records: kMagicSize before the first,
    // GetValidEnd() after the last.
    std::size_t GetCursor() const { return m_cursor; }
    void Rewind() { m_cursor = kMagicSize; }
    // The record after / before the cursor; false at either end.
    bool PeekNext(ARCHIVERECORDVIEW* pRecord) const;
    bool PeekPrevious(ARCHIVERECORDVIEW* pRecord) const;
    void StepForward();
    void StepBack();

private:
    // The record at offset, when it is whole and valid within the limit.
    bool ReadAt(std::size_t offset, std::size_t limit, ARCHIVERECORDVIEW* pRecord) const;

    const BYTE* m_pData = nullptr;
    std::size_t m_size = 0;
    std::size_t m_validEnd = 0;
    std::size_t m_cursor = 0;
    PayloadNeed m_need = nullptr;
    PayloadCheck m_check = nullptr;
    float m_fFirstTime = 0;
    float m_fLastTime = 0;
};
