// A player of a race: the local user, a computer driver or, on a server, a
// remote client. Each player owns one vehicle and the vehicle knows its
// player; deleting either deletes the other, once. The players form one
// list in the order they were made, which the race start, the vehicles and
// the multiplayer game search by id, address, name or kind.
//
// A server keeps the last controls each client sent in its player; a client
// keeps the last vehicle state the server sent for each player, stamped
// with the frame time it arrived in (-1 until one arrives).
#pragma once

#include "platform/math/D3DXMath.h"

#include <cstdint>
#include <string>

class CVehicle;

class CPlayer {
public:
    static constexpr unsigned kFlagLocal = 0x1;
    static constexpr unsigned kFlagBot = 0x2;
    static constexpr int kNameSize = 64;

    // Client side (and the standalone race): the id is given. Takes the
    // vehicle as its own and becomes the vehicle's owner.
    CPlayer(const char* pszName, CVehicle* pVehicle, int nId, unsigned dwFlags);
    // Server side: the id is one more than the largest in the list, 0 for
    // the first; nAddress is the client's (network order).
    CPlayer(uint32_t nAddress, const char* pszName, CVehicle* pVehicle, unsigned dwFlags);
    // Deletes its vehicle when that is still alive.
    ~CPlayer();
    CPlayer(const CPlayer&) = delete;
    CPlayer& operator=(const CPlayer&) = delete;

    static CPlayer* GetFirst() { return s_pHead; }
    CPlayer* GetNext() const { return m_pNext; }
    static int GetCount() { return s_nCount; }
    static bool IsInList(const CPlayer* pPlayer);
    // Deletes the player when it is in the list.
    static void Delete(CPlayer* pPlayer);
    static void DeleteAll();

    // Each the first match in list order, or null.
    static CPlayer* FindById(int nId);
    static CPlayer* FindByAddress(uint32_t nAddress);
    // Compared without regard to case.
    static CPlayer* FindByName(const char* pszName);
    static CPlayer* FindLocal();
    static CPlayer* FindBot();
    // Neither the local user nor a bot, and reached over the network.
    static bool IsRemote(const CPlayer* pPlayer);

    const char* GetName() const { return m_strName.c_str(); }
    int GetId() const { return m_nId; }
    unsigned GetFlags() const { return m_dwFlags; }
    CVehicle* GetVehicle() const { return m_pVehicle; }
    // IPv4 address in network order; 0 for a player not on the network.
    uint32_t GetAddress() const { return m_nAddress; }
    void SetNetworkAddress(uint32_t nAddress) { m_nAddress = nAddress; }

    // The last controls a client sent (server side).
    void SetControls(float fThrottle, float fSteering, float fLean, int nReverse);
    int GetControls(float* pThrottle, float* pSteering, float* pLean) const;

    // The last vehicle state the server sent (client side); returns its
    // time stamp, -1 when none arrived yet.
    void SetVehicleState(float fTime, const D3DXMATRIX& world, const D3DXVECTOR3& velocity,
                         const D3DXVECTOR3& angularVelocity, float fSkid, float fSteerAngle, float fWheelie);
    float GetVehicleState(D3DXMATRIX* pWorld, D3DXVECTOR3* pVelocity, D3DXVECTOR3* pAngularVelocity, float* pSkid,
                          float* pSteerAngle, float* pWheelie) const;

private:
    void Construct(const char* pszName, CVehicle* pVehicle, unsigned dwFlags);
    static int NextServerId();

    CPlayer* m_pPrev = nullptr;
    CPlayer* m_pNext = nullptr;
    unsigned m_dwFlags = 0;
    int m_nId = 0;
    std::string m_strName;
    CVehicle* m_pVehicle = nullptr;
    uint32_t m_nAddress = 0;
    float m_fThrottle = 0;
    float m_fSteering = 0;
    float m_fLean = 0;
    int m_nReverse = 0;
    float m_fStateTime = -1;
    D3DXMATRIX m_stateMatrix;
    D3DXVECTOR3 m_stateVelocity{0, 0, 0};
    D3DXVECTOR3 m_stateAngularVelocity{0, 0, 0};
    float m_fStateSkid = 0;
    float m_fStateSteerAngle = 0;
    float m_fStateWheelie = 0;

    static CPlayer* s_pHead;
    static CPlayer* s_pTail;
    static int s_nCount;
};

// Ranks the players by their vehicles' progress along the course and shows
// "(rank) name" under the map overlay in each vehicle's marker colour, the
// leader at the bottom edge. Nothing with fewer than two players.
void UpdateRaceStandings();
