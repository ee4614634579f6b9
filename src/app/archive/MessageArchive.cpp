#include "app/archive/MessageArchive.h"

#include "app/archive/PlayControls.h"
#include "app/log/Log.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/MappedFile.h"
#include "platform/fs/Path.h"
#include "platform/fs/ReadFile.h"
#include "platform/uuid/Uuid.h"
#include "scene/objects/GameObject.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

// What the receivers read of each message's payload: the camera its world
// matrix, near, far and field of view.
constexpr WORD kCameraPayloadSize = 76;

WORD PayloadNeeded(WORD wMessageId)
{
    return wMessageId == CMessageArchive::kMessageCamera ? kCameraPayloadSize : 0;
}

// A camera handed a matrix or field of view that is no number shows
// nothing but sky, and keeps it until the next good record.
bool PayloadUsable(WORD wMessageId, const BYTE* pPayload)
{
    if (wMessageId != CMessageArchive::kMessageCamera)
        return true;
    float values[kCameraPayloadSize / sizeof(float)];
    std::memcpy(values, pPayload, sizeof values);
    return std::all_of(std::begin(values), std::end(values), [](float v) { return std::isfinite(v); });
}

// The receiver and message of a record: a record passed going backward is
// replaced by the last earlier one with the same key.
bool SameAddressee(const ARCHIVERECORDVIEW& a, const ARCHIVERECORDVIEW& b)
{
    return a.wMessageId == b.wMessageId && a.pArgument && b.pArgument
        && std::memcmp(a.pArgument, b.pArgument, sizeof(UUID)) == 0;
}

platform::MappedFile g_mapping;
CArchiveReader g_reader;
std::FILE* g_pFile = nullptr;
std::string g_path;             // as the caller named it, for messages
std::string g_nativePath;
// A recording goes to a temporary file beside its own, which takes its
// place once the recording is whole: a recording that cannot even begin
// leaves the file that stood there as it was.
platform::PendingReplacement g_replacement;
std::size_t g_wholeBytes = 0;   // of the recording up to its last whole record

// Why the last open failed, in words for the user. An open from the play
// controls is told in their box, which the log takes as every box, so the
// open itself logs nothing more then.
std::string g_strOpenFailure;
bool g_bLogOpenFailure = true;
// While the recording begins, a failed write is a failed open, told as one.
bool g_bBeginning = false;

void LogWithPath(const char* pszFormat, const std::string& path)
{
    std::vector<char> line(std::strlen(pszFormat) + path.size() + 1);
    std::snprintf(line.data(), line.size(), pszFormat, path.c_str());
    LogPrint(line.data());
}

// The reason is kept for the caller and, with the path, logged.
int FailOpen(const char* pszFormat, const std::string& reason)
{
    g_strOpenFailure = reason;
    if (g_bLogOpenFailure)
        LogWithPath((pszFormat + (": " + reason)).c_str(), g_path);
    return 0;
}

void PutWord(BYTE* p, WORD value)
{
    p[0] = static_cast<BYTE>(value);
    p[1] = static_cast<BYTE>(value >> 8);
}

} // namespace

int CMessageArchive::s_nMode = CMessageArchive::kModeClosed;
int CMessageArchive::s_nPlayState = CMessageArchive::kStateClosed;
float CMessageArchive::s_fStartTime = 0;
float CMessageArchive::s_fEndTime = 0;
float CMessageArchive::s_fPlaybackTime = 0;

int CMessageArchive::Open(int nMode, const char* pszPath)
{
    if (nMode == s_nMode)
        return 1;
    if (nMode != kModePlayback && nMode != kModeRecording)
        return 0;
    Close();
    g_path = pszPath ? pszPath : "";
    g_nativePath = platform::fs::ToNativePath(g_path);
    return nMode == kModePlayback ? OpenPlayback(pszPath) : OpenRecording(pszPath);
}

const std::string& CMessageArchive::GetOpenFailure() { return g_strOpenFailure; }

int CMessageArchive::OpenUnlogged(int nMode, const char* pszPath)
{
    g_bLogOpenFailure = false;
    const int opened = Open(nMode, pszPath);
    g_bLogOpenFailure = true;
    return opened;
}

