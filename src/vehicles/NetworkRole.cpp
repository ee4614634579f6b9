#include "vehicles/NetworkRole.h"

#include "app/Log.h"
#include "vehicles/Player.h"

#include <string>

namespace {

int g_nNetworkRole = kNetworkStandalone;
int g_anSent[3] = {};

void CountSent(int nMessage) { ++g_anSent[nMessage - kMessageNextGate]; }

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

void SendNextGate(CVehicle*) { CountSent(kMessageNextGate); }

void SendGatesPassed(CVehicle*) { CountSent(kMessageGatesPassed); }

void SendCollision(CVehicle*, float, const D3DXVECTOR3*) { CountSent(kMessageCollision); }

int GetSentMessageCount(int nMessage)
{
    if (nMessage < kMessageNextGate || nMessage > kMessageCollision)
        return 0;
    return g_anSent[nMessage - kMessageNextGate];
}
