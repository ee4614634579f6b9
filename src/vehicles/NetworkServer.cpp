// The server role: its players, the grid, and the messages it takes and
// sends.
#include "vehicles/NetworkRole.h"

#include "app/log/Log.h"
#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "scene/meshes/MeshProperties.h"
#include "terrain/Terrain.h"
#include "vehicles/NetworkGame.h"
#include "vehicles/Netsock.h"
#include "vehicles/Player.h"
#include "vehicles/Vehicle.h"

#include <cstdio>
#include <set>
#include <string>

namespace {

constexpr float kGridAhead = 12.0f;
// Twice kSlotClearance: on an unscaled start frame, a vehicle standing exactly on its slot is 12
// away from the next one and does not block it.
constexpr float kSlotSpacing = 12.0f;
// A slot is free when no vehicle stands this close to it.
constexpr float kSlotClearance = 6.0f;

void LogServerLine(const std::string& line) { LogPrint(line.c_str()); }


// The slots lie in one row across the start frame, centred on its first axis: with 4 places the
// sideways offsets are -18, -6, 6 and 18. The row depends on the player limit, so changing the
// limit moves every slot.
D3DXVECTOR2 SlotOffset(int nSlot)
{
    return D3DXVECTOR2(kGridAhead, (float(nSlot) - float(GetMaxPlayers() - 1) / 2.0f) * kSlotSpacing);
}

bool IsSlotFree(const D3DXMATRIX& start, const D3DXVECTOR2& offset)
{
    // The offset is turned into world x and y by the frame's first two axes. Height is left out,
    // so a vehicle above or below the slot blocks it as well.
    const float x = start._41 + offset.x * start._11 + offset.y * start._21;
    const float y = start._42 + offset.x * start._12 + offset.y * start._22;
    for (CVehicle* v = CVehicle::GetFirst(); v; v = v->GetNext()) {
        const D3DXMATRIX& m = *v->GetWorldMatrix();
        const float dx = m._41 - x, dy = m._42 - y;
        // Squared distances are compared, here against 36; a vehicle exactly 6 away leaves the
        // slot free.
        if (dx * dx + dy * dy < kSlotClearance * kSlotClearance)
            return false;
    }
    return true;
}

NETMESSAGE PlayerMessage(int nType, const CPlayer* pPlayer)
{
    NETMESSAGE msg;
    msg.nType = nType;
    msg.nId = pPlayer->GetId();
    return msg;
}

void SendAddPlayer(CPlayer* pPlayer, uint32_t nAddress)
{
    uint8_t data[kNetMessageMax];
    const int n = BuildAddPlayerMessage(pPlayer, data);
    if (netgame::Output())
        netgame::Output()->SendNetworkMsg(data, n, nAddress);
}

void SendAddPlayerToOthers(CPlayer* pPlayer)
{
    uint8_t data[kNetMessageMax];
    netgame::SendToRemotePlayers(data, BuildAddPlayerMessage(pPlayer, data), pPlayer);
}

// Reads through the player's vehicle without a test, so the caller must have made sure that there
// is one, as SendVehicleStates does.
NETMESSAGE VehicleState(CPlayer* pPlayer, float fTime)
{
    CVehicle* v = pPlayer->GetVehicle();
    NETMESSAGE msg = PlayerMessage(NETMSG_VEHICLE_STATE, pPlayer);
    msg.fTime = fTime;
    const D3DXMATRIX& m = *v->GetWorldMatrix();
    // The rotation goes out row by row, so row 1, column 2 lands in afRotation[5]. The position is
    // the matrix's fourth row.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            msg.afRotation[r * 3 + c] = m.m[r][c];
        msg.afPosition[r] = m.m[3][r];
    }
    const D3DXVECTOR3& V = *v->GetVelocity();
    const D3DXVECTOR3& W = *v->GetAngularVelocity();
    msg.afVelocity[0] = V.x, msg.afVelocity[1] = V.y, msg.afVelocity[2] = V.z;
    msg.afAngularVelocity[0] = W.x, msg.afAngularVelocity[1] = W.y, msg.afAngularVelocity[2] = W.z;
    msg.fSteerAngle = v->GetSteerAngle();
    msg.fWheelie = v->GetWheelie();
    msg.fSkid = v->GetSkid();
    return msg;
}

void JoinFailed(const NETMESSAGE& msg, const char* pszWhy)
{
    LogServerLine("ERROR: JOIN_REQUEST failed for " + msg.strName);
    LogServerLine(pszWhy);
}

