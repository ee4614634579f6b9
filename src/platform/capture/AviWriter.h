// Uncompressed AVI video files.
//
// Offers: one video stream of 24-bit DIB frames (blue, green, red; rows
// stored bottom-up, so the stream's format header has a positive height),
// at a whole number of frames per second, every frame a key frame, each
// appended as one sample; files past the first gigabyte are kept readable
// through the OpenDML extension; every failure keeps its reason in words,
// for the caller to name the file and the reason; a file written whole or
// not at all: the frames go to a temporary file beside it, which replaces
// it only once the video is finished, so a full disk never costs the file
// that stood there. Built on FFmpeg's libavformat.
// Does not offer: compression, audio, other pixel formats, reading.
#pragma once

#include "platform/fs/AtomicFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct AVFormatContext;
struct AVStream;

namespace platform::capture {

class AviWriter {
public:
    AviWriter() = default;
    ~AviWriter();
    AviWriter(const AviWriter&) = delete;
    AviWriter& operator=(const AviWriter&) = delete;

    // Begins the file, through a symbolic link to the file it names; false
    // when it cannot be written. The file itself is made, or replaced, by
    // a Close that finishes it.
    bool Open(const std::string& path);
    // The file's one video stream; false when the file is not open or the
    // stream cannot be made.
    bool CreateStream();
    // The stream's format; false without a stream, or when the format is
    // refused. Width must be a multiple of 4 (rows carry no padding).
    bool SetFormat(int width, int height, int framesPerSecond);
    // One frame of width * 3 * height bytes, rows bottom-up; false on a
    // write failure or before the format is set.
    bool WriteFrame(const std::uint8_t* pixels, std::size_t size);
    // Finishes the file's index and puts the file in place; safe when
    // nothing is open. After any failure nothing is put in place and what
    // stood there stays. False when what was still to go out could not be
    // written, unless a write had failed before: that failure is the one to
    // tell, once.
    bool Close();

    bool IsOpen() const { return m_pContext != nullptr; }
    // Whether a file stood where the last one opened goes: after a failure,
    // that file is the one left.
    bool ReplacesAFile() const { return m_replacement.ReplacesAFile(); }
    bool HasStream() const { return m_pStream != nullptr; }
    // The file last opened, as it was named.
    const std::string& GetPath() const { return m_strPath; }
    // Why the last failure happened ("Permission denied", "No space left on
    // device", "the file is write-protected").
    const std::string& GetError() const { return m_strError; }

private:
    bool Fail(const std::string& reason);
    // Whether a call and the file's buffer, when it last went to the disk,
    // met no failure; a failure is noted.
    bool Succeeded(int result);

    AVFormatContext* m_pContext = nullptr;
    AVStream* m_pStream = nullptr;
    platform::PendingReplacement m_replacement;
    std::string m_strPath;
    std::string m_strError;
    bool m_bFailed = false;
    bool m_bHeaderWritten = false;
    std::int64_t m_nNextFrame = 0;
    std::size_t m_nFrameBytes = 0;
};

} // namespace platform::capture
