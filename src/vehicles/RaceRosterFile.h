// The race roster file as text: the player's vehicle and the opponents'
// names, as they are spelled in the file. Which of them name a vehicle is
// for the dialog to decide.
#pragma once

#include <string>
#include <vector>

struct RaceRosterFile {
    std::string player;
    std::vector<std::string> opponents;
    // The file holds more opponents than were read.
    bool bTooMany = false;
};

// False for a missing or malformed file. At most nMaxOpponents opponents are
// read; names are cut to 259 characters.
bool ReadRaceRosterFile(const char* pszPath, int nMaxOpponents, RaceRosterFile* pRoster);