// The checks run from quota to vehicle to grid, and nothing is created until all three have
// passed. A refusal for a full game is answered with a message; the other two are only logged
// here.
void HandleJoin(const NETMESSAGE& msg, uint32_t nSender)
{
    CPlayer* pGiveWay = nullptr;
    // A full game makes room by giving up a bot. When no bot is left, the sender is told that the
    // server is full.
    if (CPlayer::GetCount() >= GetMaxPlayers()) {
        pGiveWay = CPlayer::FindBot();
        if (!pGiveWay) {
            NETMESSAGE full;
            full.nType = NETMSG_SERVER_FULL;
            netgame::Send(full, nSender);
            return;
        }
    }
    CMeshProperties* pRecord = CMeshProperties::GetByMeshName(msg.strVehicle.c_str());
    if (!pRecord) {
        JoinFailed(msg, ("ERROR: Can't find vehicle " + msg.strVehicle).c_str());
        return;
    }
    // Null when a place was free, which the call ignores. The bot goes only after the vehicle name
    // was found, so an unknown name costs no bot, and before the grid search, so its own vehicle
    // no longer blocks a slot.
    RemovePlayerFromGame(pGiveWay);
    D3DXMATRIX start;
    D3DXVECTOR2 offset;
    if (!GetStartingGridSlot(&start, &offset)) {
        JoinFailed(msg, "Could not find race course");
        return;
    }
    auto* pVehicle = new CVehicle(&start, pRecord, &offset);
    // The flags are 0, neither local nor bot. Together with a non-zero address this makes IsRemote
    // true, and so the newcomer gets the race messages from now on.
    auto* pPlayer = new CPlayer(nSender, msg.strName.c_str(), pVehicle, 0);
    // The confirmation is sent first and carries the id the constructor has just given out. Then
    // the others hear of the newcomer, and the newcomer gets one ADD_PLAYER for each player
    // already in: with three in the game, three of them.
    netgame::Send(PlayerMessage(NETMSG_JOIN_CONFIRM, pPlayer), nSender);
    SendAddPlayerToOthers(pPlayer);
    for (CPlayer* p = CPlayer::GetFirst(); p; p = p->GetNext())
        if (p != pPlayer)
            SendAddPlayer(p, nSender);
    netgame::LogEntered(pPlayer);
}

void HandleLeave(CPlayer* pPlayer)
{
    netgame::LogLeaving(pPlayer);
    // Built before the delete because it needs the player's id, but sent after it, when the leaver
    // is no longer in the list. RemovePlayerFromGame sends first instead, so that the removed
    // player hears of it too.
    const NETMESSAGE remove = PlayerMessage(NETMSG_REMOVE_PLAYER, pPlayer);
    delete pPlayer;
    netgame::SendToRemotePlayers(remove, nullptr);
    FillWithBots();
}

// Taken by value because the id is overwritten before relaying. The chat text travels in strName.
void HandleChat(NETMESSAGE msg, CPlayer* pPlayer)
{
    // Relayed as the sender's own words: no client speaks as another.
    msg.nId = pPlayer->GetId();
    netgame::SendToRemotePlayers(msg, nullptr);
    LogServerLine(std::string(pPlayer->GetName()) + ": " + msg.strName);
}

// Senders already reported as not joined. A client whose join was lost
// sends its controls every frame: one line tells the user, a line per
// frame would bury the log. Bounded, as the senders are anybody's.
constexpr size_t kMaxStrangers = 64;
std::set<uint32_t> g_strangers;

// The size is tested before the insert, so the set never grows past 64 addresses. The insert fails
// for an address already in it, which keeps a repeated sender quiet; once the set is full, new
// senders go unreported too.
void ReportStranger(uint32_t nSender)
{
    if (g_strangers.size() >= kMaxStrangers || !g_strangers.insert(nSender).second)
        return;
    LogServerLine("ERROR: Message from " + FormatIPAddress(nSender) + ", which has not joined, ignored");
}

