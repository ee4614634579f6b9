// The network role, its sockets, starting and shutting down, and the
// per-frame entry points.
#include "vehicles/NetworkRole.h"

#include "app/log/Log.h"
#include "app/services/Timer.h"
#include "editors/MissionPlanner.h"
#include "platform/win/Windows.h"
#include "scene/objects/GameObject.h"
#include "scene/meshes/MeshProperties.h"
#include "vehicles/NetworkGame.h"
#include "vehicles/Netsock.h"
#include "vehicles/Player.h"
#include "vehicles/Vehicle.h"
#include "view/Camera.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// The role and the two sockets are separate state: changing the role opens or closes nothing.
// Starting stores the sockets first and sets the role once they are valid; shutting down deletes
// them before the role returns to standalone.
int g_nNetworkRole = kNetworkStandalone;
CNetsock* g_pInput = nullptr;
CNetsock* g_pOutput = nullptr;
int g_nMaxPlayers = 4;
int g_bFillWithBots = 0;
int g_anSent[3] = {};

// The index is the distance from kMessageNextGate, so the three message constants must stay
// consecutive with that one lowest. There is no range check here, unlike in GetSentMessageCount.
void CountSent(int nMessage) { ++g_anSent[nMessage - kMessageNextGate]; }


} // namespace

namespace netgame {

CNetsock* Input() { return g_pInput; }
CNetsock* Output() { return g_pOutput; }

// Only replaces the pointers; sockets held before are not deleted. From here on DeleteSockets is
// what frees the new pair.
void SetSockets(CNetsock* pInput, CNetsock* pOutput)
{
    g_pInput = pInput;
    g_pOutput = pOutput;
}

// Works with either or both pointers null, and clearing them makes a second call harmless, as when
// ShutdownNetworking calls it after a role's own shut-down.
void DeleteSockets()
{
    delete g_pInput;
    delete g_pOutput;
    g_pInput = g_pOutput = nullptr;
}

void SetRole(int nRole) { g_nNetworkRole = nRole; }

// Address 0 keeps the output socket's current destination, which for a client is its server. A
// server has to pass the player's address, since a non-zero one also stays in force for later
// sends.
void Send(const NETMESSAGE& msg, uint32_t nAddress)
{
    uint8_t data[kNetMessageMax];
    const int n = EncodeNetMessage(msg, data);
    if (!g_pOutput)
        return;
    // Names too long for one datagram: the socket refuses it and says so.
    g_pOutput->SendNetworkMsg(data, n, nAddress);
}

void SendToRemotePlayers(const uint8_t* pData, int nLength, const CPlayer* pExcept)
{
    if (!g_pOutput)
        return;
    for (CPlayer* p = CPlayer::GetFirst(); p; p = p->GetNext())
        if (p != pExcept && CPlayer::IsRemote(p))
            g_pOutput->SendNetworkMsg(pData, nLength, p->GetAddress());
}

// Encodes once and sends the same bytes to every recipient.
void SendToRemotePlayers(const NETMESSAGE& msg, const CPlayer* pExcept)
{
    uint8_t data[kNetMessageMax];
    SendToRemotePlayers(data, EncodeNetMessage(msg, data), pExcept);
}

// The return value says whether a datagram was taken, not whether it was good. A bad one still
// returns true, so the caller's loop carries on instead of leaving the rest queued.
bool TakeMessage(NETMESSAGE* pMsg, uint32_t* pSender, bool* pValid)
{
    uint8_t data[CNetsock::kMaxMessage];
    const int n = g_pInput ? g_pInput->GetNetworkMsg(data, pSender) : 0;
    if (n <= 0)
        return false;
    std::string why;
    *pValid = DecodeNetMessage(data, n, pMsg, &why);
    if (*pValid)
        return true;
    // Must come first: the branches below read the type from data[3], which a shorter datagram
    // does not have.
    if (n < 4)
        LogPrint("ERROR: Received message < 4 bytes long");
    else if (why == "unknown type")
        LogUnknownType(data[3]);
    else
        LogPrint(("ERROR: Dropped packet type " + std::to_string(data[3]) + " from " + FormatIPAddress(*pSender)
                  + ": " + why)
                     .c_str());
    return true;
}

void LogUnknownType(int nType)
{
    char line[64];
    std::snprintf(line, sizeof line, "ERROR: Received unknown packet type %x", nType);
    LogPrint(line);
}

void LogEntered(const CPlayer* pPlayer)
{
    LogPrint((std::string(pPlayer->GetName()) + " entered the game").c_str(), true);
}

void LogLeaving(const CPlayer* pPlayer)
{
    LogPrint((std::string(pPlayer->GetName()) + " is leaving the game").c_str(), true);
}

// Does nothing without a main camera or a vehicle, so callers need not check for either.
void FollowVehicle(CVehicle* pVehicle)
{
    CCamera* pCamera = CCamera::GetMainCamera();
    if (!pCamera || !pVehicle)
        return;
    pCamera->SetMode(CVehicle::kDriverThirdPersonCamera, pVehicle);
    pVehicle->StartChaseCamera();
}

void ShowPlanner(bool bShow)
{
    CMissionPlanner::Show(bShow);
    // Showing the planner hands the keyboard focus to the main window, if there is one; hiding it
    // leaves the focus alone.
    if (bShow && CGameObject::GetMainWindow())
        SetFocus(CGameObject::GetMainWindow());
}

} // namespace netgame

