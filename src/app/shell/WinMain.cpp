#include "app/shell/WinMain.h"

#include "app/script/Scenario.h"
#include "app/services/RegistrySettings.h"
#include "app/shell/SplashScreen.h"
#include "app/shell/Talvex.h"
#include "app/windows/UserMovePause.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Process.h"
#include "scene/objects/GameObject.h"

#include <cstring>

namespace {

constexpr const char* kErrorCaption = "Quenlow";
constexpr DWORD kSplashMilliseconds = 3000;

struct ModeResources {
    int nSplash;
    int nIcon;
};
constexpr ModeResources kModeResources[] = {{335, 336}, {346, 349}, {461, 349}, {496, 349}, {596, 597}};

CTalvex* g_pApp = nullptr;

void AskForSafeMode()
{
    if (ReadRegistryDword("SafeMode", "SuccessfulCompletion", 1)) {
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

} // namespace

void GetScenarioPathFromCommandLine(const char* pszCmdLine, char* pszPath)
{
    std::string line = pszCmdLine ? pszCmdLine : "";
    std::string path = line;
    size_t first = line.find('"');
    if (first != std::string::npos) {
        size_t last = line.rfind('"');
        path = last > first ? line.substr(first + 1, last - first - 1) : line.substr(first + 1);
    }
    std::strncpy(pszPath, path.c_str(), MAX_PATH - 1);
    pszPath[MAX_PATH - 1] = '\0';
}

std::string JoinCommandLine(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        const bool quote = std::strchr(argv[i], ' ') != nullptr;
        line += quote ? "\"" + std::string(argv[i]) + "\"" : std::string(argv[i]);
    }
    return line;
}

int WinMain(HINSTANCE hInstance, HINSTANCE, const char* pszCmdLine, int)
{
    AskForSafeMode();

    char path[MAX_PATH];
    GetScenarioPathFromCommandLine(pszCmdLine, path);
    if (CScenario::Create(path) != 0) {
        MessageBox(nullptr, "Error opening scenario file.\nCheck command line parameters\nand file format.",
            kErrorCaption, MB_ICONERROR | MB_OK);
        return 0;
    }
    const int mode = CScenario::GetGameMode();
    if (mode < 0 || mode > 4) {
        MessageBox(nullptr, "Scenario file invalid mode.\nCheck name of root node.", kErrorCaption,
            MB_ICONERROR | MB_OK);
        return 0;
    }
    CGameObject::SetGameMode(mode);
    HoldTheSimulationWhileWindowsAreHeld();

    // The splash deletes itself when its time is up.
    if (!CGameObject::GetSafeMode())
        new CSplashScreen(hInstance, kSplashMilliseconds, kModeResources[mode].nSplash);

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
