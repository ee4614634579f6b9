/*
 * Keeps the players in one doubly linked list in the order they were created, with a count beside
 * it. Constructing a player links it in and makes it the owner of its vehicle; destroying it
 * unlinks it and deletes the vehicle. The Find functions walk from the head, so the earliest match
 * wins and no match gives null. Controls and vehicle states are only stored here: a setter
 * overwrites the last values and a getter reads them back.
 */
#include "vehicles/Player.h"

#include "vehicles/Vehicle.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

CPlayer* CPlayer::s_pHead = nullptr;
CPlayer* CPlayer::s_pTail = nullptr;
int CPlayer::s_nCount = 0;

// The id is taken as given, with no test whether another player already has it.
CPlayer::CPlayer(const char* pszName, CVehicle* pVehicle, int nId, unsigned dwFlags) : m_nId(nId)
{
    Construct(pszName, pVehicle, dwFlags);
}

// The id is chosen before Construct links the player in, so the search sees only the earlier
// players, and a bot's name can already use it.
CPlayer::CPlayer(uint32_t nAddress, const char* pszName, CVehicle* pVehicle, unsigned dwFlags)
    : m_nId(NextServerId())
{
    Construct(pszName, pVehicle, dwFlags);
    m_nAddress = nAddress;
}

// An empty list gives 0. Ids 0, 1 and 3 give 4: the gap at 2 is not filled.
int CPlayer::NextServerId()
{
    // Only the largest id is given out again once its player has gone.
    int nLargest = -1;
    for (CPlayer* p = s_pHead; p; p = p->m_pNext)
        nLargest = std::max(nLargest, p->m_nId);
    return nLargest + 1;
}

void CPlayer::Construct(const char* pszName, CVehicle* pVehicle, unsigned dwFlags)
{
    ++s_nCount;
    m_pPrev = s_pTail;
    (s_pTail ? s_pTail->m_pNext : s_pHead) = this;
    s_pTail = this;
    if (pszName) {
        m_strName = pszName;
    } else {
        char szName[kNameSize];
        std::snprintf(szName, sizeof szName, "Bot %d", m_nId);
        m_strName = szName;
    }
    m_dwFlags = dwFlags;
    m_pVehicle = pVehicle;
    // Until the first SetVehicleState, GetVehicleState thus returns an identity matrix.
    D3DXMatrixIdentity(&m_stateMatrix);
    if (pVehicle)
        pVehicle->SetOwner(this);
}

CPlayer::~CPlayer()
{
    --s_nCount;
    (m_pPrev ? m_pPrev->m_pNext : s_pHead) = m_pNext;
    (m_pNext ? m_pNext->m_pPrev : s_pTail) = m_pPrev;
    m_pPrev = m_pNext = nullptr;
    // A vehicle that is deleting this player has already left its list.
    CVehicle::DeleteVehicle(m_pVehicle);
}

// Compares pointers without reading through the argument, so it may be asked about a player
// already deleted. Delete relies on this to ignore one that is gone.
bool CPlayer::IsInList(const CPlayer* pPlayer)
{
    for (CPlayer* p = s_pHead; p; p = p->m_pNext)
        if (p == pPlayer)
            return true;
    return false;
}

void CPlayer::Delete(CPlayer* pPlayer)
{
    if (pPlayer && IsInList(pPlayer))
        delete pPlayer;
}

void CPlayer::DeleteAll()
{
    // Each destructor moves the head on to the next player, which ends the loop.
    while (s_pHead)
        delete s_pHead;
}

CPlayer* CPlayer::FindById(int nId)
{
    for (CPlayer* p = s_pHead; p; p = p->m_pNext)
        if (p->m_nId == nId)
            return p;
    return nullptr;
}

CPlayer* CPlayer::FindByAddress(uint32_t nAddress)
{
    for (CPlayer* p = s_pHead; p; p = p->m_pNext)
        if (p->m_nAddress == nAddress)
            return p;
    return nullptr;
}

CPlayer* CPlayer::FindByName(const char* pszName)
{
    // A null name ends the loop at once and finds nobody. Upper and lower case count as equal.
    for (CPlayer* p = s_pHead; p && pszName; p = p->m_pNext)
        if (strcasecmp(p->m_strName.c_str(), pszName) == 0)
            return p;
    return nullptr;
}

CPlayer* CPlayer::FindLocal()
{
    for (CPlayer* p = s_pHead; p; p = p->m_pNext)
        if (p->m_dwFlags & kFlagLocal)
            return p;
    return nullptr;
}

CPlayer* CPlayer::FindBot()
{
    for (CPlayer* p = s_pHead; p; p = p->m_pNext)
        if (p->m_dwFlags & kFlagBot)
            return p;
    return nullptr;
}

// False for null, for the local driver, for a bot and for a player without an address, so a true
// result means there is an address to send to.
bool CPlayer::IsRemote(const CPlayer* pPlayer)
{
    return pPlayer && !(pPlayer->m_dwFlags & (kFlagLocal | kFlagBot)) && pPlayer->m_nAddress != 0;
}

void CPlayer::SetControls(float fThrottle, float fSteering, float fLean, int nReverse)
{
    m_fThrottle = fThrottle;
    m_fSteering = fSteering;
    m_fLean = fLean;
    // Any non-zero value is stored as 1.
    m_nReverse = nReverse ? 1 : 0;
}

int CPlayer::GetControls(float* pThrottle, float* pSteering, float* pLean) const
{
    *pThrottle = m_fThrottle;
    *pSteering = m_fSteering;
    *pLean = m_fLean;
    return m_nReverse;
}

void CPlayer::SetVehicleState(float fTime, const D3DXMATRIX& world, const D3DXVECTOR3& velocity,
                              const D3DXVECTOR3& angularVelocity, float fSkid, float fSteerAngle, float fWheelie)
{
    m_fStateTime = fTime;
    m_stateMatrix = world;
    m_stateVelocity = velocity;
    m_stateAngularVelocity = angularVelocity;
    m_fStateSkid = fSkid;
    m_fStateSteerAngle = fSteerAngle;
    m_fStateWheelie = fWheelie;
}

// Returns the time that came with the state, from which a caller can tell how old it is.
float CPlayer::GetVehicleState(D3DXMATRIX* pWorld, D3DXVECTOR3* pVelocity, D3DXVECTOR3* pAngularVelocity,
                               float* pSkid, float* pSteerAngle, float* pWheelie) const
{
    *pWorld = m_stateMatrix;
    *pVelocity = m_stateVelocity;
    *pAngularVelocity = m_stateAngularVelocity;
    *pSkid = m_fStateSkid;
    *pSteerAngle = m_fStateSteerAngle;
    *pWheelie = m_fStateWheelie;
    return m_fStateTime;
}
