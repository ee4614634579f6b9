// Waiting in a gui test for what the application's own events bring about
// (a window activated, a folder listed): the events are handled meanwhile.
#pragma once

#include <QApplication>

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// Checks again and again, handling events between; false when the check did
// not pass in the time.
inline bool WaitForEvents(const std::function<bool()>& check,
                          std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!check()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace testsupport
