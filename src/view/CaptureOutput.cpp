// Writing grabbed frames: the AVI parts and the snapshot bitmaps.
#include "view/CaptureModule.h"

#include "app/log/Log.h"
#include "app/services/SaveFailures.h"
#include "platform/capture/AviWriter.h"
#include "platform/fs/AtomicFile.h"
#include "platform/win/MessageBox.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

constexpr const char* kOutputCaption = "CTalvex::OutputFrameToAVI()";
constexpr const char* kWriteFailure = "Error writing AVI file";

platform::capture::AviWriter& AviFile()
{
    static platform::capture::AviWriter writer;
    return writer;
}

// The file and the reason go into the text: the caption is the routine's.
void TellAviFailure(const char* pszWhat)
{
    const platform::capture::AviWriter& avi = AviFile();
    const std::string text = std::string(pszWhat) + "\n\n" + FailedSaveText(avi.GetPath(), avi.GetError());
    MessageBox(nullptr, text.c_str(), kOutputCaption, MB_OK);
}

// A video that could not be finished is not put in place: the box says
// exactly what the capture left, once the file is closed.
void TellUnfinishedAvi(int nPart)
{
    platform::capture::AviWriter& avi = AviFile();
    avi.Close();
    std::string left = LeftInPlaceText(avi.GetPath(), avi.ReplacesAFile());
    if (nPart > 1)
        left += " The parts before it are whole.";
    const std::string text = std::string(kWriteFailure) + "\n\n" + FailedSaveText(avi.GetPath(), avi.GetError())
        + "\n\nThe capture stopped and this video is not kept: " + left;
    MessageBox(nullptr, text.c_str(), kOutputCaption, MB_OK);
}

std::uint32_t Read32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

} // namespace

std::string CCaptureModule::PartFileName(const char* pszName, int nPart)
{
    std::string name = pszName ? pszName : "";
    if (nPart <= 1)
        return name;
    // Only the file name's own extension goes: a dot in a folder's name, or
    // a name without any extension, keeps the whole path.
    const std::size_t folderEnd = name.find_last_of("\\/");
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && (folderEnd == std::string::npos || dot > folderEnd))
        name.erase(dot);
    return name + "_" + std::to_string(nPart) + ".avi";
}

std::string CCaptureModule::SnapshotFileName(int year, int month, int day, int hour, int minute, int second,
                                             int millisecond)
{
    char name[64];
    std::snprintf(name, sizeof name, "Snapshot_%.4d%.2d%.2d_%.2d%.2d%.2d_%.3d.bmp", year, month, day, hour, minute,
                  second, millisecond);
    return name;
}

std::string CCaptureModule::TimeCode(int nFrame)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2d:%.2d:%.2d:%.2d", nFrame / 108000, (nFrame / 1800) % 60, (nFrame / 30) % 60,
                  nFrame % 30);
    return text;
}

bool CCaptureModule::ReleaseFile()
{
    // What is still to go out may meet a full disk too.
    if (AviFile().Close())
        return true;
    TellUnfinishedAvi(s_nFilePart);
    return false;
}

bool CCaptureModule::OpenPartForFrame(int nWidth, int nHeight)
{
    platform::capture::AviWriter& avi = AviFile();
    if (!avi.IsOpen() && !avi.Open(PartFileName(m_strFileName.c_str(), s_nFilePart))) {
        TellAviFailure("Error opening AVI file");
        EndCapture();
        return false;
    }
    if (avi.HasStream())
        return true;
    const char* pszFailure = !avi.CreateStream()                                  ? "Error creating AVI stream"
                             : !avi.SetFormat(nWidth, nHeight, kFramesPerSecond) ? "Error setting AVI stream format"
                                                                                  : nullptr;
    if (!pszFailure)
        return true;
    MessageBox(nullptr, pszFailure, kOutputCaption, MB_OK);
    EndCapture();
    return false;
}

void CCaptureModule::OutputFrameToAVI(const std::vector<std::uint8_t>& image)
{
    if (image.size() < std::size_t(kBmpHeaderSize))
        return;
    const int width = int(Read32(&image[18]));
    const int height = int(Read32(&image[22]));
    const std::int64_t frameBytes = std::int64_t(width) * height * 3;
    if (image.size() != std::size_t(kBmpHeaderSize + frameBytes))
        return;
    s_nFileBytes += frameBytes;
    if (s_nFileBytes >= s_nSplitThreshold) {
        // This frame begins the next part, unless this one could not be
        // finished: a failure ends the recording.
        s_nFileBytes = frameBytes;
        s_nStreamFrame = 0;
        if (!ReleaseFile()) {
            EndCapture();
            return;
        }
        ++s_nFilePart;
    }
    if (!OpenPartForFrame(width, height))
        return;
    if (!AviFile().WriteFrame(image.data() + kBmpHeaderSize, std::size_t(frameBytes))) {
        TellUnfinishedAvi(s_nFilePart);
        EndCapture();
        return;
    }
    ++s_nStreamFrame;
    LogPrint(TimeCode(s_nFramesWritten).c_str());
    if (s_nFrameLimit > 0) {
        ++s_nFramesWritten;
        if (s_nFramesWritten > s_nFrameLimit)
            EndCapture();
    }
}

void CCaptureModule::SaveSnapshot(const std::vector<std::uint8_t>& image)
{
    if (image.size() < std::size_t(kBmpHeaderSize))
        return;
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const int milliseconds =
        int(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    const std::string name = SnapshotFileName(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour,
                                              utc.tm_min, utc.tm_sec, milliseconds);
    const std::size_t fileSize = std::min<std::size_t>(Read32(&image[2]), image.size());
    const std::string bytes(reinterpret_cast<const char*>(image.data()), fileSize);
    // The box, logged as every box is, names the file and the reason.
    if (!platform::WriteFileAtomically(name, bytes))
        ReportFailedSave(name);
}
