// Video and snapshot capture of what the user sees.
//
// After each presented frame the module grabs the 3-D window (read back
// from the presented frame) or the whole desktop, scales it to the video
// size and appends it to an uncompressed AVI at 30 frames per second, or
// writes one 640 x 480 bitmap snapshot. While recording, the master timer
// advances by a fixed 1/30 s per frame, so the video plays at simulation
// speed whatever the real frame rate. Long recordings are split into parts
// of about 2,000,000,000 image bytes: clip.avi, clip_2.avi, ...
#pragma once

#include "platform/win/Windows.h"

#include <cstdint>
#include <string>
#include <vector>

class QWidget;

class CCaptureModule {
public:
    static constexpr int kIdle = 0;
    static constexpr int kWindowVideo = 1;
    static constexpr int kDesktopVideo = 2;
    static constexpr int kSnapshotPending = 3;

    // m_dwFlags bits.
    static constexpr DWORD kFlagWindow = 0x1;
    static constexpr DWORD kFlagNoLimit = 0x2;
    static constexpr DWORD kFlagAntialias = 0x4;
    static constexpr DWORD kFlagPointer = 0x8;
    static constexpr DWORD kFlagEvents = 0x10;
    static constexpr DWORD kAllFlags = 0x1F;
    // What the dialog offers: the video's size and its longest clip.
    static constexpr int kMinWidth = 256, kMaxWidth = 1280;
    static constexpr int kMinHeight = 192, kMaxHeight = 960;
    static constexpr int kMinLengthSeconds = 10, kMaxLengthSeconds = 600;

    static constexpr int kFramesPerSecond = 30;
    static constexpr float kFrameStep = 0.03333f;
    static constexpr int kSnapshotWidth = 640;
    static constexpr int kSnapshotHeight = 480;
    static constexpr int kBmpHeaderSize = 54;
    static constexpr int kPointerIcon = 475;

    // The settings of section "VideoCapture", and the pointer's icon.
    static void LoadSettings();
    static void SaveSettings();
    static void Shutdown();

    // Dialog 232 "Video Capture Parameters"; the simulation pauses while it
    // is open. Nothing when it is open already.
    static void ShowDialog(HWND hParent);
    static QWidget* GetDialog() { return s_pDialog; }
    static void CloseDialog();
    static int GetState() { return s_nState; }
    // Puts the module into a state directly, for tests.
    static void SetState(int nState) { s_nState = nState; }
    // Recording frames handed over since the program started.
    static int GetCapturedFrameCount() { return s_nCapturedFrames; }

    static void RequestSnapshot();
    // After each Present: a pending snapshot, or one video frame.
    static void ProcessFrame();
    // Ends any recording, also when none runs.
    static void EndCapture();
    // What "Start capture" does once the dialog's values are in the settings.
    static void StartCapture();

    // One grabbed frame as an in-memory BMP file (54-byte headers, then
    // bottom-up rows of blue, green, red); empty when none could be made.
    static std::vector<std::uint8_t> CaptureFrame(int nWidth, int nHeight, bool bFromWindow);
    static void OutputFrameToAVI(const std::vector<std::uint8_t>& image);
    static void SaveSnapshot(const std::vector<std::uint8_t>& image);

    // The frame image of a copy (rows of blue, green, red, unused; top row
    // first), scaled to nWidth (rounded down to a multiple of 4) x nHeight
    // by area average or by nearest pixel.
    static std::vector<std::uint8_t> MakeFrameImage(const std::uint8_t* pBgrx, int nSourceWidth,
                                                    int nSourceHeight, int nWidth, int nHeight,
                                                    bool bAreaAverage);
    // The file of part nPart (1 for the first) of a recording named pszName.
    static std::string PartFileName(const char* pszName, int nPart);
    // "Snapshot_YYYYMMDD_hhmmss_mmm.bmp" for a UTC time.
    static std::string SnapshotFileName(int year, int month, int day, int hour, int minute, int second,
                                        int millisecond);
    // "hh:mm:ss:ff" of a frame number at 30 frames per second.
    static std::string TimeCode(int nFrame);

    // The settings as the dialog and the registry see them.
    static DWORD m_dwFlags;
    static int m_nWidth;
    static int m_nHeight;
    static int m_nLengthSeconds;
    static std::string m_strFileName;
    static std::string m_strEventQueue;

    // Image bytes after which a new part begins; lowered only by tests.
    static void SetSplitThreshold(std::int64_t nBytes) { s_nSplitThreshold = nBytes; }
    static int GetFramesWritten() { return s_nFramesWritten; }
    static int GetFilePart() { return s_nFilePart; }
    static int GetStreamFrame() { return s_nStreamFrame; }

private:
    // Finishes the open part and puts it in place; false, told, when it
    // could not be finished.
    static bool ReleaseFile();
    static bool OpenPartForFrame(int nWidth, int nHeight);

    static int s_nState;
    static int s_nCapturedFrames;
    static int s_nFrameLimit;
    static int s_nFramesWritten;
    static int s_nStreamFrame;
    static std::int64_t s_nFileBytes;
    static int s_nFilePart;
    static std::int64_t s_nSplitThreshold;
    static HICON s_hCursorIcon;
    static QWidget* s_pDialog;
};