// Works in two passes. The first sorts by type: a join is the one request taken from an address
// without a player, and an unknown type is logged whoever sent it. The remaining four types need a
// joined sender and are carried out by the second switch, whose default can therefore only be
// PLAYER_CONTROLS.
void HandleServerMessage(const NETMESSAGE& msg, uint32_t nSender)
{
    CPlayer* pPlayer = CPlayer::FindByAddress(nSender);
    switch (msg.nType) {
    case NETMSG_JOIN_REQUEST:
        // A repeated join from an address that already has a player is dropped, so it cannot
        // create a second vehicle.
        if (!pPlayer)
            HandleJoin(msg, nSender);
        return;
    case NETMSG_LEAVE_GAME:
    case NETMSG_CHAT_MESSAGE:
    case NETMSG_PLAYER_QUERY:
    case NETMSG_PLAYER_CONTROLS: break;
    default: netgame::LogUnknownType(msg.nType); return;
    }
    if (!pPlayer) {
        ReportStranger(nSender);
        return;
    }
    switch (msg.nType) {
    case NETMSG_LEAVE_GAME: HandleLeave(pPlayer); break;
    case NETMSG_CHAT_MESSAGE: HandleChat(msg, pPlayer); break;
    case NETMSG_PLAYER_QUERY:
        // The answer goes to the asker alone; an id that no player has gets none.
        if (CPlayer* pAsked = CPlayer::FindById(msg.nId))
            SendAddPlayer(pAsked, nSender);
        break;
    default: pPlayer->SetControls(msg.fThrottle, msg.fSteering, msg.fLean, msg.nReverse); break;
    }
}

} // namespace

// Returns 0 and leaves both outputs untouched when there is no mission or it has no first
// waypoint.
int GetStartingGridSlot(D3DXMATRIX* pMatrix, D3DXVECTOR2* pOffset)
{
    CMission* pMission = CMission::GetCurrentMission();
    CWaypoint* pFirst = pMission ? pMission->GetFirstWaypoint() : nullptr;
    if (!pFirst)
        return 0;
    *pMatrix = *pFirst->GetWorldMatrix();
    // The start height comes from the terrain under the gate, not from the gate's own matrix.
    pMatrix->_43 = CTerrain::GetElevation(pMatrix->_41, pMatrix->_42);
    // A player who left frees a slot that a newcomer takes; counting
    // players alone could start the newcomer on top of someone.
    for (int i = 0; i < GetMaxPlayers(); ++i) {
        *pOffset = SlotOffset(i);
        if (IsSlotFree(*pMatrix, *pOffset))
            return 1;
    }
    *pOffset = SlotOffset(CPlayer::GetCount());
    // Still a success when every slot was blocked. With 4 players and 4 places the fallback is
    // index 4, at a sideways offset of 30, one spacing past the last slot at 18.
    return 1;
}

int BuildAddPlayerMessage(CPlayer* pPlayer, uint8_t* pOut)
{
    NETMESSAGE msg = PlayerMessage(NETMSG_ADD_PLAYER, pPlayer);
    msg.strName = pPlayer->GetName();
    // Without a vehicle the message carries only the id and the name. The gate is sent as its
    // index among the visible waypoints, or as -1 when there is no mission.
    if (CVehicle* v = pPlayer->GetVehicle()) {
        msg.nLaps = v->GetLapCount();
        CMission* pMission = CMission::GetCurrentMission();
        msg.nGate = pMission ? pMission->GetVisibleWaypointIndex(v->GetNextGate()) : -1;
        msg.strVehicle = v->GetProperties() ? v->GetProperties()->GetMeshName() : "";
    }
    return EncodeNetMessage(msg, pOut);
}

// A missing vehicle record or race course shuts down the whole server, not just this join. That
// holds for a rejoin from the server's dialog as well, since it comes through here.
int AddLocalServerPlayer()
{
    CMeshProperties* pRecord = CMeshProperties::GetDefaultVehicle();
    D3DXMATRIX start;
    D3DXVECTOR2 offset;
    const char* pszFailure = nullptr;
    if (!pRecord)
        pszFailure = "ERROR: No default vehicle for local player";
    else if (!GetStartingGridSlot(&start, &offset))
        pszFailure = "ERROR: No race course for local player";
    if (pszFailure) {
        LogPrint(pszFailure);
        ShutdownNetworkServer();
        return 0;
    }
    auto* pVehicle = new CVehicle(&start, pRecord, &offset);
    CNetsock* pInput = netgame::Input();
    auto* pPlayer = new CPlayer(pInput ? pInput->GetAddress() : 0, pInput ? pInput->GetHostName() : "Server",
                                pVehicle, CPlayer::kFlagLocal);
    netgame::FollowVehicle(pVehicle);
    netgame::LogEntered(pPlayer);
    return 1;
}

