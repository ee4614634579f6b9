// How many frames a window has shown, read from the X server as a
// compositing window manager reads it: every picture the program puts on
// the window is a drawing the server reports (the DAMAGE extension). A
// journey waits for the program's own frames rather than for wall-clock
// time, which holds however slowly a loaded machine draws them.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace testsupport {

class XConnection;

class FrameCounter {
public:
    // Counts the drawing onto the window and the windows inside it (the view
    // may be a window of its own inside the main window).
    FrameCounter(const std::string& display, unsigned long window);
    ~FrameCounter();
    FrameCounter(const FrameCounter&) = delete;
    FrameCounter& operator=(const FrameCounter&) = delete;

    // False when the server offers no way to count (the count stays 0).
    explicit operator bool() const { return !m_drawings.empty(); }
    // The drawings onto the window that was drawn on most, since the
    // counter was made.
    long Frames();

private:
    void Watch(unsigned long window);

    std::unique_ptr<XConnection> m_x;
    int m_eventBase = 0;
    // Drawings seen, by the damage record of each window watched.
    std::map<unsigned long, long> m_drawings;
};

} // namespace testsupport
