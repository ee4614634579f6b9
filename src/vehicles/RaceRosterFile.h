// The race roster file as text: the player's vehicle and the opponents'
// names, as they are spelled in the file. Which of them name a vehicle is
// for the dialog to decide.
#pragma once

#include <string>
#include <vector>

struct RaceRosterFile {
    static constexpr const char* kRootName = "RaceRoster";

    std::string player;
    std::vector<std::string> opponents;
    // The file holds more opponents than were read.
    bool bTooMany = false;
    // Why a file that is there is not a roster ("cannot be read", "has the
    // root element ...", "is too large (152 MB)"); empty for a roster and
    // for no file at all.
    std::string damage;
    // The file is far larger than any roster and was not read at all.
    bool bTooLarge = false;
};

// False for a missing file and for one that is not a roster. At most
// nMaxOpponents opponents are read; names are cut to 259 characters.
bool ReadRaceRosterFile(const char* pszPath, int nMaxOpponents, RaceRosterFile* pRoster);
