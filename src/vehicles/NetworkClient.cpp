// The client role: the messages it takes from its server and the controls
// it sends.
#include "vehicles/NetworkRole.h"

#include "app/log/Log.h"
#include "environment/ParticleSystem.h"
#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "scene/meshes/MeshProperties.h"
#include "terrain/Terrain.h"
#include "vehicles/GateEffect.h"
#include "vehicles/NetworkGame.h"
#include "vehicles/Netsock.h"
#include "vehicles/Player.h"
#include "vehicles/Vehicle.h"

#include <string>

namespace {

// One bit of the input flags word. SendPlayerControls tests it and passes on just 0 or 1, so the
// flags word itself never travels.
constexpr DWORD kInputReverse = 0x20000;
constexpr const char* kClientCollisionEffect = "Collision.par";
// The flash of a gate a client's own vehicle passed.
constexpr float kOwnGateFlashSize = 1.0f;
constexpr float kOwnGateFlashGrowth = 25.0f;
constexpr float kOwnGateFlashDecay = 40.0f;

// The frame time the join was first waited in (-1: not yet), and whether
// the server answered it.
float g_fJoinSent = -1.0f;
bool g_bJoinAnswered = false;

void LogLine(const std::string& line, bool bOnScreen = false) { LogPrint(line.c_str(), bOnScreen); }

// A null record is not checked here; both callers test theirs and return before calling.
CVehicle* VehicleAtOrigin(CMeshProperties* pRecord)
{
    // Placed by the next vehicle state.
    const D3DXVECTOR3 origin(0, 0, 0);
    return new CVehicle(&origin, pRecord);
}

// The course's visible waypoint of an index the server sent; null, logged,
// for an index that names none.
CWaypoint* VisibleGate(int nIndex, bool* pKnown)
{
    CMission* pMission = CMission::GetCurrentMission();
    // Without a current mission every index counts as unknown. A caller that finds the gate known
    // may therefore use the current mission without a null check, as HandleNextGate does.
    CWaypoint* pGate = pMission ? pMission->GetVisibleWaypoint(nIndex) : nullptr;
    *pKnown = pGate != nullptr;
    if (!pGate)
        LogLine("ERROR: Gate index " + std::to_string(nIndex) + " names no gate of the course");
    return pGate;
}

void HandleJoinConfirm(const NETMESSAGE& msg)
{
    // Set first, so that CheckJoinTimeout stops counting whichever way the rest of this handler
    // goes.
    g_bJoinAnswered = true;
    // A repeated confirm must not make a second local player and vehicle under the same id.
    if (CPlayer::FindById(msg.nId))
        return;
    CMeshProperties* pRecord = CMeshProperties::GetDefaultVehicle();
    if (!pRecord) {
        LogPrint("ERROR: No default vehicle for local player");
        ShutdownNetworkClient(false);
        return;
    }
    CVehicle* pVehicle = VehicleAtOrigin(pRecord);
    CNetsock* pInput = netgame::Input();
    // The pointer is not kept: later messages reach the player through CPlayer::FindById. The
    // local flag is what HandleRemovePlayer tests to tell the own player from the others.
    new CPlayer(pInput ? pInput->GetHostName() : "", pVehicle, msg.nId, CPlayer::kFlagLocal);
    netgame::FollowVehicle(pVehicle);
}

// Adds another player's vehicle, with the laps and next gate it already has. An id that is already
// present is ignored, so a duplicate message resets nothing.
void HandleAddPlayer(const NETMESSAGE& msg)
{
    if (CPlayer::FindById(msg.nId))
        return;
    // Looked up before anything is made, so an unknown mesh name leaves no half-built player
    // behind.
    CMeshProperties* pRecord = CMeshProperties::GetByMeshName(msg.strVehicle.c_str());
    if (!pRecord) {
        LogLine("ERROR: ADD_PLAYER failed for " + msg.strName);
        LogLine("ERROR: Can't find vehicle " + msg.strVehicle);
        return;
    }
    CVehicle* pVehicle = VehicleAtOrigin(pRecord);
    pVehicle->SetLapCount(msg.nLaps);
    bool bKnown = false;
    // A gate the course does not have leaves the vehicle without one.
    pVehicle->SetNextGate(VisibleGate(msg.nGate, &bKnown));
    netgame::LogEntered(new CPlayer(msg.strName.c_str(), pVehicle, msg.nId, 0));
}

void HandleRemovePlayer(const NETMESSAGE& msg)
{
    CPlayer* pPlayer = CPlayer::FindById(msg.nId);
    if (!pPlayer)
        return;
    // Removal of the own player is how ShutdownNetworkServer announces the end, so it closes the
    // whole client role. The shut-down deletes every player, which is why pPlayer must not be
    // touched after it.
    if (pPlayer->GetFlags() & CPlayer::kFlagLocal) {
        LogPrint("Server shutting down", true);
        ShutdownNetworkClient(false);
        return;
    }
    netgame::LogLeaving(pPlayer);
    delete pPlayer;
}

// Rebuilds the world matrix from nine rotation values, stored row by row, and a position that goes
// into the fourth row. With r = 1 and c = 2 the element m[1][2] comes from afRotation[5], while
// afPosition[1] lands in m[3][1]. The fourth column keeps its identity values 0, 0, 0, 1.
void HandleVehicleState(const NETMESSAGE& msg, CPlayer* pPlayer, float fTime)
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            m.m[r][c] = msg.afRotation[r * 3 + c];
        m.m[3][r] = msg.afPosition[r];
    }
    const D3DXVECTOR3 V(msg.afVelocity[0], msg.afVelocity[1], msg.afVelocity[2]);
    const D3DXVECTOR3 W(msg.afAngularVelocity[0], msg.afAngularVelocity[1], msg.afAngularVelocity[2]);
    // The state is stamped with the client's own time for this frame, as handed down from
    // ProcessNetworkInput.
    pPlayer->SetVehicleState(fTime, m, V, W, msg.fSkid, msg.fSteerAngle, msg.fWheelie);
}

