#include "app/console/ConsoleCommands.h"

#include "app/audio/MidiPlayer.h"
#include "app/console/ConsoleTokenizer.h"
#include "app/log/Log.h"
#include "app/log/LogWindow.h"
#include "environment/Explosion.h"
#include "platform/math/NumberText.h"
#include "scene/markers/Ellipsoid.h"
#include "speech/SpeechDialogue.h"
#include "vehicles/NetworkRole.h"
#include "vehicles/Player.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <strings.h>

namespace {

constexpr float kExplosionSize = 10.0f;
constexpr float kLowestLevel = -3.0f;
constexpr float kHighestLevel = 1.0f;
constexpr const char* kHelpLines[] = {"",     "Recognized primary commands:", "explosion", "kick", "midi",
                                      "volume", "netview", "sapi", "cls", "help", "",
                                      "Recognized secondary commands:", "init"};

void Say(const char* pszLine) { LogPrint(pszLine); }

void Explosion()
{
    CEllipsoid* pPivot = CEllipsoid::FindPivot();
    if (!pPivot) {
        Say("ERROR: No pivot ellipsoid");
        return;
    }
    const D3DXMATRIX* w = pPivot->GetWorldMatrix();
    const D3DXVECTOR3 at(w->_41, w->_42, w->_43);
    new CExplosion(&at, kExplosionSize);
}

void Kick(char** ppTokens, int nCount)
{
    if (nCount != 2) {
        Say("ERROR:  Command format is 'kick playername'");
        return;
    }
    if (GetNetworkRole() != kNetworkServer) {
        Say("ERROR:  This computer is not a game server");
        return;
    }
    CPlayer* pPlayer = CPlayer::FindByName(ppTokens[1]);
    if (!pPlayer) {
        Say("ERROR:  No such player");
        return;
    }
    if (!CPlayer::IsRemote(pPlayer)) {
        Say("ERROR:  Player is not a client of this server");
        return;
    }
    RemovePlayerFromGame(pPlayer);
    FillWithBots();
}

void Midi(char** ppTokens, int nCount)
{
    if (nCount != 2) {
        Say("ERROR:  Command format is 'midi <command>'");
        return;
    }
    if (strcasecmp(ppTokens[1], "init") != 0)
        return;
    // Each use adds a player; the earlier ones stay.
    auto* pPlayer = new CMidiPlayer("backgrnd.mid");
    pPlayer->Play(1);
    CMidiPlayer::SetReverb(1);
}

// A number too large for a float (1e39) or infinite is still a number, only
// outside the range; "nan" and "12abc" are none.
std::string WhyNoLevel(const char* pszToken)
{
    char* pEnd = nullptr;
    const double level = std::strtod(pszToken, &pEnd);
    if (pEnd != pszToken && *pEnd == '\0' && !std::isnan(level))
        return "ERROR:  The level must lie from -3 (-200 dB) to 1 (+20 dB)";
    return std::string("ERROR:  The level '") + pszToken + "' is not a number";
}

void Volume(char** ppTokens, int nCount)
{
    if (nCount != 2) {
        Say("ERROR:  Command format is 'volume <level>'");
        return;
    }
    // The music's master volume runs from -200 dB (level -3) to +20 dB
    // (level 1). A level that is not one number in that range ("12abc",
    // nan, inf, 1e39) would set an arbitrary volume, or none that the
    // conversion to hundredths of a decibel can hold: nothing changes, and
    // the format and what was wrong with the level are shown.
    float fLevel = 0;
    if (!platform::ScanWholeFloat(ppTokens[1], &fLevel) || !(fLevel >= kLowestLevel && fLevel <= kHighestLevel)) {
        Say("ERROR:  Command format is 'volume <level>'");
        Say(WhyNoLevel(ppTokens[1]).c_str());
        return;
    }
    CMidiPlayer::SetVolume(fLevel);
}

void NetView()
{
    // The platform has no enumeration of the local network's resources.
    Say("No LAN connections found");
}

void Help()
{
    for (const char* pszLine : kHelpLines)
        Say(pszLine);
}

void Run(char** ppTokens, int nCount)
{
    const char* pszCommand = ppTokens[0];
    auto is = [pszCommand](const char* pszName) { return strcasecmp(pszCommand, pszName) == 0; };
    if (is("explosion"))
        Explosion();
    else if (is("kick"))
        Kick(ppTokens, nCount);
    else if (is("midi"))
        Midi(ppTokens, nCount);
    else if (is("volume"))
        Volume(ppTokens, nCount);
    else if (is("netview"))
        NetView();
    else if (is("sapi"))
        SpeechConsoleCommand(ppTokens, nCount);
    else if (is("cls"))
        CLogWindow::ClearFromConsole();
    else if (is("help"))
        Help();
    else
        Say("Error: Unrecognized command");
}

} // namespace

void ExecuteConsoleCommand(const char* pszText)
{
    std::string copy = pszText ? pszText : "";
    char* apszTokens[kMaxConsoleTokens + 1] = {};
    int count = 0;
    switch (TokenizeConsoleCommand(copy.data(), apszTokens, &count)) {
    case ConsoleTokens::kEmpty: return;
    case ConsoleTokens::kTooMany: Say("ERROR: Too many command parameters"); return;
    case ConsoleTokens::kOpenQuote: Say("ERROR: Close quote expected."); return;
    case ConsoleTokens::kOk: Run(apszTokens, count); return;
    }
}
