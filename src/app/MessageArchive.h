// The message archive that records and replays experiments. So far what the
// scene objects ask of it: its mode, and writing one record while it records.
// Records are kept in memory until the archive file itself is built.
#pragma once

#include "platform/win/WinTypes.h"

#include <cstdint>
#include <vector>

class CGameObject;

struct ARCHIVERECORD {
    WORD wMessageId;
    DWORD dwFlags;
    std::intptr_t argument; // a value, or the scene object it concerns
    std::vector<BYTE> payload;
};

class CMessageArchive {
public:
    static constexpr int kModeClosed = 0;
    static constexpr int kModePlayback = 1;
    static constexpr int kModeRecording = 2;

    static int GetMode() { return s_nMode; }
    // The frame's playback step; nothing to play until archive files exist.
    static void Tick() {}
    static void Close() { s_nMode = kModeClosed; }
    // Appends one record while recording; otherwise nothing.
    static void WriteRecord(WORD wMessageId, DWORD dwFlags, std::intptr_t argument,
                            const void* pPayload, WORD wLength);

    // Until recording and playback to files exist: switching the mode by
    // hand and reading what was recorded.
    static void SetMode(int nMode) { s_nMode = nMode; }
    static const std::vector<ARCHIVERECORD>& GetRecords() { return s_records; }
    static void ClearRecords() { s_records.clear(); }

private:
    static int s_nMode;
    static std::vector<ARCHIVERECORD> s_records;
};
