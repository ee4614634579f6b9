#include "speech/SpeechDialogue.h"

#include "app/Log.h"

#include <string>

bool GetSpeechEnabled() { return false; }

void SpeechConsoleCommand(char** ppszTokens, int nCount)
{
    std::string line = "Speech recognition is not running: " + std::to_string(nCount) + " parameters";
    for (int i = 0; i < nCount; ++i)
        line += std::string(" \"") + ppszTokens[i] + "\"";
    LogPrint(line.c_str());
}
