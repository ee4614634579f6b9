// The main of every test program. Each program runs against a registry of its
// own in a fresh temporary folder, answers message boxes, file dialogs and
// pop-up menus from a script, and, for the gui and gl labels, has a Qt application
// (offscreen for gui; for gl, on an X server of the program's own). The gui
// tests run on another platform when BRELMORA_GUI_PLATFORM names it: "xcb"
// shows what only the offscreen platform lets pass, each program on a
// desktop of its own (a server with openbox), since programs running side
// by side on one display would move each other's pointer and take each
// other's focus.
#include "platform/win/Application.h"
#include "platform/win/FileDialog.h"
#include "platform/win/Menu.h"
#include "platform/win/MessageBox.h"
#include "support/JourneyDisplay.h"
#include "support/KeptPictures.h"
#include "support/TempFolder.h"
#include "support/Xvfb.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Everything this program and the processes it starts make in the
// temporary folder goes into one folder of its own, removed at exit: a death
// test's child, a run of the program or a re-run as another user may end at
// once, without its clean-up, and what it made would otherwise stay behind.
// Open to others to pass through, so that a re-run as an ordinary user
// reaches the folder it is given inside.
void KeepTemporaryFilesInOneFolder()
{
    static testsupport::TempFolder folder;
    if (folder.Path().empty())
        return;
    std::error_code ignored;
    std::filesystem::permissions(folder.Path(), std::filesystem::perms(0755), ignored);
    setenv("TMPDIR", folder.Path().c_str(), 1);
}

void UseTemporaryRegistry()
{
    // Removed at exit with everything in it.
    static testsupport::TempFolder folder;
    setenv("BRELMORA_CONFIG_DIR", folder.Path().c_str(), 1);
}

// Sound goes into a WAV file instead of the loudspeakers: tests stay quiet
// on a developer's machine and can measure what was played. OpenAL Soft
// reads these at its first use, which comes later.
void SendSoundToAFile()
{
    static testsupport::TempFolder folder;
    const std::string output = folder.File("output.wav");
    const std::string config = folder.File("alsoft.conf");
    if (std::FILE* file = std::fopen(config.c_str(), "w")) {
        std::fprintf(file, "[wave]\nfile=%s\n", output.c_str());
        std::fclose(file);
    }
    setenv("ALSOFT_DRIVERS", "wave", 1);
    setenv("ALSOFT_CONF", config.c_str(), 1);
    setenv("BRELMORA_TEST_SOUND_OUTPUT", output.c_str(), 1);
}

// Qt, in the tests and in the program a journey starts, keeps its runtime
// files in XDG_RUNTIME_DIR and, without one, makes a folder in the system's
// temporary folder that stays there: the tests give it one of their own.
void UseTemporaryRuntimeFolder()
{
    if (std::getenv("XDG_RUNTIME_DIR"))
        return;
    static testsupport::TempFolder folder;
    setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
}

// Never ended here: the desktop's guard ends it with the program, after
// the application's last window is gone.
void UseDesktopOfOurOwn()
{
    static auto* desktop = new testsupport::JourneyDisplay();
    if (desktop->Name().empty()) {
        std::fprintf(stderr, "No desktop of our own: %s\n", desktop->Failure().c_str());
        std::exit(1);
    }
    setenv("DISPLAY", desktop->Name().c_str(), 1);
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testsupport::KeepPicturesOnlyOfFailedTests();
    std::setlocale(LC_ALL, "C");
    KeepTemporaryFilesInOneFolder();
    UseTemporaryRegistry();
    UseTemporaryRuntimeFolder();
    SendSoundToAFile();
    platform::MessageBoxService::SetScripted(true);
    platform::FileDialogService::SetScripted(true);
    platform::MenuService::SetScripted(true);

    const std::string label = BRELMORA_TEST_LABEL;
    if (label == "gui") {
        const char* pszPlatform = std::getenv("BRELMORA_GUI_PLATFORM");
        // A listing of the tests needs no desktop.
        const bool listing = testing::GTEST_FLAG(list_tests);
        const std::string platformName = pszPlatform && *pszPlatform && !listing ? pszPlatform : "offscreen";
        if (platformName == "xcb")
            UseDesktopOfOurOwn();
        platform::StartApplication(argc, argv, platformName.c_str());
    }
    else if (label == "gl" && !testing::GTEST_FLAG(list_tests)) {
        testsupport::UseDisplayOfOurOwn();
        platform::StartApplication(argc, argv, "xcb");
    }
    return RUN_ALL_TESTS();
}
