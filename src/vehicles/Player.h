// A player of a race: a name, an id, flags (bit 0 the local user, bit 1 a
// computer driver) and the vehicle it drives. First version: the player
// list and the ownership of a vehicle; the received controls and states of
// network players come with the multiplayer work.
#pragma once

class CVehicle;

class CPlayer {
public:
    static constexpr unsigned kFlagLocal = 0x1;
    static constexpr unsigned kFlagBot = 0x2;
    static constexpr int kNameSize = 64;

    // Takes the vehicle as its own and becomes the vehicle's owner.
    CPlayer(const char* pszName, CVehicle* pVehicle, int nId, unsigned dwFlags);
    // Deletes its vehicle when that is still alive.
    ~CPlayer();
    CPlayer(const CPlayer&) = delete;
    CPlayer& operator=(const CPlayer&) = delete;

    static CPlayer* GetFirst() { return s_pHead; }
    CPlayer* GetNext() const { return m_pNext; }
    static bool IsInList(const CPlayer* pPlayer);
    // Compared without regard to case; null when none has the name.
    static CPlayer* FindByName(const char* pszName);
    // Neither the local user nor a bot, and reached over the network.
    static bool IsRemote(const CPlayer* pPlayer);
    static void DeleteAll();

    const char* GetName() const { return m_szName; }
    int GetId() const { return m_nId; }
    unsigned GetFlags() const { return m_dwFlags; }
    CVehicle* GetVehicle() const { return m_pVehicle; }
    // IPv4 address in host order; 0 for a player not on the network.
    void SetNetworkAddress(unsigned long nAddress) { m_nAddress = nAddress; }

private:
    char m_szName[kNameSize];
    CVehicle* m_pVehicle;
    int m_nId;
    unsigned m_dwFlags;
    unsigned long m_nAddress = 0;
    CPlayer* m_pNext = nullptr;

    static CPlayer* s_pHead;
};
