#include "vehicles/Player.h"

#include "vehicles/Vehicle.h"

#include <cstdio>
#include <strings.h>

CPlayer* CPlayer::s_pHead = nullptr;

CPlayer::CPlayer(const char* pszName, CVehicle* pVehicle, int nId, unsigned dwFlags)
    : m_pVehicle(pVehicle), m_nId(nId), m_dwFlags(dwFlags)
{
    std::snprintf(m_szName, sizeof m_szName, "%s", pszName ? pszName : "");
    // Appended, so the list keeps the order the players were made in.
    CPlayer** pp = &s_pHead;
    while (*pp)
        pp = &(*pp)->m_pNext;
    *pp = this;
    if (pVehicle)
        pVehicle->SetOwner(this);
}

CPlayer::~CPlayer()
{
    for (CPlayer** pp = &s_pHead; *pp; pp = &(*pp)->m_pNext) {
        if (*pp == this) {
            *pp = m_pNext;
            break;
        }
    }
    // A vehicle that is deleting this player has already left its list.
    CVehicle::DeleteVehicle(m_pVehicle);
}

bool CPlayer::IsInList(const CPlayer* pPlayer)
{
    for (CPlayer* p = s_pHead; p; p = p->m_pNext)
        if (p == pPlayer)
            return true;
    return false;
}

CPlayer* CPlayer::FindByName(const char* pszName)
{
    for (CPlayer* p = s_pHead; p && pszName; p = p->m_pNext)
        if (strcasecmp(p->m_szName, pszName) == 0)
            return p;
    return nullptr;
}

bool CPlayer::IsRemote(const CPlayer* pPlayer)
{
    return pPlayer && !(pPlayer->m_dwFlags & (kFlagLocal | kFlagBot)) && pPlayer->m_nAddress != 0;
}

void CPlayer::DeleteAll()
{
    while (s_pHead)
        delete s_pHead;
}
