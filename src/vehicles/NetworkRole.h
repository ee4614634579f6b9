// The program's network role: 0 standalone, 1 client, 2 server, and what a
// server does with its players.
//
// First version: no sockets, protocol or networking dialogs yet, so the role
// stays standalone unless set; a server has no remote players to tell and
// filling with bots is switched off.
#pragma once

class CPlayer;

constexpr int kNetworkStandalone = 0;
constexpr int kNetworkClient = 1;
constexpr int kNetworkServer = 2;

int GetNetworkRole();
void SetNetworkRole(int nRole);
inline int IsStandalone() { return GetNetworkRole() == kNetworkStandalone ? 1 : 0; }

// Server side: logs "<name> is leaving the game" and deletes the player.
void RemovePlayerFromGame(CPlayer* pPlayer);
// Server side: adds bots while filling is on and places are free.
void FillWithBots();
