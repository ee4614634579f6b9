// The close-air-support strike aircraft: it flies the current CAS mission's
// route at the speed it was launched with, fires a guided missile at the
// hideout as it enters the leg of a waypoint flagged "launch missile",
// strafes for 1.5 s at one flagged "fire bullets", and removes itself at
// the route's end. Never hit on the map, never saved. Launched from the
// modeless "Launch CAS mission" dialog (CCASLaunchDialog).
#pragma once

#include "scene/meshes/MeshObject.h"

class CMission;
class CWaypoint;
class QDialog;

class CCASAircraft : public CMeshObject {
public:
    // The strafing burst: a round every quarter second for a second and a half.
    static constexpr float kRoundInterval = 0.25f;
    static constexpr float kBurstSeconds = 1.5f;
    static constexpr float kStartDistance = 2.0f;
    // The missile leaves this far below the aircraft.
    static constexpr float kMissileDrop = 3.0f;
    static constexpr float kMissileTrailRadius = 0.025f;
    static constexpr const char* kTargetXFile = "Hideout_00.x";

    CCASAircraft(CMission* pMission, CMeshProperties* pProperties, float fSpeed);
    ~CCASAircraft() override;

    static void OpenLaunchDialog(HWND hParent);
    static QDialog* GetLaunchDialog();

    CMission* GetMission() const { return m_pMission; }
    float GetDistance() const { return m_fDistance; }
    float GetSpeed() const { return m_fSpeed; }
    bool IsStrafing() const { return m_bStrafing != 0; }

    void FrameMove() override;
    OBJECTTYPE GetType() override { return OBJTYPE_CASAIRCRAFT; }
    bool HitTest(const POINT*, const D3DXVECTOR2*) override { return false; }
    void SaveToFile(CXmlDocument*, XMLNODE) override {}
    void DrawMapIcon(QPainter*, const int[2], const float[4]) override {}

private:
    bool Step();
    void OnWaypointEntered(CWaypoint* pWaypoint, float t);
    void FireMissile();
    void Strafe(float t);

    CMission* m_pMission;
    float m_fDistance = kStartDistance;
    float m_fSpeed;
    CWaypoint* m_pLastWaypoint = nullptr;
    int m_bStrafing = 0;
    float m_fStrafingStartTime;
    float m_fLastRoundTime;
};