int GetNetworkRole() { return g_nNetworkRole; }

void SetNetworkRole(int nRole) { g_nNetworkRole = nRole; }

int GetMaxPlayers() { return g_nMaxPlayers; }
// A value outside kMinPlayers..kMaxPlayers is moved to the nearer limit, not refused.
void SetMaxPlayers(int nMax) { g_nMaxPlayers = std::clamp(nMax, kMinPlayers, kMaxPlayers); }
int GetFillWithBots() { return g_bFillWithBots; }
void SetFillWithBots(int bFill) { g_bFillWithBots = bFill ? 1 : 0; }
CNetsock* GetNetworkInputSocket() { return g_pInput; }
CNetsock* GetNetworkOutputSocket() { return g_pOutput; }

// Clears the pointer without deleting the socket, for one that is destroyed elsewhere. Otherwise
// DeleteSockets would delete it a second time.
void ForgetNetworkSocket(CNetsock* pSocket)
{
    if (g_pInput == pSocket)
        g_pInput = nullptr;
    if (g_pOutput == pSocket)
        g_pOutput = nullptr;
}

// Handling messages can end the role, so CheckJoinTimeout tests it again and the value returned is
// the one after this frame's messages.
int ProcessNetworkInput(float fTime)
{
    if (!g_pInput)
        return g_nNetworkRole;
    if (g_nNetworkRole == kNetworkClient) {
        netgame::HandleClientMessages(fTime);
        netgame::CheckJoinTimeout(fTime);
    } else if (g_nNetworkRole == kNetworkServer) {
        netgame::HandleServerMessages();
    }
    return g_nNetworkRole;
}

// A client sends its controls and a server the vehicle states; the axes and flags go unused on a
// server.
int SendNetworkOutput(float fTime, const float* pAxes, DWORD dwInputFlags)
{
    if (!g_pOutput)
        return g_nNetworkRole;
    if (g_nNetworkRole == kNetworkClient)
        netgame::SendPlayerControls(pAxes, dwInputFlags);
    else if (g_nNetworkRole == kNetworkServer)
        netgame::SendVehicleStates(fTime);
    return g_nNetworkRole;
}

int IsNetworkStartReady(const char* pszHost) { return CNetsock::AreAddressesKnown(pszHost) ? 1 : 0; }

// Returns 1 only when the join request was sent. That does not mean the server accepted: the
// answer arrives later through HandleClientMessages, or CheckJoinTimeout gives up.
int StartNetworkClient(const char* pszHost)
{
    auto* pInput = new CNetsock(CNetsock::kPort);
    if (!pInput->IsValid()) {
        // Deleted directly because SetSockets has not run yet; the later failures go through
        // DeleteSockets.
        delete pInput;
        return 0;
    }
    auto* pOutput = new CNetsock(pszHost ? pszHost : "", CNetsock::kPort);
    netgame::SetSockets(pInput, pOutput);
    if (!pOutput->IsValid()) {
        netgame::DeleteSockets();
        return 0;
    }
    // Comes after both sockets proved valid, so a failed socket leaves the present vehicles and
    // players in place.
    CVehicle::DeleteAll();
    CPlayer::DeleteAll();
    CMeshProperties* pRecord = CMeshProperties::GetDefaultVehicle();
    if (!pRecord) {
        LogPrint("ERROR: No default vehicle");
        netgame::DeleteSockets();
        return 0;
    }
    // The input socket is already listening at this point, so even a very quick answer is queued.
    NETMESSAGE join;
    join.nType = NETMSG_JOIN_REQUEST;
    join.strName = pInput->GetHostName();
    join.strVehicle = pRecord->GetMeshName();
    LogPrint("Sending join request");
    uint8_t data[kNetMessageMax];
    const int n = EncodeNetMessage(join, data);
    // Only a join that left this machine makes a client: otherwise nothing
    // would ever answer it.
    if (!pOutput->SendNetworkMsg(data, n, 0)) {
        netgame::DeleteSockets();
        return 0;
    }
    // Reached only after the send succeeded, so no failure above has to bring the planner back or
    // undo the role.
    netgame::ShowPlanner(false);
    netgame::SetRole(kNetworkClient);
    netgame::StartJoinClock();
    return 1;
}

