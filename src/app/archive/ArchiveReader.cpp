/*
 * Turns archive bytes into checked record views and moves a cursor over them. Open runs ReadAt
 * from the magic up to the first record it refuses and sets m_validEnd there. Peeks go through the
 * same ReadAt, and steps move by the length a peek found. The pointers in a view lead into the
 * caller's bytes.
 */
#include "app/archive/ArchiveReader.h"

#include <cmath>
#include <cstring>

namespace {

WORD ReadWord(const BYTE* p) { return static_cast<WORD>(p[0] | p[1] << 8); }

DWORD ReadDword(const BYTE* p)
{
    // The top byte is widened before the shift, since a set high bit would not fit a signed int.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<DWORD>(p[3]) << 24;
}

std::size_t ArgumentSize(DWORD dwFlags)
{
    switch (dwFlags & CArchiveReader::kKindMask) {
    case CArchiveReader::kKindValue: return 4;
    case CArchiveReader::kKindObject: return 16;
    default: return 0;
    }
}

} // namespace

bool CArchiveReader::Open(const BYTE* pData, std::size_t size, PayloadNeed need, PayloadCheck check)
{
    m_pData = pData;
    m_size = size;
    m_need = need;
    m_check = check;
    m_validEnd = m_cursor = kMagicSize;
    m_fFirstTime = m_fLastTime = 0;
    if (!pData || size < kMagicSize || std::memcmp(pData, kMagic, kMagicSize) != 0) {
        // With all three at zero, both peeks return false after a failed Open.
        m_size = m_validEnd = m_cursor = 0;
        return false;
    }
    ARCHIVERECORDVIEW record;
    while (ReadAt(m_validEnd, m_size, &record)) {
        if (m_validEnd == kMagicSize)
            m_fFirstTime = record.fTime;
        m_fLastTime = record.fTime;
        m_validEnd += record.wLength;
    }
    return true;
}

bool CArchiveReader::ReadAt(std::size_t offset, std::size_t limit, ARCHIVERECORDVIEW* pRecord) const
{
    // The order matters: the sizes are unsigned, so limit - offset would wrap if offset were past
    // the limit.
    if (offset < kMagicSize || offset > limit || limit - offset < kHeaderSize + kTrailerSize)
        return false;
    const BYTE* p = m_pData + offset;
    const WORD length = ReadWord(p);
    const DWORD flags = ReadDword(p + 8);
    const std::size_t argument = ArgumentSize(flags);
    // A record with a 4-byte value needs at least 12 + 4 + 2 = 18 bytes; a length of 20 leaves a
    // payload of 2. The trailer is read last, once the length is known to lie within the limit.
    if (length < kHeaderSize + argument + kTrailerSize || length > limit - offset
        || ReadWord(p + length - kTrailerSize) != length)
        return false;
    const WORD payload = static_cast<WORD>(length - kHeaderSize - argument - kTrailerSize);
    const WORD id = ReadWord(p + 2);
    if (argument == 16 && m_need && payload < m_need(id))
        return false;
    // Times order the records; one that is no number has no place among them.
    float time;
    std::memcpy(&time, p + 4, sizeof time);
    if (!std::isfinite(time))
        return false;
    // This comes after the size test because the check may read as many bytes as m_need asked for.
    if (argument == 16 && m_check && !m_check(id, p + kHeaderSize + argument))
        return false;
    pRecord->wLength = length;
    pRecord->wMessageId = id;
    pRecord->fTime = time;
    pRecord->dwFlags = flags;
    pRecord->pArgument = argument ? p + kHeaderSize : nullptr;
    pRecord->pPayload = p + kHeaderSize + argument;
    pRecord->wPayloadLength = payload;
    return true;
}

bool CArchiveReader::PeekNext(ARCHIVERECORDVIEW* pRecord) const
{
    return m_cursor < m_validEnd && ReadAt(m_cursor, m_validEnd, pRecord);
}

bool CArchiveReader::PeekPrevious(ARCHIVERECORDVIEW* pRecord) const
{
    // The magic takes 22 bytes and the smallest record 14, so no record can end before offset 36.
    if (m_cursor < kMagicSize + kHeaderSize + kTrailerSize || m_cursor > m_validEnd)
        return false;
    // The trailing length leads back to the record's start: with the cursor at 54 and a trailer of
    // 18, it begins at 36. ReadAt must then find the same length there, so that the record ends
    // exactly at the cursor.
    const WORD length = ReadWord(m_pData + m_cursor - kTrailerSize);
    if (length > m_cursor - kMagicSize)
        return false;
    return ReadAt(m_cursor - length, m_cursor, pRecord) && pRecord->wLength == length;
}

void CArchiveReader::StepForward()
{
    ARCHIVERECORDVIEW record;
    if (PeekNext(&record))
        m_cursor += record.wLength;
}

void CArchiveReader::StepBack()
{
    ARCHIVERECORDVIEW record;
    // Before the first record the peek fails and the cursor stays put.
    if (PeekPrevious(&record))
        m_cursor -= record.wLength;
}
