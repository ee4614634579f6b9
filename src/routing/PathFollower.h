// A path follower: the leader of a convoy driving along a route of street
// segments at a speed, which its vehicles follow.
//
// First version: the follower as the scenario script uses it, in the class
// list, with its own copy of the route, its speed, its name and the time
// since its launch, from which it knows how far along the route it is. It
// has no vehicles, draws nothing and does not drive by itself; steering,
// the convoy vehicles and the routing window's messages come with the
// convoys' own work. Main thread only.
#pragma once

#include "routing/PathSegment.h"
#include "scene/GameObject.h"

#include <string>
#include <vector>

class CPathFollower : public CGameObject {
public:
    CPathFollower(const PATHSEGMENT* pSegments, int nCount, float fSpeed, const char* pszName);
    ~CPathFollower() override;

    static void DeleteAll();
    static CPathFollower* GetFirst() { return s_pFirst; }
    CPathFollower* GetNextFollower() const { return m_pNextFollower; }

    const std::vector<PATHSEGMENT>& GetSegments() const { return m_Segments; }
    float GetSpeed() const { return m_fSpeed; }
    float GetTimeSinceLaunch() const { return m_fTimeSinceLaunch; }
    // Along the route, never beyond its end.
    float GetDistanceTravelled() const;

    OBJECTTYPE GetType() override { return OBJTYPE_PATHFOLLOWER; }
    int GetName(char* buf, int size) override;
    void SetTimeOffset(float fSeconds) override { m_fTimeSinceLaunch = fSeconds; }
    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }

private:
    std::vector<PATHSEGMENT> m_Segments;
    float m_fSpeed;
    std::string m_strName;
    float m_fTimeSinceLaunch = 0;
    CPathFollower* m_pNextFollower = nullptr;

    static CPathFollower* s_pFirst;
};
