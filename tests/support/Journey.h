// The real program as a user meets it: its own X server with a window
// manager, a copy of the demo data, its own settings folder and log, driven
// by X events through xdotool.
// A journey test starts a JourneyProgram on a demo scenario, presses keys and
// clicks as a user would, and reads the outcome from the log, the files the
// program writes or the pixels on the screen.
#pragma once

#include "support/JourneyDisplay.h"
#include "support/TempFolder.h"

#include <QImage>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace testsupport {

class FrameCounter;

using namespace std::chrono_literals;

// What a journey waits for, a loaded machine may draw at two frames a second
// or fewer: a wait for something the program does at once in a frame or two
// gives it this long before it calls it missing.
constexpr std::chrono::milliseconds kJourneyPatience = 60s;

// Checks again and again until the check passes; false when it did not
// in the time. For what the screen, the log or a file shows.
bool WaitUntil(const std::function<bool()>& check, std::chrono::milliseconds timeout = kJourneyPatience);

struct JourneyRect {
    int x = 0, y = 0, width = 0, height = 0;
    int CentreX() const { return x + width / 2; }
    int CentreY() const { return y + height / 2; }
};

struct JourneyOptions {
    int screenWidth = 1600;
    int screenHeight = 1200;
    // Extra "NAME=value" entries for the program's environment.
    std::vector<std::string> environment;
    // Message boxes answered "ok" without showing them (each is still logged);
    // off shows them on the screen as a user sees them.
    bool scriptedAnswers = true;
    // Words run before the program, e.g. a namespace wrapper; the program and
    // its scenario follow them.
    std::vector<std::string> wrapper;
    // The log file the scenario names, when not the journey's own.
    std::string logFile;
    // Where in the journey's folder the demo is copied (a folder name as
    // this system spells it, UTF-8); the program starts there.
    std::string demoFolder = "demo";
};

class JourneyProgram;

// A click on a point of the program's main window (its view) given as shares
// of its width and height, for a place in a scene that scales with the window.
void ClickInMainView(JourneyProgram& program, double x, double y, int button = 1);

class JourneyProgram {
public:
    explicit JourneyProgram(JourneyOptions options = {});
    ~JourneyProgram();
    JourneyProgram(const JourneyProgram&) = delete;
    JourneyProgram& operator=(const JourneyProgram&) = delete;

    // Files of the demo copy and of the settings folder, to read or to change
    // before Start.
    std::string DemoFile(const std::string& name) const;
    std::string ConfigFile(const std::string& name) const;
    std::string LogFile() const;
    const std::string& Display() const { return m_display.Name(); }

    // Starts the program on a scenario of the demo copy (e.g. "plemwick.scn"),
    // logging to LogFile(), and waits until its scene has started and its
    // main window is shown, laid out by its first frame and focused. False, with the reason in Failure(), otherwise.
    // Once the program has ended it can be started again, with the settings
    // the last run left and a new log.
    bool Start(const std::string& scenario, std::chrono::milliseconds timeout = 120s);
    // Start in two halves, so several programs start side by side: Launch
    // starts the program and returns at once, WaitUntilStarted waits as
    // Start does.
    bool Launch(const std::string& scenario);
    bool WaitUntilStarted(std::chrono::milliseconds timeout = 120s);
    const std::string& Failure() const { return m_failure; }

    std::string Log() const;
    std::string ErrorOutput() const;
    // Waits until the log holds the text; returns the log as it was then.
    std::optional<std::string> WaitForLog(const std::string& text,
                                          std::chrono::milliseconds timeout = kJourneyPatience) const;

    // The keyboard, by X key names ("KP_8", "ctrl+q", "space").
    void Key(const std::string& keys);
    void KeyDown(const std::string& key);
    void KeyUp(const std::string& key);
    void Type(const std::string& text);

    // The pointer, in screen coordinates; buttons 1 left, 2 middle, 3 right.
    void MoveTo(int x, int y);
    void Click(int x, int y, int button = 1);
    void ButtonDown(int button = 1);
    void ButtonUp(int button = 1);
    // Wheel notches over the point: positive away from the user (up).
    void Wheel(int x, int y, int notches);

    // Shown top-level windows whose title matches the pattern (a regular
    // expression, as xdotool reads it).
    std::vector<unsigned long> FindWindows(const std::string& title) const;
    // Waits for one such window; 0 when none showed.
    unsigned long WaitForWindow(const std::string& title, std::chrono::milliseconds timeout = kJourneyPatience) const;
    // Waits for a window the user's key or click opened until it has the
    // keyboard and the program has caught up with its opening: a busy
    // program hears late that the window reached the screen, and only then
    // asks for the keyboard for it, which raises it again over a window
    // raised or minimised in the meantime. 0 when none showed or it did not
    // take the keyboard.
    unsigned long WaitForOpenedWindow(const std::string& title, std::chrono::milliseconds timeout = kJourneyPatience);
    // Waits until no such window shows; false when one still does.
    bool WaitUntilNoWindow(const std::string& title, std::chrono::milliseconds timeout = kJourneyPatience) const;
    std::optional<JourneyRect> WindowRect(unsigned long window) const;
    // The window's place once it stands still: a window manager places a
    // new window, and a program may move it again, after it shows.
    std::optional<JourneyRect> SettledWindowRect(unsigned long window,
                                                 std::chrono::milliseconds timeout = kJourneyPatience) const;
    // The title bar the window manager draws above the window, where a user
    // grabs it to drag it; nothing for a window it does not frame.
    std::optional<JourneyRect> TitleBar(unsigned long window) const;
    // The window with the frame the window manager put round it (its title
    // bar and borders), as the user sees it on the screen.
    std::optional<JourneyRect> FrameRect(unsigned long window) const;
    // The main window (the one Start waited for, titled by the mode).
    unsigned long MainWindow() const { return m_mainWindow; }
    // Whether the program's last layout of its view was at the main window's
    // present size.
    bool IsLaidOutAtItsSize() const;
    // Gives the window the keyboard the way a user's click on it does: the
    // window manager activates it. False when it did not become active.
    bool Focus(unsigned long window);
    // Waits until the window has the keyboard; false when it did not get it.
    bool WaitUntilActive(unsigned long window, std::chrono::milliseconds timeout = kJourneyPatience) const;
    // The window that has the keyboard, 0 for none.
    unsigned long ActiveWindow() const;

