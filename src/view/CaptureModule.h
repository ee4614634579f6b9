// Video and snapshot capture of the 3-D view.
//
// First version: the capture state that the frame asks before drawing its
// text overlay, and the hand-over of each presented frame. While a capture
// runs (state 1 or 2) the frames handed over are counted; writing them to a
// video file, the snapshot bitmap, the dialog and the "VideoCapture"
// settings come with the capture work.
#pragma once

#include "platform/win/WinTypes.h"

class CCaptureModule {
public:
    static constexpr int kIdle = 0;
    static constexpr int kWindowVideo = 1;
    static constexpr int kDesktopVideo = 2;
    static constexpr int kSnapshotPending = 3;

    static int GetState() { return s_nState; }
    static void SetState(int nState) { s_nState = nState; }
    // After a frame was presented.
    static void ProcessFrame();
    static int GetCapturedFrameCount() { return s_nCapturedFrames; }
    // Ends an AVI capture; asks for one bitmap on the next frame when idle.
    static void EndCapture()
    {
        if (s_nState == kWindowVideo || s_nState == kDesktopVideo)
            s_nState = kIdle;
    }
    static void RequestSnapshot()
    {
        if (s_nState == kIdle)
            s_nState = kSnapshotPending;
    }
    // The capture dialog comes with the capture work: never open yet.
    static void ShowDialog(HWND) {}
    static HWND GetDialog() { return nullptr; }
    static void LoadSettings() {}
    static void SaveSettings() {}
    static void Shutdown();

private:
    static int s_nState;
    static int s_nCapturedFrames;
};