namespace {

// Leaves either both sockets stored and valid, or neither.
int StartServerSockets()
{
    auto* pInput = new CNetsock(CNetsock::kPort);
    if (!pInput->IsValid()) {
        delete pInput;
        return 0;
    }
    // Every datagram of the server names its destination.
    auto* pOutput = new CNetsock("127.0.0.1", CNetsock::kPort);
    netgame::SetSockets(pInput, pOutput);
    if (!pOutput->IsValid()) {
        netgame::DeleteSockets();
        return 0;
    }
    return 1;
}

} // namespace

int StartNetworkServer()
{
    // The master timer stands still while the game is set up. Each way out of this function has to
    // start it again.
    CTimer::StopMaster();
    if (!StartServerSockets()) {
        CTimer::StartMaster();
        return 0;
    }
    // The role is set before the local player and the bots are added, so they are created with the
    // server role already in force.
    netgame::SetRole(kNetworkServer);
    netgame::ForgetStrangers();
    CVehicle::DeleteAll();
    CPlayer::DeleteAll();
    if (!AddLocalServerPlayer()) {
        CTimer::StartMaster();
        return 0;
    }
    FillWithBots();
    netgame::ShowPlanner(false);
    // The log line takes the address from the input socket, which holds the machine's own; the
    // output socket's would be its loopback peer.
    CNetsock* pInput = netgame::Input();
    const std::string line = std::string("Server started on ") + pInput->GetHostName() + " ("
                             + FormatIPAddress(pInput->GetAddress()) + ")";
    LogPrint(line.c_str(), true);
    CTimer::StartMaster();
    return 1;
}

// Pass false when the server has ended or refused the game, true when the client leaves by itself.
void ShutdownNetworkClient(bool bSendLeave)
{
    LogPrint("Client shutting down");
    // Has to precede DeleteSockets, because Send silently drops a message once the output socket
    // is gone.
    if (bSendLeave) {
        NETMESSAGE leave;
        leave.nType = NETMSG_LEAVE_GAME;
        netgame::Send(leave, 0);
    }
    CPlayer::DeleteAll();
    CVehicle::DeleteAll();
    netgame::DeleteSockets();
    netgame::SetRole(kNetworkStandalone);
    netgame::ShowPlanner(true);
}

void ShutdownNetworkServer()
{
    LogPrint("Server shutting down");
    // Runs before the players are deleted, since the ids and addresses come from them, and before
    // the sockets go. The local player and bots have no machine to tell and are skipped.
    for (CPlayer* p = CPlayer::GetFirst(); p; p = p->GetNext()) {
        if (!CPlayer::IsRemote(p))
            continue;
        // Its own id: the client takes that as the end of the game.
        NETMESSAGE remove;
        remove.nType = NETMSG_REMOVE_PLAYER;
        remove.nId = p->GetId();
        netgame::Send(remove, p->GetAddress());
    }
    CPlayer::DeleteAll();
    CVehicle::DeleteAll();
    netgame::DeleteSockets();
    netgame::SetRole(kNetworkStandalone);
    netgame::ShowPlanner(true);
}

// Ends the current role in the regular way, so that the other side is told, then removes whatever
// sockets remain.
void ShutdownNetworking()
{
    if (g_nNetworkRole == kNetworkClient)
        ShutdownNetworkClient(true);
    else if (g_nNetworkRole == kNetworkServer)
        ShutdownNetworkServer();
    netgame::DeleteSockets();
    // Ends only because deleting a socket takes it off the list, making the next one first.
    while (CNetsock::GetFirst())
        delete CNetsock::GetFirst();
}

// The count rises once per call, whatever the role and however many datagrams follow.
void SendNextGate(CVehicle* pVehicle)
{
    CountSent(kMessageNextGate);
    netgame::SendNextGateToOwner(pVehicle);
}

void SendGatesPassed(CVehicle* pVehicle)
{
    CountSent(kMessageGatesPassed);
    netgame::SendGatesPassedToAll(pVehicle);
}

void SendCollision(CVehicle* pVehicle, float fStrength, const D3DXVECTOR3* pPosition)
{
    CountSent(kMessageCollision);
    netgame::SendCollisionToAll(pVehicle, fStrength, pPosition);
}

// Gives 0 for a value outside the three counted messages. The counts run on from one game to the
// next, as starting and shutting down leave them alone.
int GetSentMessageCount(int nMessage)
{
    if (nMessage < kMessageNextGate || nMessage > kMessageCollision)
        return 0;
    return g_anSent[nMessage - kMessageNextGate];
}
