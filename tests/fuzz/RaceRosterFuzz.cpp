// Race roster files of any bytes: the reader stops at the limit and keeps
// every name within the dialog's field.
#include "FuzzFolder.h"
#include "vehicles/RaceRosterFile.h"

constexpr int kMaxOpponents = 63;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::EnterScratchFolder("roster");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::WriteBytes("RaceRoster.xml", data, size);
    RaceRosterFile roster;
    if (!ReadRaceRosterFile("RaceRoster.xml", kMaxOpponents, &roster))
        return 0;
    if (int(roster.opponents.size()) > kMaxOpponents || roster.player.size() > 259)
        std::abort();
    for (const std::string& name : roster.opponents)
        if (name.size() > 259)
            std::abort();
    return 0;
}
