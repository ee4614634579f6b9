// Uncompressed AVI video files.
//
// Offers: one video stream of 24-bit DIB frames (blue, green, red; rows
// stored bottom-up, so the stream's format header has a positive height),
// at a whole number of frames per second, every frame a key frame, each
// appended as one sample; files past the first gigabyte are kept readable
// through the OpenDML extension. Built on FFmpeg's libavformat.
// Does not offer: compression, audio, other pixel formats, reading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct AVFormatContext;

namespace platform::capture {

class AviWriter {
public:
    AviWriter() = default;
    ~AviWriter();
    AviWriter(const AviWriter&) = delete;
    AviWriter& operator=(const AviWriter&) = delete;

    // Creates (or replaces) the file; false when it cannot be written.
    bool Open(const std::string& path);
    // The stream's format; false when the file is not open or the format is
    // refused. Width must be a multiple of 4 (rows carry no padding).
    bool SetFormat(int width, int height, int framesPerSecond);
    // One frame of width * 3 * height bytes, rows bottom-up; false on a
    // write failure or before the format is set.
    bool WriteFrame(const std::uint8_t* pixels, std::size_t size);
    // Finishes the file's index; safe when nothing is open.
    void Close();

    bool IsOpen() const { return m_pContext != nullptr; }
    bool HasStream() const { return m_bHeaderWritten; }

private:
    AVFormatContext* m_pContext = nullptr;
    bool m_bHeaderWritten = false;
    std::int64_t m_nNextFrame = 0;
    std::size_t m_nFrameBytes = 0;
};

} // namespace platform::capture