int CMessageArchive::OpenPlayback(const char*)
{
    std::string reason;
    bool bOpened = false;
    {
        // The refusal is told once, with its reason: in the line below, or
        // in the box of the caller that opens unlogged.
        platform::fs::CallerSaysRefusals callerSays;
        bOpened = g_mapping.Open(g_nativePath, platform::MappedFile::Access::ReadOnly,
                                 platform::fs::FileKind::kRecording, &reason);
    }
    if (!bOpened)
        return FailOpen("ERROR opening archive file %s", reason);
    if (g_mapping.Size() == 0) {
        g_mapping.Close();
        return FailOpen("ERROR: File mapping failed for %s", "the file is empty");
    }
    if (!g_reader.Open(g_mapping.Data(), g_mapping.Size(), PayloadNeeded, PayloadUsable)) {
        g_mapping.Close();
        return FailOpen("ERROR: Invalid header on file %s", "it does not begin as a message archive");
    }
    if (g_reader.IsDamaged()) {
        char where[32];
        std::snprintf(where, sizeof where, "%zu", g_reader.GetValidEnd());
        LogWithPath(("ERROR: Archive file %s is damaged after byte " + std::string(where)
                     + "; only the records before it play").c_str(), g_path);
    }
    // Without a record, start and end coincide and playback ends at once.
    s_fStartTime = s_fPlaybackTime = g_reader.GetFirstTime();
    s_fEndTime = g_reader.GetLastTime();
    s_nMode = kModePlayback;
    return 1;
}

int CMessageArchive::OpenRecording(const char*)
{
    // Refused as every save is refused, in the same words.
    if (!g_replacement.Begin(g_nativePath))
        return FailOpen("ERROR opening archive file %s", platform::LastWriteError());
    g_pFile = std::fopen(g_replacement.TemporaryPath().c_str(), "wb");
    if (!g_pFile) {
        const std::string reason = std::strerror(errno);
        g_replacement.Abandon();
        return FailOpen("ERROR opening archive file %s", reason);
    }
    g_wholeBytes = 0;
    s_nMode = kModeRecording;
    g_bBeginning = true;
    if (WriteWhole(CArchiveReader::kMagic, CArchiveReader::kMagicSize)) {
        s_fStartTime = CGameObject::GetTime();
        ArchiveObjects(1);
    }
    g_bBeginning = false;
    if (s_nMode != kModeRecording)
        return FailOpen("ERROR opening archive file %s", g_strOpenFailure);
    return 1;
}

bool CMessageArchive::HasRecords() { return s_nMode == kModePlayback && g_reader.HasRecords(); }

void CMessageArchive::Close()
{
    if (s_nMode == kModePlayback) {
        g_mapping.Close();
    } else if (s_nMode == kModeRecording) {
        // A failed write of the end record stops the recording itself.
        WriteRecord(kMessageEnd, 0, 0, nullptr, 0);
        if (g_pFile) {
            if (std::fclose(g_pFile) != 0)
                LogWithPath("ERROR: Closing archive file %s failed", g_path);
            g_pFile = nullptr;
            PutRecordingInPlace(nullptr);
        }
    }
    s_nMode = kModeClosed;
}

// Each record goes out in one piece and is flushed, so that a failure
// leaves at most one partial record, which StopAfterWriteFailure cuts off.
bool CMessageArchive::WriteWhole(const void* pBytes, std::size_t size)
{
    errno = 0;
    if (std::fwrite(pBytes, 1, size, g_pFile) == size && std::fflush(g_pFile) == 0) {
        g_wholeBytes += size;
        return true;
    }
    StopAfterWriteFailure(std::strerror(errno ? errno : EIO));
    return false;
}

// The archive is closed and whole before the box: while the box waits, the
// dialog already shows the recording stopped, and nothing writes to it.
void CMessageArchive::StopAfterWriteFailure(const std::string& reason)
{
    std::fclose(g_pFile);
    g_pFile = nullptr;
    s_nMode = kModeClosed;
    SetPlayState(kStateClosed);
    CutBackToWholeRecords();
    if (g_bBeginning) {
        g_replacement.Abandon();
        g_strOpenFailure = reason;
    } else {
        PutRecordingInPlace(&reason);
    }
}

// The whole records take the file's place; the box says what is left.
void CMessageArchive::PutRecordingInPlace(const std::string* pStopReason)
{
    const bool bReplacesAFile = g_replacement.ReplacesAFile();
    if (!g_replacement.Commit(true))
        TellRecordingLost(g_path, platform::LastWriteError(), bReplacesAFile);
    else if (pStopReason)
        TellRecordingStopped(g_path, *pStopReason);
}

void CMessageArchive::CutBackToWholeRecords()
{
    const std::string& file = g_replacement.TemporaryPath();
    std::error_code ignored;
    std::filesystem::resize_file(file, g_wholeBytes, ignored);
    if (g_wholeBytes < CArchiveReader::kMagicSize)
        return;
    // The end record, when there is room for it; a reader copes without.
    BYTE end[CArchiveReader::kHeaderSize + CArchiveReader::kTrailerSize] = {};
    const float time = CGameObject::GetTime();
    PutWord(end, sizeof end);
    PutWord(end + 2, kMessageEnd);
    std::memcpy(end + 4, &time, sizeof time);
    PutWord(end + sizeof end - 2, sizeof end);
    if (std::FILE* stream = std::fopen(file.c_str(), "ab")) {
        if (std::fwrite(end, 1, sizeof end, stream) != sizeof end)
            std::filesystem::resize_file(file, g_wholeBytes, ignored);
        std::fclose(stream);
    }
}

