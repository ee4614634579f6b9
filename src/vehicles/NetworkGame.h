// Inside the multiplayer module: what the role, server and client parts
// share. Nothing outside src/vehicles/Network*.cpp includes it.
#pragma once

#include "platform/win/WinTypes.h"
#include "vehicles/NetMessage.h"

#include <cstdint>

class CNetsock;
class CPlayer;
class CVehicle;
struct D3DXVECTOR3;

namespace netgame {

// The two sockets of the current role; null while standalone.
CNetsock* Input();
CNetsock* Output();
void SetSockets(CNetsock* pInput, CNetsock* pOutput);
void DeleteSockets();
void SetRole(int nRole);

// One message to one address (the server's, for a client's null).
void Send(const NETMESSAGE& msg, uint32_t nAddress);
// One datagram to every remote player but pExcept.
void SendToRemotePlayers(const uint8_t* pData, int nLength, const CPlayer* pExcept);
void SendToRemotePlayers(const NETMESSAGE& msg, const CPlayer* pExcept);

// Reads one queued datagram; false when the queue is empty. A datagram that
// fails its checks is logged ("< 4 bytes long", unknown type, malformed)
// and comes back with bValid false.
bool TakeMessage(NETMESSAGE* pMsg, uint32_t* pSender, bool* pValid);

void HandleServerMessages();
// A new server reports each sender that has not joined once again.
void ForgetStrangers();
void HandleClientMessages(float fTime);
void SendPlayerControls(const float* pAxes, DWORD dwInputFlags);
void SendVehicleStates(float fTime);
// The race's notifications, as a server sends them.
void SendNextGateToOwner(CVehicle* pVehicle);
void SendGatesPassedToAll(CVehicle* pVehicle);
void SendCollisionToAll(CVehicle* pVehicle, float fStrength, const D3DXVECTOR3* pPosition);
// The client's join: when it was sent, and whether it was answered.
void StartJoinClock();
void CheckJoinTimeout(float fTime);

// "ERROR: Received unknown packet type <hex>".
void LogUnknownType(int nType);
// Logs on screen "<name> entered the game" / "... is leaving the game".
void LogEntered(const CPlayer* pPlayer);
void LogLeaving(const CPlayer* pPlayer);
// The main camera behind the vehicle, in the driver's chase mode.
void FollowVehicle(CVehicle* pVehicle);
// The mission planner hidden while a network game runs, and shown again.
void ShowPlanner(bool bShow);

} // namespace netgame
