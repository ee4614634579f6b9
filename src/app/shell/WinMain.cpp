#include "app/shell/WinMain.h"

#include "app/log/Log.h"
#include "app/script/Scenario.h"
#include "app/services/CleanEnd.h"
#include "app/services/RegistrySettings.h"
#include "app/shell/SplashScreen.h"
#include "app/shell/Talvex.h"
#include "app/windows/UserMovePause.h"
#include "platform/fs/NativeName.h"
#include "platform/fs/Path.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Process.h"
#include "scene/objects/GameObject.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kErrorCaption = "Quenlow";
constexpr const char* kOpenFailure = "Error opening scenario file.\nCheck command line parameters\nand file format.";
constexpr int kSplashMilliseconds = 3000;

struct ModeResources {
    int nSplash;
    int nIcon;
};
constexpr ModeResources kModeResources[] = {{335, 336}, {346, 349}, {461, 349}, {496, 349}, {596, 597}};

CTalvex* g_pApp = nullptr;

// BRELMORA_SPLASH_MS set to a number of milliseconds keeps the splash up that
// long instead: tests play a machine that draws its first view while the
// splash still stands over it.
int SplashMilliseconds()
{
    const char* text = std::getenv("BRELMORA_SPLASH_MS");
    const long ms = text ? std::strtol(text, nullptr, 10) : 0;
    return ms > 0 ? int(std::min<long>(ms, INT_MAX)) : kSplashMilliseconds;
}

// The box of a start that cannot run: the program's own words, then what
// exactly is wrong.
int ShowRefusal(const char* pszText, const std::string& detail)
{
    const std::string text = std::string(pszText) + "\n\n" + detail;
    MessageBox(nullptr, text.c_str(), kErrorCaption, MB_ICONERROR | MB_OK);
    return kRefusedScenario;
}

// A scenario that cannot be run: the file and why. The start asked about
// safe mode already, and marked a run in progress: a refusal told in a box
// is a clean end, which leaves the next start nothing to ask.
int RefuseScenario(const char* pszText, const std::string& path)
{
    const int code = ShowRefusal(pszText, path.empty() ? "No scenario file is named on the command line."
                                                       : path + ": " + CScenario::GetOpenFailure());
    MarkCleanEnd();
    return code;
}

// A word of the command line as the program takes it: a path under a folder
// whose name the code page cannot hold is named the way the file dialogs
// and drops name it, from the working folder.
std::string HeldWord(const char* word)
{
    return word[0] == '-' ? std::string(word) : platform::fs::HeldNativePath(word);
}

std::string Listed(const std::vector<std::string>& words)
{
    std::string list;
    for (const std::string& word : words)
        list += (list.empty() ? "" : ", ") + platform::fs::ShownNativeName(word);
    return list;
}

} // namespace

void AskForSafeMode()
{
    if (ReadRegistryFlag("SafeMode", "SuccessfulCompletion", true)) {
        // Marks a run in progress; a clean exit writes 1 again.
        WriteRegistryDword("SafeMode", "SuccessfulCompletion", 0);
        CGameObject::SetSafeMode(0);
        return;
    }
    int answer = MessageBox(nullptr,
        "An error occurred during the\nprevious execution of the program.\nStart in Safe Mode?", "Safe Mode",
        MB_ICONQUESTION | MB_YESNO);
    CGameObject::SetSafeMode(answer == IDYES ? 1 : 0);
}

std::string GetScenarioPathFromCommandLine(const char* pszCmdLine)
{
    std::string line = pszCmdLine ? pszCmdLine : "";
    size_t first = line.find('"');
    if (first == std::string::npos)
        return line;
    size_t last = line.rfind('"');
    return last > first ? line.substr(first + 1, last - first - 1) : line.substr(first + 1);
}

std::string JoinCommandLine(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        // The program's own form; a name it cannot hold is refused by
        // CommandLineFault before the line is used.
        const std::string word = platform::fs::ShownNativeName(HeldWord(argv[i]));
        const bool quote = word.find(' ') != std::string::npos;
        line += quote ? "\"" + word + "\"" : word;
    }
    return line;
}

std::string CommandLineFault(int argc, char** argv)
{
    std::vector<std::string> options, scenarios;
    for (int i = 1; i < argc; ++i)
        (argv[i][0] == '-' ? options : scenarios).push_back(HeldWord(argv[i]));
    if (!options.empty())
        return "Unknown option on the command line: " + Listed(options);
    if (scenarios.size() > 1)
        return "The command line names " + std::to_string(scenarios.size()) +
               " scenario files; name one: " + Listed(scenarios);
    std::string program, reason;
    if (!scenarios.empty() && !platform::fs::ToProgramName(scenarios.front(), &program, &reason))
        return platform::fs::ShownNativeName(scenarios.front()) + ": " + reason + ".";
    return "";
}

int RefuseCommandLine(const std::string& fault) { return ShowRefusal(kOpenFailure, fault); }

int WinMain(HINSTANCE hInstance, HINSTANCE, const char* pszCmdLine, int)
{
    // The settings file is read first of all, before the log begins.
    CLog::SayRefusedFiles();
    AskForSafeMode();

    const std::string path = GetScenarioPathFromCommandLine(pszCmdLine);
    if (CScenario::Create(path.c_str()) != 0)
        return RefuseScenario(kOpenFailure, path);
    const int mode = CScenario::GetGameMode();
    if (mode < 0 || mode > 4)
        return RefuseScenario("Scenario file invalid mode.\nCheck name of root node.", path);
    CGameObject::SetGameMode(mode);
    HoldTheSimulationWhileWindowsAreHeld();

    // The splash deletes itself when its time is up.
    if (!CGameObject::GetSafeMode())
        new CSplashScreen(hInstance, SplashMilliseconds(), kModeResources[mode].nSplash);

    g_pApp = new CTalvex();
    if (FAILED(g_pApp->Create(hInstance, kModeResources[mode].nIcon)))
        return 0;

    SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED);
    SystemParametersInfo(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, 0);
    const int result = g_pApp->Run();
    delete g_pApp;
    g_pApp = nullptr;
    SystemParametersInfo(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, 0);
    return result;
}
