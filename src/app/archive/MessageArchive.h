// The message archive that records and replays experiments: a stream of
// time-stamped messages that scene objects write about themselves, kept in
// an ".evt" file (the magic "TALVEX_MESSAGE_ARCHIVE", then records framed
// by their length at both ends, see ArchiveReader.h) and played back by
// handing each message, in time order, to the object it names.
//
// There is one archive, all static. Recording writes every record straight
// to the file; a write that fails is told, recording stops, and the
// file is cut back to its last whole record with an end record after it.
// Playback reads the file through one read-only mapping, walks it forward,
// fast or backward as the play state says, and never trusts a record: the
// first damaged one ends what can be played. The "Play controls" dialog
// (CPlayControls) drives it and shows its play state. Main thread only.
#pragma once

#include "app/archive/ArchiveReader.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class CMessageArchive {
public:
    static constexpr int kModeClosed = 0;
    static constexpr int kModePlayback = 1;
    static constexpr int kModeRecording = 2;

    static constexpr int kStateClosed = 0;
    static constexpr int kStatePlaying = 1;
    static constexpr int kStateRecording = 2;
    static constexpr int kStatePaused = 3;
    static constexpr int kStateFastForward = 4;
    static constexpr int kStateRewind = 5;

    // Message ids in use.
    static constexpr WORD kMessageCamera = 1;
    static constexpr WORD kMessageEnd = 2;

    // 1 on success or when the archive is in that mode already; another open
    // mode is closed first.
    static int Open(int nMode, const char* pszPath);
    // Why the last Open failed, in words for the user ("Permission denied").
    static const std::string& GetOpenFailure();
    static void Close();
    static int GetMode() { return s_nMode; }
    // In playback, whether the archive holds a whole record to play.
    static bool HasRecords();

    // Appends one record while recording, else nothing. For argument kind 2
    // the argument is the value, for kind 3 the scene object (written as its
    // identifier).
    static void WriteRecord(WORD wMessageId, DWORD dwFlags, std::intptr_t argument,
                            const void* pPayload, WORD wLength);
    // While recording, every scene object archives itself.
    static void ArchiveObjects(int force);
    // Once a frame, as the application update's last step.
    static void Tick();

    // The modeless "Play controls" dialog, one at a time, owned by the main
    // window: the menu opens it (nothing when it is open) and shows it as
    // open while GetPlayControls is not null.
    static HWND OpenPlayControls(HWND hMainWindow);
    static HWND GetPlayControls();
    // Opens with the name in the dialog's file field. Recording into a file
    // that exists asks first; a failure is shown. 1 on success or when the
    // archive is in that mode already.
    static int OpenFromDialog(int nMode);

    // What the play controls drive: the play state, stepping and scrubbing.
    static int GetPlayState() { return s_nPlayState; }
    // Sets the dialog's controls for the state too, while it is open.
    static void SetPlayState(int nState);
    static float GetStartTime() { return s_fStartTime; }
    static float GetEndTime() { return s_fEndTime; }
    static float GetPlaybackTime() { return s_fPlaybackTime; }
    // The records passed are delivered at the next tick.
    static void SetPlaybackTime(float fTime) { s_fPlaybackTime = fTime; }
    // The playback time on the position slider's scale, 0 to kPositionSteps.
    static constexpr int kPositionSteps = 1000;
    static int GetPosition();
    static void SetPosition(int nPosition);
    // "minutes:seconds" into the recording or playback; "0:00" when closed.
    static std::string GetTimeText();

private:
    // Open for a caller that tells a failure itself: nothing is logged.
    static int OpenUnlogged(int nMode, const char* pszPath);
    static int OpenPlayback(const char* pszPath);
    static int OpenRecording(const char* pszPath);
    static void PlaybackStep();
    static void DeliverInEffect(std::vector<ARCHIVERECORDVIEW> passed);
    static void Dispatch(const ARCHIVERECORDVIEW& record);
    static bool WriteWhole(const void* pBytes, std::size_t size);
    static void StopAfterWriteFailure(const std::string& reason);
    static void CutBackToWholeRecords();
    static void PutRecordingInPlace(const std::string* pStopReason);
    // The box, which the log takes as every box, that names the file and
    // why the recording stopped.
    static void TellRecordingStopped(const std::string& path, const std::string& reason);
    // The same for a recording that could not take the file's place.
    static void TellRecordingLost(const std::string& path, const std::string& reason, bool bReplacesAFile);

    static int s_nMode;
    static int s_nPlayState;
    static float s_fStartTime;
    static float s_fEndTime;
    static float s_fPlaybackTime;
};
