// The message archive's reader on arbitrary bytes: it must never read
// outside them, and walking back from the end of what it accepted must
// retrace exactly the records it walked forward.
#include "app/archive/ArchiveReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

WORD CameraNeeds(WORD wMessageId) { return wMessageId == 1 ? 76 : 0; }

// Touches every byte a record view points at, so the sanitizer sees any
// that lie outside the input.
unsigned Touch(const ARCHIVERECORDVIEW& record)
{
    unsigned sum = record.wMessageId;
    if (record.pArgument)
        for (int i = 0; i < 16 && (record.dwFlags & 0xF) == 3; ++i)
            sum += record.pArgument[i];
    for (WORD i = 0; i < record.wPayloadLength; ++i)
        sum += record.pPayload[i];
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly the input's size, so reading past it is caught.
    std::vector<BYTE> bytes(data, data + size);
    CArchiveReader reader;
    if (!reader.Open(bytes.data(), bytes.size(), CameraNeeds))
        return 0;
    volatile unsigned sink = 0;
    std::vector<std::size_t> forward;
    for (ARCHIVERECORDVIEW record; reader.PeekNext(&record); reader.StepForward()) {
        forward.push_back(reader.GetCursor());
        sink = sink + Touch(record);
    }
    if (reader.GetCursor() != reader.GetValidEnd())
        std::abort();
    for (ARCHIVERECORDVIEW record; reader.PeekPrevious(&record); reader.StepBack()) {
        sink = sink + Touch(record);
        if (forward.empty() || forward.back() != reader.GetCursor() - record.wLength)
            std::abort();
        forward.pop_back();
    }
    if (!forward.empty() || reader.GetCursor() != CArchiveReader::kMagicSize)
        std::abort();
    return 0;
}
