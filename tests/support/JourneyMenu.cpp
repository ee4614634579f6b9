/*
 * Finds the program's popup menus by asking the X server which windows are shown, and drives one
 * of them by mouse and keyboard. ShownPopups takes one snapshot; the two waits repeat it every 100
 * ms until a menu is ready or gone. OpenPlayControls needs the menu ready before it sends keys,
 * which would otherwise go to the main window.
 */
#include "support/JourneyMenu.h"

#include "support/XConnection.h"

#include <QColor>

#include <optional>
#include <string>
#include <thread>

namespace testsupport {

std::vector<JourneyRect> ShownPopups(const JourneyProgram& program)
{
    std::vector<JourneyRect> popups;
    XConnection x(program.Display());
    if (!x)
        return popups;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(*x, DefaultRootWindow(*x), &root, &parent, &children, &count))
        return popups;
    for (unsigned int i = 0; i < count; ++i) {
        // Override-redirect windows bypass the window manager, so they stay direct children of the
        // root and their x and y are screen coordinates.
        XWindowAttributes a;
        if (XGetWindowAttributes(*x, children[i], &a) && a.override_redirect && a.map_state == IsViewable
            && a.width > 50 && a.height > 50)
            popups.push_back(JourneyRect{a.x, a.y, a.width, a.height});
    }
    if (children)
        XFree(children);
    return popups;
}

std::optional<JourneyRect> WaitForMenu(const JourneyProgram& program, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::vector<JourneyRect> popups = ShownPopups(program);
        // With several popups up there is no telling which is the menu, so the wait goes on.
        if (popups.size() == 1) {
            const JourneyRect& menu = popups.front();
            // A mapped menu may still be unpainted, so light pixels are needed near both ends: for
            // a height of 100 the strip has 96 rows, and rows 1 and 94 are tested.
            const QImage picture = program.Screenshot(JourneyRect{menu.x + 2, menu.y + 2, 4, menu.height - 4});
            if (!picture.isNull() && QColor(picture.pixel(1, 1)).lightness() > 200
                && QColor(picture.pixel(1, picture.height() - 2)).lightness() > 200)
                return menu;
        }
        std::this_thread::sleep_for(100ms);
    }
    return std::nullopt;
}

bool WaitUntilNoMenu(const JourneyProgram& program, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!ShownPopups(program).empty())
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        else
            std::this_thread::sleep_for(100ms);
    return true;
}

unsigned long OpenPlayControls(JourneyProgram& program, unsigned long main)
{
    constexpr int kEventQueueItem = 3;
    const std::optional<JourneyRect> view = program.WindowRect(main);
    if (!view)
        return 0;
    program.Focus(main);
    program.Click(view->x + view->width / 3, view->CentreY(), 3);
    if (!WaitForMenu(program))
        return 0;
    std::vector<std::string> words = {"key", "--delay", "100"};
    // Repeats "Down" three times, so xdotool sends Down, Down, Down, Return.
    words.insert(words.end(), kEventQueueItem, "Down");
    words.push_back("Return");
    program.Xdotool(words);
    return program.WaitForOpenedWindow("^Play controls$");
}

} // namespace testsupport
