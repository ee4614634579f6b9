#include "support/Journey.h"

// Before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include "support/DemoCopy.h"
#include "support/FileBytes.h"
#include "support/FrameCounter.h"
#include "support/KeptPictures.h"
#include "support/SanitizerReport.h"
#include "support/XConnection.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include "BuildPaths.h"

extern char** environ;

namespace testsupport {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The line the program logs once its scene is up and its frames run.
constexpr const char* kSceneStarted = "Direct Sound initializ";
// The main window's title begins with the mode's name, or the maker's
// before a mode is known.
// The lines that give the view's size: the device made for the window, at
// its size when shown unless the window was not placed yet, and each reset
// that followed a new size.
constexpr const char* kDeviceMadeAt = "Created a ";
constexpr const char* kWindowLaidOut = "Resized window to ";
constexpr const char* kMainWindowTitles = "^(Plemwick|Brelmora|Tessivar|Corvandel|Zant|Quenlow)";
// A program draws a frame after reading the events that came before it.
constexpr long kFramesToCatchUp = 2;

// The size the program's last layout of its view was at, as "W X H".
std::string LastLayoutSize(const std::string& log)
{
    std::istringstream lines(log);
    std::string size;
    for (std::string line; std::getline(lines, line);) {
        int width = 0, height = 0;
        char end = 0;
        const bool made = line.rfind(kDeviceMadeAt, 0) == 0 &&
                          std::sscanf(line.c_str() + std::strlen(kDeviceMadeAt), "%d X %d windo%c", &width, &height,
                                      &end) == 3;
        const bool reset = line.rfind(kWindowLaidOut, 0) == 0 &&
                           std::sscanf(line.c_str() + std::strlen(kWindowLaidOut), "%d X %d%c", &width, &height,
                                       &end) == 3;
        if (made || reset)
            size = std::to_string(width) + " X " + std::to_string(height);
    }
    return size;
}

std::vector<char*> Pointers(std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    for (std::string& word : words)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Runs a command to its end with standard output captured.
std::string Capture(std::vector<std::string> words, std::vector<std::string> env)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv = Pointers(words), envp = Pointers(env);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string output;
    char buffer[4096];
    ssize_t got = 0;
    while (spawned == 0 && (got = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, size_t(got));
    close(pipeFds[0]);
    if (spawned == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
    return output;
}

// The test's environment less the program's own settings, plus the entries given.
std::vector<std::string> Environment(const std::vector<std::string>& extra)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("BRELMORA_", 0) != 0 && entry.rfind("DISPLAY=", 0) != 0)
            env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

std::chrono::milliseconds Remaining(Clock::time_point deadline)
{
    return std::max(0ms, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
}

QImage ToImage(XImage* image)
{
    QImage picture(image->width, image->height, QImage::Format_RGB32);
    for (int y = 0; y < image->height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            row[x] = qRgb(int((pixel & image->red_mask) >> 16), int((pixel & image->green_mask) >> 8),
                          int(pixel & image->blue_mask));
        }
    }
    return picture;
}

// The program draws as fast as the machine lets it, and journeys run side by
// side: unpaced, each program's frames take whatever the others leave, which
// is the whole machine however few frames a journey waits for. A journey
// plays a user's machine at the slow end of software rendering, 5 frames a
// second, unless it asks for another: a frame of the demo costs the
// rasteriser most of a core's 1/15 s, so a faster pace only draws more
// frames that no step looks at, and what a journey judges holds at any pace.
constexpr const char* kFramePeriodVariable = "BRELMORA_FRAME_MS";
constexpr std::chrono::milliseconds kJourneyFramePeriod = 200ms;

bool SetsVariable(const std::vector<std::string>& environment, const std::string& name)
{
    return std::any_of(environment.begin(), environment.end(),
                       [&](const std::string& entry) { return entry.rfind(name + "=", 0) == 0; });
}

// The program built with these tests, unless BRELMORA_JOURNEY_PROGRAM names
// another build: a journey is shown to catch a fault by running it against
// the program from before the mend, with the same tests and demo data.
std::string ProgramToRun()
{
    const char* other = std::getenv("BRELMORA_JOURNEY_PROGRAM");
    return other && *other ? other : BRELMORA_PROGRAM;
}

// The windows no step means to judge or click, wherever they stand: the
// start-up splash, and a message box, which the program's boxes mark by
// their window role.
constexpr const char* kSplashType = "_NET_WM_WINDOW_TYPE_SPLASH";
constexpr const char* kMessageBoxRole = "MessageBox";
bool IsNeverMeantForAStep(const XConnection& x, unsigned long window)
{
    return x.HoldsAtom(window, "_NET_WM_WINDOW_TYPE", kSplashType) || x.Text(window, "WM_WINDOW_ROLE") == kMessageBoxRole;
}

bool IsMapped(const XConnection& x, unsigned long window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(*x, window, &attributes) && attributes.map_state == IsViewable;
}

bool Overlaps(const JourneyRect& a, const JourneyRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Contains(const JourneyRect& outer, const JourneyRect& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width
        && inner.y + inner.height <= outer.y + outer.height;
}

std::optional<QPoint> PointerPlace(const std::string& display)
{
    XConnection x(display);
    if (!x)
        return std::nullopt;
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int buttons = 0;
    if (!XQueryPointer(*x, DefaultRootWindow(*x), &root, &child, &rootX, &rootY, &windowX, &windowY, &buttons))
        return std::nullopt;
    return QPoint(rootX, rootY);
}

// BRELMORA_JOURNEY_SPLASH_MS in the tests' environment holds every program's
// start-up splash that long: the journeys run as on a machine that draws its
// first view before the splash goes.
constexpr const char* kSplashTimeVariable = "BRELMORA_SPLASH_MS";
std::optional<std::string> SplashTimeForEveryJourney()
{
    const char* held = std::getenv("BRELMORA_JOURNEY_SPLASH_MS");
    if (!held || !*held)
        return std::nullopt;
    return std::string(kSplashTimeVariable) + "=" + held;
}

} // namespace

bool WaitUntil(const std::function<bool()>& check, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (!check()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

void ClickInMainView(JourneyProgram& program, double x, double y, int button)
{
    const JourneyRect view = program.WindowRect(program.MainWindow()).value_or(JourneyRect{});
    program.Click(view.x + int(x * view.width), view.y + int(y * view.height), button);
}

JourneyProgram::JourneyProgram(JourneyOptions options)
    : m_options(std::move(options)), m_display(m_options.screenWidth, m_options.screenHeight)
{
    fs::create_directories((m_folder.Path() / m_options.demoFolder).parent_path());
    CopyTheDemo(m_folder.Path() / m_options.demoFolder);
    fs::create_directories(m_folder.Path() / "config");
}

JourneyProgram::~JourneyProgram()
{
    // What the screen showed when the journey failed, for a person to see.
    if (RunningTestHasFailed() && !Display().empty())
        ScreenPixels(JourneyRect{0, 0, m_options.screenWidth, m_options.screenHeight})
            .save(QString::fromStdString(PictureFile("screen-at-the-end.png")));
    Kill();
    FailOnSanitizerReport();
}

std::string JourneyProgram::DemoFile(const std::string& name) const
{
    return (m_folder.Path() / m_options.demoFolder / name).string();
}

std::string JourneyProgram::ConfigFile(const std::string& name) const
{
    return (m_folder.Path() / "config" / name).string();
}

std::string JourneyProgram::LogFile() const
{
    return m_options.logFile.empty() ? m_folder.File("journey.log") : m_options.logFile;
}

// The scenario with the log file named in its root element.
std::string JourneyProgram::WriteScenarioCopy(const std::string& scenario) const
{
    std::string text = ReadFileBytes(DemoFile(scenario));
    // Named by an earlier start.
    if (text.find(" Logfile=\"" + LogFile() + "\"") != std::string::npos)
        return DemoFile(scenario);
    const size_t root = text.find('<', text.find("?>") == std::string::npos ? 0 : text.find("?>"));
    const size_t end = text.find('>', root);
    if (root == std::string::npos || end == std::string::npos)
        return DemoFile(scenario);
    const size_t selfClosing = text[end - 1] == '/' ? end - 1 : end;
    text.insert(selfClosing, " Logfile=\"" + LogFile() + "\"");
    std::ofstream(DemoFile(scenario), std::ios::binary | std::ios::trunc) << text;
    return DemoFile(scenario);
}

bool JourneyProgram::Start(const std::string& scenario, std::chrono::milliseconds timeout)
{
    return Launch(scenario) && WaitUntilStarted(timeout);
}

bool JourneyProgram::Launch(const std::string& scenario)
{
    if (Display().empty()) {
        m_failure = m_display.Failure();
        return false;
    }
    // The new run's standard error replaces the earlier run's.
    FailOnSanitizerReport();
    const std::string path = WriteScenarioCopy(scenario);
    // An earlier run's log would read as this run's start. (A log file a
    // journey has made unwritable is not there to remove.)
    std::error_code error;
    fs::remove(LogFile(), error);
    m_mainWindow = 0;
    m_exitStatus.reset();
    std::vector<std::string> extra = {"DISPLAY=" + Display(), "BRELMORA_CONFIG_DIR=" + ConfigFile("")};
    if (m_options.scriptedAnswers)
        extra.push_back("BRELMORA_SCRIPTED_ANSWERS=ok");
    extra.insert(extra.end(), m_options.environment.begin(), m_options.environment.end());
    if (!SetsVariable(m_options.environment, kFramePeriodVariable))
        extra.push_back(std::string(kFramePeriodVariable) + "=" + std::to_string(kJourneyFramePeriod.count()));
    if (const auto splash = SplashTimeForEveryJourney(); splash && !SetsVariable(m_options.environment, kSplashTimeVariable))
        extra.push_back(*splash);
    std::vector<std::string> words = m_options.wrapper;
    words.push_back(ProgramToRun());
    words.push_back(path);
    // Data folders are found relative to the working directory: the scenario's.
    const JourneySpawn how = {m_display.ProcessGroup(), m_folder.File("stdout.txt"), m_folder.File("stderr.txt"),
                              DemoFile("")};
    std::string failure;
    m_pid = SpawnInGroup(how, words, Environment(extra), &failure);
    if (m_pid <= 0) {
        m_pid = 0;
        m_failure = "could not start the program: " + failure;
        return false;
    }
    return true;
}

bool JourneyProgram::WaitUntilStarted(std::chrono::milliseconds timeout)
{
    if (m_pid <= 0) {
        if (m_failure.empty())
            m_failure = "the program was not started";
        return false;
    }
    if (!WaitForLog(kSceneStarted, timeout)) {
        m_failure = IsRunning() ? "the scene did not start in time" : "the program ended before its scene started";
        m_failure += "\nlog:\n" + Log() + "\nstandard error:\n" + ErrorOutput();
        return false;
    }
    // The main window shows after the splash screen, titled by the mode.
    m_mainWindow = WaitForWindow(kMainWindowTitles, 60s);
    if (m_mainWindow == 0) {
        m_failure = "no window was shown";
        return false;
    }
    // Keys and clicks reach the scene once its first frame has laid the window out.
    const auto laidOutBy = Clock::now() + 60s;
    while (LastLayoutSize(Log()).empty() && Clock::now() < laidOutBy)
        std::this_thread::sleep_for(50ms);
    if (LastLayoutSize(Log()).empty()) {
        m_failure = "the main window was never laid out\nlog:\n" + Log();
        return false;
    }
    // The window manager frames the window after it shows, which may size it
    // once more: places measured from the window hold once the view is laid
    // out at the window's final size.
    const auto deadline = Clock::now() + kJourneyPatience;
    while (!IsLaidOutAtItsSize() && Clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    // The splash stays on top for its time from the program's start, which
    // on a fast machine is longer than the program takes to draw its view.
    if (const auto intruder = WaitForIntrudersToGo(*WindowRect(m_mainWindow), Remaining(deadline))) {
        m_failure = "\"" + *intruder + "\" still stands over the main window";
        return false;
    }
    m_frames = std::make_unique<FrameCounter>(Display(), m_mainWindow);
    Focus(m_mainWindow);
    return true;
}

long JourneyProgram::FramesShown() { return m_frames ? m_frames->Frames() : 0; }

bool JourneyProgram::WaitForFrames(long frames, std::chrono::milliseconds atLeast, std::chrono::milliseconds timeout)
{
    const auto start = Clock::now();
    const auto deadline = start + timeout;
    if (!m_frames || !*m_frames)
        atLeast = std::max<std::chrono::milliseconds>(atLeast, frames * 500ms);
    const bool counting = m_frames && *m_frames;
    long until = FramesShown() + (counting ? frames : 0);
    // The program's clock covers a span once it has drawn a frame begun
    // after the span: a busy program may draw every frame counted early and
    // none in the rest of the span.
    bool spanOver = atLeast <= 0ms;
    while (FramesShown() < until || !spanOver) {
        if (!spanOver && Clock::now() >= start + atLeast) {
            spanOver = true;
            if (counting)
                until = std::max(until, FramesShown() + kFramesToCatchUp);
            continue;
        }
        if (Clock::now() > deadline || !IsRunning())
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

bool JourneyProgram::HoldKeyUntil(const std::string& key, const std::function<bool()>& effect,
                                  std::chrono::milliseconds timeout)
{
    KeyDown(key);
    const bool shown = WaitUntil([&] { return effect() || !IsRunning(); }, timeout) && IsRunning();
    KeyUp(key);
    return shown;
}

bool JourneyProgram::HoldKeyForFrames(const std::string& key, long frames, std::chrono::milliseconds atLeast,
                                      std::chrono::milliseconds timeout)
{
    KeyDown(key);
    const bool drawn = WaitForFrames(frames, atLeast, timeout);
    KeyUp(key);
    return drawn;
}

std::pair<QImage, bool> JourneyProgram::WaitUntilStill(const JourneyRect& area,
                                                       const std::function<bool(const QImage&, const QImage&)>& same,
                                                       long frames, std::chrono::milliseconds still,
                                                       std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    QImage last = Screenshot(area);
    for (;;) {
        // A picture taken again before the program drew would always agree.
        const bool drawn = WaitForFrames(frames, still, Remaining(deadline));
        QImage next = Screenshot(area);
        if (drawn && same(last, next))
            return {next, true};
        if (!drawn || Clock::now() > deadline)
            return {next, false};
        last = std::move(next);
    }
}

bool JourneyProgram::IsLaidOutAtItsSize() const
{
    const std::optional<JourneyRect> client = WindowRect(m_mainWindow);
    return client && LastLayoutSize(Log()) == std::to_string(client->width) + " X " + std::to_string(client->height);
}

std::string JourneyProgram::Log() const { return ReadFileBytes(LogFile()); }

std::string JourneyProgram::ErrorOutput() const { return ReadFileBytes(m_folder.File("stderr.txt")); }

std::optional<std::string> JourneyProgram::WaitForLog(const std::string& text, std::chrono::milliseconds timeout) const
{
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        const std::string log = Log();
        if (log.find(text) != std::string::npos)
            return log;
        if (Clock::now() > deadline)
            return std::nullopt;
        std::this_thread::sleep_for(50ms);
    }
}

std::string JourneyProgram::Xdotool(const std::vector<std::string>& arguments) const
{
    std::vector<std::string> words = {"xdotool"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return Capture(words, Environment({"DISPLAY=" + Display()}));
}

void JourneyProgram::Key(const std::string& keys) { Xdotool({"key", "--clearmodifiers", keys}); }
void JourneyProgram::KeyDown(const std::string& key) { Xdotool({"keydown", key}); }
void JourneyProgram::KeyUp(const std::string& key) { Xdotool({"keyup", key}); }
void JourneyProgram::Type(const std::string& text) { Xdotool({"type", "--delay", "20", text}); }

void JourneyProgram::MoveTo(int x, int y)
{
    // A synchronous move to where the pointer already is waits for a motion
    // that never comes.
    const std::string here = Xdotool({"getmouselocation", "--shell"});
    if (here.find("X=" + std::to_string(x) + "\nY=" + std::to_string(y) + "\n") == 0)
        return;
    Xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
}

void JourneyProgram::Click(int x, int y, int button)
{
    if (!WaitUntilUncovered(JourneyRect{x, y, 1, 1}))
        return;
    MoveTo(x, y);
    Xdotool({"click", std::to_string(button)});
}

void JourneyProgram::ButtonDown(int button)
{
    if (const std::optional<QPoint> pointer = PointerPlace(Display());
        pointer && !WaitUntilUncovered(JourneyRect{pointer->x(), pointer->y(), 1, 1}))
        return;
    Xdotool({"mousedown", std::to_string(button)});
}
void JourneyProgram::ButtonUp(int button) { Xdotool({"mouseup", std::to_string(button)}); }

void JourneyProgram::Wheel(int x, int y, int notches)
{
    if (!WaitUntilUncovered(JourneyRect{x, y, 1, 1}))
        return;
    MoveTo(x, y);
    // X reports the wheel as buttons 4 (up) and 5 (down).
    const std::string button = notches > 0 ? "4" : "5";
    Xdotool({"click", "--repeat", std::to_string(std::abs(notches)), "--delay", "30", button});
}

std::vector<unsigned long> JourneyProgram::FindWindows(const std::string& title) const
{
    std::istringstream lines(Xdotool({"search", "--onlyvisible", "--name", title}));
    std::vector<unsigned long> windows;
    unsigned long window = 0;
    while (lines >> window)
        windows.push_back(window);
    return windows;
}

unsigned long JourneyProgram::WaitForWindow(const std::string& title, std::chrono::milliseconds timeout) const
{
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        const std::vector<unsigned long> windows = FindWindows(title);
        if (!windows.empty())
            return windows.front();
        if (Clock::now() > deadline)
            return 0;
        std::this_thread::sleep_for(100ms);
    }
}

unsigned long JourneyProgram::WaitForOpenedWindow(const std::string& title, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    const unsigned long window = WaitForWindow(title, timeout);
    if (window == 0 || !WaitUntilActive(window, Remaining(deadline)))
        return 0;
    // The program reads its events between frames: two more frames and it
    // has read every event of the opening.
    return WaitForFrames(kFramesToCatchUp, 0ms, Remaining(deadline)) ? window : 0;
}

bool JourneyProgram::WaitUntilNoWindow(const std::string& title, std::chrono::milliseconds timeout) const
{
    const auto deadline = Clock::now() + timeout;
    while (!FindWindows(title).empty()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

std::optional<JourneyRect> JourneyProgram::SettledWindowRect(unsigned long window,
                                                             std::chrono::milliseconds timeout) const
{
    // Still for this long counts as settled.
    constexpr auto kStill = 400ms;
    const auto deadline = Clock::now() + timeout;
    std::optional<JourneyRect> last = WindowRect(window);
    while (Clock::now() < deadline) {
        std::this_thread::sleep_for(kStill);
        const std::optional<JourneyRect> now = WindowRect(window);
        if (now && last && now->x == last->x && now->y == last->y && now->width == last->width
            && now->height == last->height)
            return now;
        last = now;
    }
    return last;
}

std::optional<JourneyRect> JourneyProgram::WindowRect(unsigned long window) const
{
    XConnection x(Display());
    if (!x)
        return std::nullopt;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(*x, window, &attributes))
        return std::nullopt;
    int rootX = 0, rootY = 0;
    ::Window child = 0;
    XTranslateCoordinates(*x, window, attributes.root, 0, 0, &rootX, &rootY, &child);
    return JourneyRect{rootX, rootY, attributes.width, attributes.height};
}

std::optional<JourneyRect> JourneyProgram::TitleBar(unsigned long window) const
{
    const std::optional<JourneyRect> frame = FrameRect(window);
    const std::optional<JourneyRect> client = WindowRect(window);
    if (!frame || !client || client->y <= frame->y)
        return std::nullopt;
    return JourneyRect{frame->x, frame->y, frame->width, client->y - frame->y};
}

std::optional<JourneyRect> JourneyProgram::FrameRect(unsigned long window) const
{
    std::optional<JourneyRect> rect = WindowRect(window);
    XConnection x(Display());
    if (!rect || !x)
        return std::nullopt;
    // The frame's widths round the window: left, right, top, bottom; a
    // window without a frame has none.
    const std::vector<long> sides = x.Cardinals(window, "_NET_FRAME_EXTENTS", 4);
    if (sides.size() == 4)
        rect = JourneyRect{rect->x - int(sides[0]), rect->y - int(sides[2]), rect->width + int(sides[0] + sides[1]),
                           rect->height + int(sides[2] + sides[3])};
    return rect;
}

bool JourneyProgram::Focus(unsigned long window)
{
    // Asked again now and then: a window the program opens or raises at the
    // same moment may take the activation back, and a loaded window manager
    // may let a request go.
    // A busy program that reads a click late (on the planner, say) asks the
    // window manager for the clicked window then, after the user has moved
    // on: the window counts as focused once the program has caught up with
    // its events and it still has the keyboard. A program whose main window
    // does not draw (a modal box open) is given a moment instead.
    constexpr auto kAskAgain = 3s;
    constexpr auto kCatchUpAtMost = 2s;
    const auto deadline = Clock::now() + kJourneyPatience;
    for (;;) {
        Xdotool({"windowactivate", std::to_string(window)});
        if (WaitUntilActive(window, std::min<std::chrono::milliseconds>(kAskAgain, Remaining(deadline)))) {
            const auto catchUp = std::min<std::chrono::milliseconds>(kCatchUpAtMost, Remaining(deadline));
            WaitForFrames(kFramesToCatchUp, 0ms, catchUp);
            if (ActiveWindow() == window)
                return true;
        }
        if (Clock::now() > deadline || !IsRunning())
            return false;
    }
}

bool JourneyProgram::WaitUntilActive(unsigned long window, std::chrono::milliseconds timeout) const
{
    const auto deadline = Clock::now() + timeout;
    while (ActiveWindow() != window) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

unsigned long JourneyProgram::ActiveWindow() const
{
    // Read straight from the root window, as xdotool's getactivewindow does:
    // it is asked every few frames while a journey waits for the keyboard,
    // and a process started for each asking costs far more than the reading.
    XConnection x(Display());
    if (!x)
        return 0;
    const std::vector<long> active = x.WindowIds(DefaultRootWindow(*x), "_NET_ACTIVE_WINDOW", 1);
    return active.empty() ? 0 : static_cast<unsigned long>(active[0]);
}

QImage JourneyProgram::Screenshot() const
{
    return Screenshot(JourneyRect{0, 0, m_options.screenWidth, m_options.screenHeight});
}

QImage JourneyProgram::Screenshot(const JourneyRect& area) const
{
    WaitUntilUncovered(area);
    QImage picture = ScreenPixels(area);
    if (!m_leftOutOfPictures.empty() && !picture.isNull())
        ClearLeftOutWindows(area, &picture);
    return picture;
}

QImage JourneyProgram::ScreenPixels(const JourneyRect& area) const
{
    XConnection x(Display());
    if (!x)
        return {};
    XImage* image = XGetImage(*x, DefaultRootWindow(*x), area.x, area.y, unsigned(area.width),
                              unsigned(area.height), AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage picture = ToImage(image);
    XDestroyImage(image);
    return picture;
}

bool JourneyProgram::WaitUntilUncovered(const JourneyRect& area, std::chrono::milliseconds timeout) const
{
    const std::optional<std::string> intruder = WaitForIntrudersToGo(area, timeout);
    if (intruder)
        ADD_FAILURE() << "\"" << *intruder << "\" stands over the place a step judges or clicks (" << area.x << ","
                      << area.y << " " << area.width << "x" << area.height << ")";
    return !intruder;
}

std::optional<std::string> JourneyProgram::WaitForIntrudersToGo(const JourneyRect& area,
                                                                std::chrono::milliseconds timeout) const
{
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        std::optional<std::string> intruder = IntruderOver(area);
        if (!intruder || Clock::now() > deadline)
            return intruder;
        std::this_thread::sleep_for(100ms);
    }
}

std::optional<std::string> JourneyProgram::IntruderOver(const JourneyRect& area) const
{
    XConnection x(Display());
    if (!x)
        return std::nullopt;
    for (const long id : x.WindowList(DefaultRootWindow(*x), "_NET_CLIENT_LIST_STACKING")) {
        const auto window = static_cast<unsigned long>(id);
        if (!IsNeverMeantForAStep(x, window) || !IsMapped(x, window))
            continue;
        const std::optional<JourneyRect> frame = FrameRect(window);
        if (frame && Overlaps(*frame, area) && !Contains(*frame, area)) {
            std::string title = Xdotool({"getwindowname", std::to_string(window)});
            while (!title.empty() && title.back() == '\n')
                title.pop_back();
            return title;
        }
    }
    return std::nullopt;
}

void JourneyProgram::ClearLeftOutWindows(const JourneyRect& area, QImage* picture) const
{
    *picture = picture->convertToFormat(QImage::Format_ARGB32);
    if (Clock::now() - m_leftOutLookedUp > 1s) {
        m_leftOutWindows = FindWindows(m_leftOutOfPictures);
        m_leftOutLookedUp = Clock::now();
    }
    for (const unsigned long window : m_leftOutWindows) {
        const std::optional<JourneyRect> frame = FrameRect(window);
        if (!frame)
            continue;
        const int left = std::max(frame->x - area.x, 0), top = std::max(frame->y - area.y, 0);
        const int right = std::min(frame->x + frame->width - area.x, picture->width());
        const int bottom = std::min(frame->y + frame->height - area.y, picture->height());
        for (int y = top; y < bottom; ++y)
            std::fill(reinterpret_cast<QRgb*>(picture->scanLine(y)) + left,
                      reinterpret_cast<QRgb*>(picture->scanLine(y)) + std::max(left, right), QRgb(0));
    }
}

QImage JourneyProgram::WaitForPicture(const JourneyRect& area, const std::function<bool(const QImage&)>& passes,
                                      std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    QImage picture = Screenshot(area);
    while (!passes(picture) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
        picture = Screenshot(area);
    }
    return picture;
}

void JourneyProgram::Close(unsigned long window)
{
    XConnection x(Display());
    if (!x)
        return;
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(*x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(*x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(*x, window, False, NoEventMask, &event);
    XFlush(*x);
}

void JourneyProgram::CloseByWindowManager(unsigned long window)
{
    // wmctrl asks the window manager, which then asks the window, exactly as
    // its close box does.
    std::ostringstream id;
    id << "0x" << std::hex << window;
    Capture({"wmctrl", "-i", "-c", id.str()}, Environment({"DISPLAY=" + Display()}));
}

void JourneyProgram::Hold(bool bHeld)
{
    if (m_pid > 0)
        kill(m_pid, bHeld ? SIGSTOP : SIGCONT);
}

bool JourneyProgram::IsRunning()
{
    if (m_pid <= 0)
        return false;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        m_pid = 0;
        return false;
    }
    return true;
}

std::optional<int> JourneyProgram::WaitForExit(std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (IsRunning()) {
        if (Clock::now() > deadline)
            return std::nullopt;
        std::this_thread::sleep_for(50ms);
    }
    return m_exitStatus;
}

void JourneyProgram::FailOnSanitizerReport() const
{
    if (const std::optional<std::string> report = SanitizerReport(ErrorOutput()))
        ADD_FAILURE() << "the program reported a fault of its own:\n" << *report;
}

void JourneyProgram::Kill()
{
    if (!IsRunning())
        return;
    kill(m_pid, SIGKILL);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = 0;
}

} // namespace testsupport
