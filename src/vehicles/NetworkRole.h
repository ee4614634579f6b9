// The multiplayer race: the program's network role (0 standalone, 1 client,
// 2 server), its two sockets and what each role does once per frame.
//
// Star-shaped over UDP port 8818: the server owns the race (creates every
// vehicle, steps every vehicle's physics, counts gates and collisions) and
// sends every vehicle's state to every client each frame; a client sends
// only its driver's controls and places every vehicle from the states it
// receives. Peers are known by their IPv4 address alone. Everything runs on
// the main thread; only the receive queue is filled by the socket's
// listener. Every failure is a log line; none ends the program.
#pragma once

#include "platform/win/WinTypes.h"

#include <cstdint>

class CNetsock;
class CPlayer;
class CVehicle;
struct D3DXMATRIX;
struct D3DXVECTOR2;
struct D3DXVECTOR3;

constexpr int kNetworkStandalone = 0;
constexpr int kNetworkClient = 1;
constexpr int kNetworkServer = 2;

// The registry section the networking dialog keeps its choices in.
constexpr const char* kNetworkingSection = "Networking";
constexpr int kMinPlayers = 2;
constexpr int kMaxPlayers = 16;
// A client whose join the server leaves unanswered this long gives up.
constexpr float kJoinTimeoutSeconds = 10.0f;
// A client places a vehicle at most this far past its last state.
constexpr float kDeadReckoningSeconds = 1.0f;

int GetNetworkRole();
// Nothing in the program calls it: starting and shutting down set the role.
void SetNetworkRole(int nRole);
inline int IsStandalone() { return GetNetworkRole() == kNetworkStandalone ? 1 : 0; }

// Per frame: right after the input poll, the queued datagrams; after the
// player vehicle's physics step, this frame's controls or states. Both
// return the role.
int ProcessNetworkInput(float fTime);
int SendNetworkOutput(float fTime, const float* pAxes, DWORD dwInputFlags);
// At clean-up: leaves or shuts down the game and deletes every socket.
void ShutdownNetworking();

// 1 when started. A client is started once its join request was sent; a
// failed start leaves the role standalone with no socket.
// Either may wait long on a name server for the machine's own address or
// the server's name: the main thread asks IsNetworkStartReady (the host
// text, or null for a server) until it says 1 and only then starts.
int IsNetworkStartReady(const char* pszHost);
int StartNetworkClient(const char* pszHost);
int StartNetworkServer();
void ShutdownNetworkClient(bool bSendLeave);
void ShutdownNetworkServer();

// Server operations.
int AddLocalServerPlayer();
// Adds bots while filling is on and places are free.
void FillWithBots();
// Logs "<name> is leaving the game", tells every remote player (the player
// itself too) and deletes the player with its vehicle.
void RemovePlayerFromGame(CPlayer* pPlayer);
// The start frame and grid offset for the next vehicle to join: the first
// grid slot with no vehicle near it, else the slot of the player count.
int GetStartingGridSlot(D3DXMATRIX* pMatrix, D3DXVECTOR2* pOffset);
// The player's ADD_PLAYER datagram in pOut (256 bytes); its length, 0
// when the names do not fit.
int BuildAddPlayerMessage(CPlayer* pPlayer, uint8_t* pOut);

int GetMaxPlayers();
void SetMaxPlayers(int nMax);
int GetFillWithBots();
void SetFillWithBots(int bFill);
CNetsock* GetNetworkInputSocket();
CNetsock* GetNetworkOutputSocket();
// A socket's destructor: the game stops naming it.
void ForgetNetworkSocket(CNetsock* pSocket);

// What a server tells its remote players about a race: a vehicle's new
// target gate (its own client only), its lap count, and a collision with
// its strength and position. Nothing unless the role is server.
void SendNextGate(CVehicle* pVehicle);
void SendGatesPassed(CVehicle* pVehicle);
void SendCollision(CVehicle* pVehicle, float fStrength, const D3DXVECTOR3* pPosition);
// How often the race asked for each of these since the program started,
// in any role (the race's own tests read it).
constexpr int kMessageNextGate = 0x0c;
constexpr int kMessageGatesPassed = 0x0d;
constexpr int kMessageCollision = 0x0e;
int GetSentMessageCount(int nMessage);
