// Where the main window opens on a desktop with a window manager, which puts
// a title bar and borders round it: the same place and size at every start
// with one settings folder, and always on the screen, whatever the settings
// file says. The window is placed once, at its final size: the view is
// never laid out at a size the window had only before it was framed.
#include "support/Journey.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>

namespace mainwindowplace {

using testsupport::JourneyOptions;
using testsupport::JourneyProgram;
using testsupport::JourneyRect;
using namespace std::chrono_literals;

constexpr int kScreenWidth = 1600;
constexpr int kScreenHeight = 1000;

JourneyOptions DesktopScreen()
{
    JourneyOptions options;
    options.screenWidth = kScreenWidth;
    options.screenHeight = kScreenHeight;
    return options;
}

std::string Describe(const JourneyRect& r)
{
    std::ostringstream text;
    text << r.width << "x" << r.height << " at (" << r.x << ", " << r.y << ")";
    return text.str();
}

void WriteMainWindowRect(JourneyProgram& program, long left, long top, long right, long bottom)
{
    // Stored as the unsigned words the settings hold.
    auto word = [](long value) { return std::to_string(static_cast<unsigned long>(static_cast<unsigned int>(value))); };
    std::ofstream(program.ConfigFile("registry.txt"), std::ios::trunc)
        << "[Software\\\\Fenzik\\\\Brelmora\\\\Main Window]\n"
        << "dword\tLeft\t" << word(left) << "\ndword\tTop\t" << word(top) << "\ndword\tRight\t" << word(right)
        << "\ndword\tBottom\t" << word(bottom) << "\n";
}

// The window as the user sees it, frame and all, once it is as expected
// and the program has laid its view out at its size; the window manager
// frames the window after it is shown, so the last frame seen otherwise.
JourneyRect StartAndMeasure(JourneyProgram& program, const std::function<bool(const JourneyRect&)>& expected)
{
    if (!program.Start("demo.scn")) {
        ADD_FAILURE() << program.Failure();
        return JourneyRect{};
    }
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kJourneyPatience;
    for (;;) {
        const JourneyRect frame = program.FrameRect(program.MainWindow()).value_or(JourneyRect{});
        if ((expected(frame) && program.IsLaidOutAtItsSize()) || std::chrono::steady_clock::now() > deadline) {
            EXPECT_TRUE(program.IsLaidOutAtItsSize()) << "the view does not fill the window\n" << program.Log();
            return frame;
        }
        std::this_thread::sleep_for(100ms);
    }
}

void CloseByItsCloseBox(JourneyProgram& program)
{
    program.CloseByWindowManager(program.MainWindow());
    const std::optional<int> status = program.WaitForExit();
    ASSERT_TRUE(status) << "still running after its window was closed\n" << program.Log();
    EXPECT_EQ(0, *status) << program.ErrorOutput();
}

// The rectangle the last exit saved, as the settings file holds it.
std::string SavedMainWindowRect(JourneyProgram& program)
{
    std::ifstream file(program.ConfigFile("registry.txt"));
    std::map<std::string, long> words;
    bool inSection = false;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line[0] == '[')
            inSection = line.find("Main Window]") != std::string::npos;
        std::istringstream fields(line);
        std::string kind, name;
        unsigned long value = 0;
        if (inSection && fields >> kind >> name >> value)
            words[name] = long(static_cast<int>(value));
    }
    return Describe(JourneyRect{int(words["Left"]), int(words["Top"]), int(words["Right"] - words["Left"]),
                                int(words["Bottom"] - words["Top"])});
}

// Every layout of the view at the size the window has now: one that
// followed an earlier size means the window was resized once shown.
std::string LayoutsAtAnotherSize(JourneyProgram& program)
{
    const JourneyRect client = program.WindowRect(program.MainWindow()).value_or(JourneyRect{});
    const std::string atItsSize =
        "Resized window to " + std::to_string(client.width) + " X " + std::to_string(client.height) + ".";
    std::istringstream lines(program.Log());
    std::string other;
    for (std::string line; std::getline(lines, line);)
        if (line.find("Resized window to") != std::string::npos && line.find(atItsSize) == std::string::npos)
            other += line + "\n";
    return other;
}

bool OnTheScreenAtAUsableSize(const JourneyRect& frame)
{
    return frame.x >= 0 && frame.y >= 0 && frame.x + frame.width <= kScreenWidth &&
           frame.y + frame.height <= kScreenHeight && frame.width >= kScreenWidth / 2 &&
           frame.height >= kScreenHeight / 2;
}

TEST(MainWindowPlaceJourney, threeStartsWithOneSettingsFolderOpenTheWindowAtOnePlaceAndSize)
{
    JourneyProgram program(DesktopScreen());
    // A first start: nine tenths of the screen at its top left, frame and all.
    const JourneyRect firstStart{0, 0, kScreenWidth * 9 / 10, kScreenHeight * 9 / 10};
    auto asAtFirst = [&](const JourneyRect& frame) { return Describe(frame) == Describe(firstStart); };
    for (int start = 1; start <= 3; ++start) {
        const JourneyRect frame = StartAndMeasure(program, asAtFirst);
        EXPECT_EQ(Describe(firstStart), Describe(frame)) << "start " << start;
        EXPECT_EQ("", LayoutsAtAnotherSize(program)) << "start " << start;
        CloseByItsCloseBox(program);
        EXPECT_EQ(Describe(frame), SavedMainWindowRect(program)) << "start " << start;
        if (HasFailure())
            return;
    }
}

TEST(MainWindowPlaceJourney, aSavedRectangleLargerThanTheScreenOpensWithinIt)
{
    JourneyProgram program(DesktopScreen());
    WriteMainWindowRect(program, 0, 0, 9000, 7000);
    const JourneyRect frame = StartAndMeasure(program, OnTheScreenAtAUsableSize);
    EXPECT_TRUE(OnTheScreenAtAUsableSize(frame)) << Describe(frame);
}

TEST(MainWindowPlaceJourney, aSavedRectangleOffEveryScreenAndTurnedInsideOutOpensOnTheScreen)
{
    JourneyProgram program(DesktopScreen());
    WriteMainWindowRect(program, -5000, 3000, -9000, 2000);
    const JourneyRect frame = StartAndMeasure(program, OnTheScreenAtAUsableSize);
    EXPECT_TRUE(OnTheScreenAtAUsableSize(frame)) << Describe(frame);
}

} // namespace mainwindowplace