void HandleNextGate(const NETMESSAGE& msg)
{
    CPlayer* pLocal = CPlayer::FindLocal();
    CVehicle* pVehicle = pLocal ? pLocal->GetVehicle() : nullptr;
    bool bKnown = false;
    CWaypoint* pGate = VisibleGate(msg.nGate, &bKnown);
    // A known gate also proves that a mission is current, which the calls below rely on.
    if (!pVehicle || !bKnown)
        return;
    // Done before the passed gate is looked up, so the vehicle gets its new target even when there
    // is no earlier gate to flash.
    pVehicle->SetNextGate(pGate);
    CMission* pMission = CMission::GetCurrentMission();
    CWaypoint* pPassed = pMission->GetPreviousVisibleWaypoint(msg.nGate);
    if (!pPassed)
        return;
    D3DXMATRIX frame = *pPassed->GetWorldMatrix();
    // Lowers the copied matrix by the gate's height above the terrain, which puts the flash at
    // ground level. The waypoint's own matrix stays as it was.
    frame._43 -= CTerrain::MetersToGrid(pPassed->GetMetersAboveTerrain());
    new CGateEffect(&frame, kOwnGateFlashSize, kOwnGateFlashGrowth, kOwnGateFlashDecay);
}

// The effect starts at the position the server sent, but drifts with the velocity the vehicle has
// on this machine.
void HandleCollision(const NETMESSAGE& msg, CPlayer* pPlayer)
{
    CVehicle* pVehicle = pPlayer->GetVehicle();
    if (!pVehicle)
        return;
    pVehicle->PlayCollisionSound(msg.fStrength);
    const D3DXVECTOR3 at(msg.afPosition[0], msg.afPosition[1], msg.afPosition[2]);
    new CParticleSystem(&at, pVehicle->GetVelocity(), 1.0f, kClientCollisionEffect);
}

