#include "vehicles/NetworkRole.h"

#include "app/Log.h"
#include "vehicles/Player.h"

#include <string>

namespace {

int g_nNetworkRole = kNetworkStandalone;

} // namespace

int GetNetworkRole() { return g_nNetworkRole; }

void SetNetworkRole(int nRole) { g_nNetworkRole = nRole; }

void RemovePlayerFromGame(CPlayer* pPlayer)
{
    if (!pPlayer)
        return;
    LogPrint((std::string(pPlayer->GetName()) + " is leaving the game").c_str());
    delete pPlayer;
}

void FillWithBots()
{
    // Filling with bots is switched off until the networking dialog can
    // switch it on.
}