void CMessageArchive::WriteRecord(WORD wMessageId, DWORD dwFlags, std::intptr_t argument,
                                  const void* pPayload, WORD wLength)
{
    if (s_nMode != kModeRecording)
        return;
    const DWORD kind = dwFlags & CArchiveReader::kKindMask;
    const std::size_t argumentSize =
        kind == CArchiveReader::kKindValue ? 4 : kind == CArchiveReader::kKindObject ? 16 : 0;
    const std::size_t length = CArchiveReader::kHeaderSize + argumentSize + (pPayload ? wLength : 0)
        + CArchiveReader::kTrailerSize;
    // A length that does not fit its 16 bits would frame the records wrongly.
    if (length > 0xFFFF) {
        LogPrint("ERROR: Archive record too long; not written");
        return;
    }
    std::vector<BYTE> record(length);
    const float time = CGameObject::GetTime();
    PutWord(record.data(), static_cast<WORD>(length));
    PutWord(record.data() + 2, wMessageId);
    std::memcpy(record.data() + 4, &time, sizeof time);
    std::memcpy(record.data() + 8, &dwFlags, sizeof dwFlags);
    BYTE* p = record.data() + CArchiveReader::kHeaderSize;
    if (kind == CArchiveReader::kKindValue) {
        const auto value = static_cast<DWORD>(argument);
        std::memcpy(p, &value, sizeof value);
    } else if (kind == CArchiveReader::kKindObject) {
        auto* object = reinterpret_cast<CGameObject*>(argument);
        UUID id{};
        if (object)
            id = *object->GetUUID(true);
        std::memcpy(p, &id, sizeof id);
    }
    if (pPayload)
        std::memcpy(p + argumentSize, pPayload, wLength);
    PutWord(record.data() + length - 2, static_cast<WORD>(length));
    WriteWhole(record.data(), record.size());
}

void CMessageArchive::ArchiveObjects(int force)
{
    if (s_nMode == kModeRecording)
        CGameObject::ArchiveAll(force);
}

void CMessageArchive::Tick()
{
    if (s_nMode == kModePlayback)
        PlaybackStep();
    ArchiveObjects(0);
}

void CMessageArchive::PlaybackStep()
{
    const float elapsed = CGameObject::GetElapsedTime();
    if (s_nPlayState == kStatePlaying)
        s_fPlaybackTime += elapsed;
    else if (s_nPlayState == kStateFastForward)
        s_fPlaybackTime += 2 * elapsed;
    else if (s_nPlayState == kStateRewind)
        s_fPlaybackTime -= 2 * elapsed;
    CPlayControls::ShowPosition();

    ARCHIVERECORDVIEW record;
    std::vector<ARCHIVERECORDVIEW> passedBack;
    while (s_nMode == kModePlayback) {
        if (g_reader.PeekNext(&record) && s_fPlaybackTime >= record.fTime) {
            g_reader.StepForward();
            Dispatch(record);
        } else if (g_reader.PeekPrevious(&record) && s_fPlaybackTime < record.fTime) {
            g_reader.StepBack();
            if ((record.dwFlags & CArchiveReader::kKindMask) == CArchiveReader::kKindObject)
                passedBack.push_back(record);
        } else {
            break;
        }
    }
    if (s_nMode == kModePlayback)
        DeliverInEffect(passedBack);
    if (s_nMode == kModePlayback
        && (s_fPlaybackTime >= s_fEndTime || s_fPlaybackTime < s_fStartTime)) {
        Close();
        SetPlayState(kStateClosed);
    }
}

// Going backward, what the receivers must show is what was in effect at the
// new time: for each receiver passed, its last record before the cursor, or
// nothing when the time went before its first. So playback shows the same
// at any time, whichever way it came there.
void CMessageArchive::DeliverInEffect(std::vector<ARCHIVERECORDVIEW> passed)
{
    CArchiveReader earlier = g_reader;
    ARCHIVERECORDVIEW record;
    while (!passed.empty() && earlier.PeekPrevious(&record)) {
        earlier.StepBack();
        const std::size_t waiting = passed.size();
        passed.erase(std::remove_if(passed.begin(), passed.end(),
                                    [&](const ARCHIVERECORDVIEW& p) { return SameAddressee(p, record); }),
                     passed.end());
        if (passed.size() != waiting)
            Dispatch(record);
    }
}

void CMessageArchive::Dispatch(const ARCHIVERECORDVIEW& record)
{
    if ((record.dwFlags & CArchiveReader::kKindMask) != CArchiveReader::kKindObject)
        return;
    UUID id;
    std::memcpy(&id, record.pArgument, sizeof id);
    if (CGameObject* object = CGameObject::FindByUUID(&id)) {
        object->PlayArchiveMessage(record.wMessageId, record.pPayload);
        return;
    }
    LogWithPath("ERROR: Can't find object for UUID %s", platform::UuidToText(id));
}
