// Convoy manifests: named recipes for convoys. A manifest lists its members
// front first (each a mesh-properties record, or an animated-mesh record
// for a walking figure), the convoy's speed in route units per second and
// the route distance between its members. Every manifest is one XML file
// "Convoy\<name>.cvy" under the working directory: all are read at start
// in name order and written back, each whole, when they are deleted at
// exit. Launching one makes a path follower and one member object per
// entry. Main thread only.
#pragma once

#include "app/xml/XmlDocument.h"
#include "app/xml/XmlFileSnapshot.h"

#include <string>
#include <vector>

class CMission;
class CPathFollower;

struct CONVOYMEMBER {
    static constexpr int kAnimatedMesh = 0;
    static constexpr int kMesh = 1;

    int nFlags = 0;
    int nType = kMesh;
    // kAnimatedMesh: the animated-mesh record; kMesh: the CMeshProperties.
    void* pProperties = nullptr;

    // The record's name (kAnimatedMesh) or mesh name (kMesh), as the file
    // names the member; a placeholder without a record.
    const char* GetName() const;
};

class CConvoyManifest {
public:
    static constexpr const char* kFolder = "Convoy";
    static constexpr float kDefaultSpeed = 1.125f;
    static constexpr float kDefaultSpacing = 6.0f;
    static constexpr const char* kDefaultName = "Convoy";
    // Mesh-properties classes that can join a convoy.
    static constexpr int kClassConvoyVehicle = 20;
    static constexpr int kClassDynamicConvoyVehicle = 26;

    // The default manifest: "Convoy", 1.125, 6.0, no members.
    CConvoyManifest();
    // Reads one file ("Convoy\Trucks.cvy"); IsValid tells whether it read.
    explicit CConvoyManifest(const char* pszPath);
    // A manifest made in memory, with the default spacing.
    CConvoyManifest(const char* pszName, float fSpeed);
    ~CConvoyManifest();
    CConvoyManifest(const CConvoyManifest&) = delete;
    CConvoyManifest& operator=(const CConvoyManifest&) = delete;

    // Every "Convoy\*.cvy" in name order; the default manifest when none
    // reads. Returns the head, which becomes current.
    static CConvoyManifest* LoadAll();
    // Writes back each manifest that changed since it was read or written
    // (the default manifest only once edited), then deletes it. A file that
    // is there but did not load this run, or was read under another root
    // element, is never written over, whichever manifest now bears its
    // name: it is kept, and the user told once.
    static void DeleteAll();
    static CConvoyManifest* GetFirst() { return s_pFirst; }
    CConvoyManifest* GetNext() const { return m_pNext; }
    static int GetCount() { return s_nCount; }
    static CConvoyManifest* GetCurrent() { return s_pCurrent; }
    static void SetCurrent(CConvoyManifest* pManifest) { s_pCurrent = pManifest; }
    // Compared without regard to case; null when none has the name.
    static CConvoyManifest* FindByName(const char* pszName);

    // Writes "Convoy\<name>.cvy" whole; false when it could not be written.
    bool Save() const;
    // The same when something in the file changed; true when nothing did.
    bool SaveIfChanged() const;
    // Whether the file would change if written now.
    bool IsChanged() const;
    // "Convoy\<name>.cvy".
    std::string FilePath() const;

    const char* GetName() const { return m_strName.c_str(); }
    DWORD GetFlags() const { return m_dwFlags; }
    float GetSpeed() const { return m_fSpeed; }
    float GetSpacing() const { return m_fSpacing; }
    void SetSpacing(float fSpacing) { m_fSpacing = fSpacing; }
    void SetSpeed(float fSpeed) { m_fSpeed = fSpeed; }
    // The file it is written to follows the name.
    void SetName(const char* pszName) { m_strName = pszName ? pszName : ""; }
    bool IsValid() const { return m_bValid; }
    int GetMemberCount() const { return int(m_Members.size()); }
    const CONVOYMEMBER& GetMember(int i) const { return m_Members[size_t(i)]; }
    void AddMember(const CONVOYMEMBER& member) { m_Members.push_back(member); }
    void ClearMembers() { m_Members.clear(); }

    // The manifest's name followed by the simulation time: the name of a
    // convoy launched now.
    std::string MakeConvoyName() const;
    // A new path follower on the mission's route, named after the manifest
    // and the simulation time, with the members on it.
    CPathFollower* Launch(CMission* pMission);
    // One member object per entry on the follower; members that cannot
    // drive there are left out with a log line.
    void PopulatePath(CPathFollower* pFollower);

private:
    void Link();
    // The file kept as it is this run that this manifest would be written
    // to, as it was listed; empty when there is none.
    std::string KeptFileWrittenTo() const;
    void Read(const char* pszPath);
    bool ReadMembers(CXmlDocument* pDoc, XMLNODE root, const char* pszPath);
    void BuildDocument(CXmlDocument* pDoc) const;
    // What the file holds as read or last written.
    void TakeSnapshot() const;
    void PopulateMember(const CONVOYMEMBER& member, CPathFollower* pFollower, float fOffset);

    CConvoyManifest* m_pNext = nullptr;
    DWORD m_dwFlags = 0;
    std::string m_strName;
    float m_fSpeed = kDefaultSpeed;
    float m_fSpacing = kDefaultSpacing;
    bool m_bValid = false;
    // Read from a file whose root element is not the manifests' own.
    bool m_bForeignRoot = false;
    std::vector<CONVOYMEMBER> m_Members;
    mutable CXmlFileSnapshot m_Saved;

    static CConvoyManifest* s_pFirst;
    static int s_nCount;
    static CConvoyManifest* s_pCurrent;
    // The files listed at start that did not load or are under another
    // root element, as FilePath names them: never written over.
    static std::vector<std::string> s_KeptFiles;
};