    // The program's own frames: how many its main window has shown since the
    // program started (counted from the drawing the X server reports), and a
    // wait for that many more, which takes as long as the program takes to
    // draw them. Without a count (a server that cannot report drawing) the
    // wait lasts as long as two frames a second would.
    // The wait lasts at least `atLeast` too, for what the program does over
    // a span of its clock, which on a quiet machine holds many frames.
    long FramesShown();
    bool WaitForFrames(long frames, std::chrono::milliseconds atLeast = 0ms,
                       std::chrono::milliseconds timeout = kJourneyPatience);

    // A key held down until its effect shows (the check passes), then let
    // go; false when it did not show in the time.
    bool HoldKeyUntil(const std::string& key, const std::function<bool()>& effect,
                      std::chrono::milliseconds timeout = kJourneyPatience);
    // A key held down while the program draws this many frames, and for at
    // least `atLeast`.
    bool HoldKeyForFrames(const std::string& key, long frames, std::chrono::milliseconds atLeast = 0ms,
                          std::chrono::milliseconds timeout = kJourneyPatience);

    // Waits until the area stays the same (by the check) over `frames` of
    // the program's frames and at least `still` of time; the last picture
    // taken, and whether it stood still.
    std::pair<QImage, bool> WaitUntilStill(const JourneyRect& area,
                                           const std::function<bool(const QImage&, const QImage&)>& same, long frames,
                                           std::chrono::milliseconds still = 0ms,
                                           std::chrono::milliseconds timeout = kJourneyPatience);

    // Waits until no window the journey never means to judge or click
    // stands over the area: the start-up splash, which stays on top of
    // everything for its time however soon the view is drawn, or a message
    // box (one the area lies wholly inside is the step's own). False, with
    // a failure that names the window, when one still does after the time.
    // Every picture and every click waits so first.
    bool WaitUntilUncovered(const JourneyRect& area, std::chrono::milliseconds timeout = kJourneyPatience) const;

    QImage Screenshot() const;
    QImage Screenshot(const JourneyRect& area) const;
    // Leaves the shown windows whose title matches the pattern (with their
    // frames) out of every picture taken from now on: their pixels come out
    // clear (alpha 0), and the picture judges pass them over. For a window
    // over the part of the view a journey judges, which holds still while
    // the view moves or shares the colours the journey looks for.
    void LeaveOutOfPictures(const std::string& title) { m_leftOutOfPictures = title; }
    // Takes the area again until the picture passes the check (a window
    // that has just shown may not have painted yet); the last picture
    // taken, passing or not.
    QImage WaitForPicture(const JourneyRect& area, const std::function<bool(const QImage&)>& passes,
                          std::chrono::milliseconds timeout = kJourneyPatience) const;

    // Asks the window to close, as a window manager's close button does.
    void Close(unsigned long window);
    // Has the window manager close the window, as a click on its close box.
    void CloseByWindowManager(unsigned long window);
    // The exit status once the program has ended, or nothing after the time.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout = kJourneyPatience);
    bool IsRunning();
    // Holds the whole program still (every thread of it, as a machine that
    // has stopped answering), or lets it go on.
    void Hold(bool bHeld);

    // Runs xdotool on this display; returns what it printed.
    std::string Xdotool(const std::vector<std::string>& arguments) const;

private:
    std::string WriteScenarioCopy(const std::string& scenario) const;
    void Kill();
    // A program built with the sanitizers reports its faults on standard
    // error and may carry on, or end, without a step noticing.
    void FailOnSanitizerReport() const;
    QImage ScreenPixels(const JourneyRect& area) const;
    // The title of the first window of those over the area; none when clear.
    std::optional<std::string> IntruderOver(const JourneyRect& area) const;
    // Waits for them to go; the title of the one still there after the time.
    std::optional<std::string> WaitForIntrudersToGo(const JourneyRect& area, std::chrono::milliseconds timeout) const;
    void ClearLeftOutWindows(const JourneyRect& area, QImage* picture) const;

    JourneyOptions m_options;
    TempFolder m_folder;
    JourneyDisplay m_display;
    pid_t m_pid = 0;
    std::optional<int> m_exitStatus;
    unsigned long m_mainWindow = 0;
    std::unique_ptr<FrameCounter> m_frames;
    std::string m_failure;
    std::string m_leftOutOfPictures;
    // Those windows, looked up again at most once a second: a journey that
    // waits for a still view takes a picture every frame.
    mutable std::vector<unsigned long> m_leftOutWindows;
    mutable std::chrono::steady_clock::time_point m_leftOutLookedUp{};
};

} // namespace testsupport
