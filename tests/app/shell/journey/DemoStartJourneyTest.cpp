// The first thing a new user does: start a demo, see its scene, close the
// window. Also proves the journey harness itself works. A run of any demo
// in which the user changed nothing leaves every file of the demo as it
// found it.
#include "support/FileBytes.h"
#include "support/Journey.h"
#include "support/ScenePictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::JourneyProgram;
using testsupport::JourneyRect;
using testsupport::ColoursIn;
using testsupport::ShowsAScene;

struct FileState {
    std::string bytes;
    fs::file_time_type written;
};

std::map<std::string, FileState> FilesUnder(const fs::path& folder)
{
    std::map<std::string, FileState> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = {
                testsupport::ReadFileBytes(entry.path().string()), entry.last_write_time()};
    return files;
}

// Every file, as the journey found it: its bytes, and not written again.
std::string Changes(const std::map<std::string, FileState>& before, const std::map<std::string, FileState>& after)
{
    std::string changes;
    for (const auto& [name, state] : after) {
        const auto found = before.find(name);
        if (found == before.end())
            changes += "\n  new: " + name;
        else if (found->second.bytes != state.bytes)
            changes += "\n  changed: " + name;
        else if (found->second.written != state.written)
            changes += "\n  written again: " + name;
    }
    for (const auto& [name, state] : before)
        if (after.count(name) == 0)
            changes += "\n  gone: " + name;
    return changes;
}

// Every scenario of the demo, one after the other on the same display and
// the same copy of the demo: starting the program is what costs. The first
// demo is also seen drawing its scene and is ended with its close box, the
// others with Escape.
TEST(DemoStartJourney, eachDemoShowsItsSceneAndARunThatChangesNothingLeavesEveryFileAsItWas)
{
    JourneyProgram program;
    const fs::path demo = program.DemoFile("");
    std::vector<std::string> scenarios;
    for (const fs::directory_entry& entry : fs::directory_iterator(demo))
        if (entry.path().extension() == ".scn")
            scenarios.push_back(entry.path().filename().string());
    std::sort(scenarios.begin(), scenarios.end());
    ASSERT_GE(scenarios.size(), 6u) << "the demo's scenarios";
    for (const std::string& scenario : scenarios) {
        SCOPED_TRACE(scenario);
        const bool bFirst = scenario == "demo.scn";
        const std::map<std::string, FileState> before = FilesUnder(demo);
        ASSERT_TRUE(program.Start(scenario)) << program.Failure();
        if (bFirst) {
            const std::optional<JourneyRect> window = program.WindowRect(program.MainWindow());
            ASSERT_TRUE(window);
            EXPECT_GT(window->width, 320);
            // The window may show a frame before its first scene is drawn.
            const QImage scene = program.WaitForPicture(*window, ShowsAScene);
            EXPECT_TRUE(ShowsAScene(scene)) << "only " << ColoursIn(scene) << " colours in the window";
        }
        // The figures and the view are made and drawn before the run ends.
        ASSERT_TRUE(program.WaitForFrames(10)) << program.Log();
        if (bFirst) {
            program.Close(program.MainWindow());
        } else {
            program.Focus(program.MainWindow());
            program.Key("Escape");
        }
        const std::optional<int> status = program.WaitForExit();
        ASSERT_TRUE(status) << "still running after it was ended\n" << program.Log();
        EXPECT_EQ(0, *status) << program.ErrorOutput();

        std::map<std::string, FileState> after = FilesUnder(demo);
        // The journey itself names its log file in the scenario's copy.
        FileState& started = after[scenario];
        const std::string logfile = " Logfile=\"" + program.LogFile() + "\"";
        if (const std::size_t at = started.bytes.find(logfile); at != std::string::npos)
            started.bytes.erase(at, logfile.size());
        started.written = before.at(scenario).written;
        EXPECT_EQ("", Changes(before, after));
    }
}

} // namespace
