// A convoy manifest: a named list of vehicles with the convoy's Speed (grid
// units per second) and spacing, kept in the "Convoy" folder.
//
// First version: the manifests as the scenario script looks them up by
// name, with their speed; none is read from files yet, and launching makes
// a path follower without vehicles. Reading and writing the files, the
// vehicles and the dialogs come with the convoys' own work. Main thread
// only.
#pragma once

#include <string>

class CMission;
class CPathFollower;

class CConvoyManifest {
public:
    CConvoyManifest(const char* pszName, float fSpeed);
    ~CConvoyManifest();
    CConvoyManifest(const CConvoyManifest&) = delete;
    CConvoyManifest& operator=(const CConvoyManifest&) = delete;

    static void DeleteAll();
    // Compared without regard to case; null when none has the name.
    static CConvoyManifest* FindByName(const char* pszName);

    const char* GetName() const { return m_strName.c_str(); }
    float GetSpeed() const { return m_fSpeed; }

    // A new path follower along the mission's route; first version: none.
    static CPathFollower* Launch(CConvoyManifest* pManifest, CMission* pMission);
    // The manifest's vehicles on the follower; first version: none.
    static void PopulatePath(CConvoyManifest* pManifest, CPathFollower* pFollower);

private:
    std::string m_strName;
    float m_fSpeed;
    CConvoyManifest* m_pNext = nullptr;

    static CConvoyManifest* s_pFirst;
};