// The messages about one player: an unknown id is asked for instead.
void HandlePlayerMessage(const NETMESSAGE& msg, float fTime)
{
    CPlayer* pPlayer = CPlayer::FindById(msg.nId);
    if (!pPlayer) {
        // The message that named the unknown id is dropped, not kept for later. Each further one
        // asks again until an ADD_PLAYER has made the player.
        NETMESSAGE query;
        query.nType = NETMSG_PLAYER_QUERY;
        query.nId = msg.nId;
        netgame::Send(query, 0);
        return;
    }
    switch (msg.nType) {
    case NETMSG_CHAT_MESSAGE: LogLine(std::string(pPlayer->GetName()) + ": " + msg.strName); break;
    case NETMSG_VEHICLE_STATE: HandleVehicleState(msg, pPlayer, fTime); break;
    case NETMSG_GATES_PASSED:
        if (pPlayer->GetVehicle())
            pPlayer->GetVehicle()->SetLapCount(msg.nLaps);
        break;
    // Stands for NETMSG_COLLISION alone, the only other type HandleClientMessage passes here. A
    // new type routed to this function needs its own case.
    default: HandleCollision(msg, pPlayer); break;
    }
}

void HandleClientMessage(const NETMESSAGE& msg, float fTime)
{
    switch (msg.nType) {
    case NETMSG_JOIN_CONFIRM: HandleJoinConfirm(msg); break;
    case NETMSG_SERVER_FULL:
        g_bJoinAnswered = true;
        LogPrint("Server full.");
        ShutdownNetworkClient(false);
        break;
    case NETMSG_JOIN_REJECTED:
        g_bJoinAnswered = true;
        LogPrint("JOIN_REQUEST rejected by server");
        ShutdownNetworkClient(false);
        break;
    case NETMSG_ADD_PLAYER: HandleAddPlayer(msg); break;
    case NETMSG_REMOVE_PLAYER: HandleRemovePlayer(msg); break;
    case NETMSG_NEXT_GATE: HandleNextGate(msg); break;
    case NETMSG_CHAT_MESSAGE:
    case NETMSG_VEHICLE_STATE:
    case NETMSG_GATES_PASSED:
    case NETMSG_COLLISION: HandlePlayerMessage(msg, fTime); break;
    default: netgame::LogUnknownType(msg.nType); break;
    }
}

} // namespace

namespace netgame {

// Empties the queue in one call. The role is tested before each take because a handler may have
// shut the client down, leaving no sockets to read from.
void HandleClientMessages(float fTime)
{
    NETMESSAGE msg;
    uint32_t nSender = 0;
    bool bValid = false;
    // A shut-down inside the loop deletes the sockets and ends it.
    while (GetNetworkRole() == kNetworkClient && TakeMessage(&msg, &nSender, &bValid)) {
        // Only the server's address is accepted. It stays comparable because the client sends with
        // address 0, which leaves the output socket's destination unchanged.
        if (!Output() || nSender != Output()->GetAddress()) {
            LogLine("ERROR: Received message from unknown server " + FormatIPAddress(nSender));
            continue;
        }
        // A malformed datagram was already logged by TakeMessage; it is skipped and the loop goes
        // on with the next.
        if (bValid)
            HandleClientMessage(msg, fTime);
    }
}

// Reads three axes in the order throttle, steering, lean, so pAxes must hold at least three
// values.
void SendPlayerControls(const float* pAxes, DWORD dwInputFlags)
{
    NETMESSAGE msg;
    msg.nType = NETMSG_PLAYER_CONTROLS;
    msg.fThrottle = pAxes[0];
    msg.fSteering = pAxes[1];
    msg.fLean = pAxes[2];
    msg.nReverse = (dwInputFlags & kInputReverse) ? 1 : 0;
    Send(msg, 0);
}

// Both values outlive a session, so a new join must clear them or it would inherit the last one's
// answer.
void StartJoinClock()
{
    g_fJoinSent = -1.0f;
    g_bJoinAnswered = false;
}

// The clock starts at the first call, not at the send, since StartNetworkClient is given no frame
// time. If that call comes at 12.0, the join is given up once the time reaches 12.0 plus
// kJoinTimeoutSeconds.
void CheckJoinTimeout(float fTime)
{
    if (GetNetworkRole() != kNetworkClient || g_bJoinAnswered)
        return;
    if (g_fJoinSent < 0) {
        g_fJoinSent = fTime;
        return;
    }
    if (fTime - g_fJoinSent < kJoinTimeoutSeconds)
        return;
    // Without an answer the client would wait for ever with no vehicle.
    g_bJoinAnswered = true;
    LogPrint("ERROR: The server did not answer the join request", true);
    // A leave is sent because the server may have taken the join even though its answer never
    // arrived.
    ShutdownNetworkClient(true);
}

} // namespace netgame
