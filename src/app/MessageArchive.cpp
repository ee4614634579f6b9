/*
 * Collects records in memory while the mode is recording and drops them otherwise.
 */
#include "app/MessageArchive.h"

int CMessageArchive::s_nMode = CMessageArchive::kModeClosed;
std::vector<ARCHIVERECORD> CMessageArchive::s_records;

void CMessageArchive::WriteRecord(WORD wMessageId, DWORD dwFlags, std::intptr_t argument,
                                  const void* pPayload, WORD wLength)
{
    if (s_nMode != kModeRecording)
        return;
    // The payload is copied, so the caller may reuse its buffer afterwards.
    const BYTE* bytes = static_cast<const BYTE*>(pPayload);
    s_records.push_back({wMessageId, dwFlags, argument, std::vector<BYTE>(bytes, bytes + wLength)});
}
