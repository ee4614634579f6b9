// The program's network role: 0 standalone, 1 client, 2 server, and what a
// server does with its players.
//
// First version: no sockets, protocol or networking dialogs yet, so the role
// stays standalone unless set; a server has no remote players to tell and
// filling with bots is switched off. The race notifications are only
// counted, per message, as a server would send them.
#pragma once

class CPlayer;
class CVehicle;
struct D3DXVECTOR3;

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

// What a server tells its remote players about a race: a vehicle's lap
// count after a lap, its new target gate after a gate, and a collision with
// its strength and position.
constexpr int kMessageNextGate = 0x0c;
constexpr int kMessageGatesPassed = 0x0d;
constexpr int kMessageCollision = 0x0e;
void SendNextGate(CVehicle* pVehicle);
void SendGatesPassed(CVehicle* pVehicle);
void SendCollision(CVehicle* pVehicle, float fStrength, const D3DXVECTOR3* pPosition);
// How many of that message have been sent since the program started.
int GetSentMessageCount(int nMessage);
