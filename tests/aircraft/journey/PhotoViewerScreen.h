// The photo viewer as the screen shows it: a photo on show fills the middle
// of the view with its frame (yellow, green or red by its judgement) along
// its edges, and its bar is a caption-less window along the photo's lower
// edge with "X" at its left end.
#pragma once

#include "support/OperatorDemo.h"

#include <chrono>

namespace aircraftjourney {

class PhotoViewerScreen {
public:
    explicit PhotoViewerScreen(testsupport::OperatorDemo& demo) : m_demo(demo) {}

    // Where a photo lies when on show (photos are taken in this window, so
    // of its shape), and the middle of it, clear of its frame and its bar.
    testsupport::JourneyRect Viewer() const;
    testsupport::JourneyRect PhotoMiddle() const;

    bool PhotoFillsTheViewer() const;
    bool WaitUntilPhotoFillsTheViewer(std::chrono::milliseconds timeout) const;
    // Presses Ctrl+Q until it finds a photo (its bar opens or a photo fills
    // the viewer): the flight takes its first ones over the town square.
    bool CtrlQUntilThereIsAPhoto(std::chrono::milliseconds timeout);

    // The photo bar, or 0 when none is shown.
    unsigned long Bar() const;
    unsigned long WaitForBar(std::chrono::milliseconds timeout) const;
    bool WaitUntilNoBar(std::chrono::milliseconds timeout) const;
    void ClickLeave(unsigned long bar);
    // The green light at the bar's right end: the photo is cleared.
    void ClickCleared(unsigned long bar);

private:
    testsupport::OperatorDemo& m_demo;
};

} // namespace aircraftjourney
