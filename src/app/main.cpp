// The program's entry point. Start-up so far: the Qt application with numbers
// kept in the C locale, the master timer, and the scenario named on the
// command line.
#include "app/Timer.h"
#include "platform/fs/Path.h"
#include "platform/win/Application.h"

#include <cstdio>

int main(int argc, char** argv)
{
    platform::StartApplication(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "Usage: Brelmora scenario.scn\n");
        return 1;
    }
    const char* scenario = argv[1];
    if (!platform::fs::FileExists(scenario)) {
        std::fprintf(stderr, "Scenario file not found: %s\n", scenario);
        return 1;
    }
    CTimer masterTimer;
    std::printf("Brelmora: scenario %s\n", scenario);
    return 0;
}