void FillWithBots()
{
    // Each pass constructs a player, which raises the count, so the loop ends at the limit. Both
    // failures return instead of trying again, as the count would never rise.
    while (GetFillWithBots() && CPlayer::GetCount() < GetMaxPlayers()) {
        CMeshProperties* pRecord = CMeshProperties::GetRandomVehicle();
        if (!pRecord)
            return;
        D3DXMATRIX start;
        D3DXVECTOR2 offset;
        if (!GetStartingGridSlot(&start, &offset)) {
            LogPrint("ERROR:  No race course selected for bot player.");
            return;
        }
        auto* pVehicle = new CVehicle(&start, pRecord, &offset);
        pVehicle->AssignRaceCourse(CMission::GetCurrentMission());
        // The null name makes the constructor call it "Bot " and its id. Address 0 and the bot
        // flag both keep it from counting as remote, so nothing is sent to it.
        auto* pBot = new CPlayer(uint32_t(0), nullptr, pVehicle, CPlayer::kFlagBot);
        netgame::LogEntered(pBot);
        SendAddPlayerToOthers(pBot);
    }
}

// Null is accepted, so callers can pass the result of FindLocal or FindBot untested. The message
// goes out before the delete, while the player still has its id and its place in the list.
void RemovePlayerFromGame(CPlayer* pPlayer)
{
    if (!pPlayer)
        return;
    netgame::LogLeaving(pPlayer);
    netgame::SendToRemotePlayers(PlayerMessage(NETMSG_REMOVE_PLAYER, pPlayer), nullptr);
    delete pPlayer;
}

namespace netgame {

void ForgetStrangers() { g_strangers.clear(); }

void HandleServerMessages()
{
    NETMESSAGE msg;
    uint32_t nSender = 0;
    bool bValid = false;
    // The role is read again before each message, so the loop stops taking datagrams as soon as
    // this is no longer a server. An invalid message is taken off the queue and dropped.
    while (GetNetworkRole() == kNetworkServer && TakeMessage(&msg, &nSender, &bValid)) {
        if (Input() && nSender == Input()->GetAddress()) {
            LogPrint("ERROR: Server sending itself network messages");
            continue;
        }
        if (bValid)
            HandleServerMessage(msg, nSender);
    }
}

// Sends one datagram per receiver and vehicle: 3 remote players and 5 vehicles make 15 in a frame.
// A receiver's own vehicle is among them.
void SendVehicleStates(float fTime)
{
    for (CPlayer* pTo = CPlayer::GetFirst(); pTo; pTo = pTo->GetNext()) {
        if (!CPlayer::IsRemote(pTo))
            continue;
        for (CPlayer* p = CPlayer::GetFirst(); p; p = p->GetNext())
            if (p->GetVehicle())
                Send(VehicleState(p, fTime), pTo->GetAddress());
    }
}

void SendNextGateToOwner(CVehicle* pVehicle)
{
    CPlayer* pOwner = pVehicle ? pVehicle->GetOwner() : nullptr;
    CMission* pMission = CMission::GetCurrentMission();
    // IsRemote is false for null, so a missing vehicle or owner ends here, and pVehicle can be
    // used below without another test.
    if (GetNetworkRole() != kNetworkServer || !CPlayer::IsRemote(pOwner) || !pMission)
        return;
    NETMESSAGE msg;
    msg.nType = NETMSG_NEXT_GATE;
    msg.nGate = pMission->GetVisibleWaypointIndex(pVehicle->GetNextGate());
    Send(msg, pOwner->GetAddress());
}

void SendGatesPassedToAll(CVehicle* pVehicle)
{
    CPlayer* pOwner = pVehicle ? pVehicle->GetOwner() : nullptr;
    if (GetNetworkRole() != kNetworkServer || !pOwner)
        return;
    NETMESSAGE msg = PlayerMessage(NETMSG_GATES_PASSED, pOwner);
    // The lap count itself is sent, not a step of one, so a later message makes up for a lost
    // datagram.
    msg.nLaps = pVehicle->GetLapCount();
    SendToRemotePlayers(msg, nullptr);
}

void SendCollisionToAll(CVehicle* pVehicle, float fStrength, const D3DXVECTOR3* pPosition)
{
    CPlayer* pOwner = pVehicle ? pVehicle->GetOwner() : nullptr;
    if (GetNetworkRole() != kNetworkServer || !pOwner || !pPosition)
        return;
    NETMESSAGE msg = PlayerMessage(NETMSG_COLLISION, pOwner);
    msg.fStrength = fStrength;
    msg.afPosition[0] = pPosition->x, msg.afPosition[1] = pPosition->y, msg.afPosition[2] = pPosition->z;
    SendToRemotePlayers(msg, nullptr);
}

} // namespace netgame
