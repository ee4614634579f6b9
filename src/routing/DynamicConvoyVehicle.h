// A convoy member that really drives: a ground vehicle with the full
// driving physics, steered each frame toward a point 10 units ahead of it
// on its convoy's mission route, held near the convoy's speed, braking to
// keep its distance from the driven convoy vehicle made before it, and
// wrecked for good by its first collision. It exists only on mission
// routes; it is its path follower's child and holds a reference on it.
// Never written to scene files. Main thread only.
#pragma once

#include "vehicles/Vehicle.h"

class CLight;
class CPathFollower;

class CDynamicConvoyVehicle : public CVehicle {
public:
    static constexpr float kLookAhead = 10.0f;
    static constexpr float kHeadlightRange = 50.0f;
    static constexpr float kHeadlightAngle = 0.8975979f; // 2 pi / 7
    // Below this ground speed a following or wrecked vehicle is left alone.
    static constexpr float kStandingSpeed = 0.01f;

    // Ends the program when the follower runs on no mission.
    CDynamicConvoyVehicle(CMeshProperties* pProperties, CPathFollower* pFollower, float fTargetSpeed,
                          float fRouteOffset);
    ~CDynamicConvoyVehicle() override;

    static void DeleteAll();
    static CDynamicConvoyVehicle* GetFirst() { return s_pFirst; }
    CDynamicConvoyVehicle* GetNextDynamic() const { return m_pNextDynamic; }
    static int GetCount() { return s_nCount; }

    // The throttle that holds ground speed s near the target speed G: 1 up
    // to 0.8 G, -1 from 1.2 G, falling linearly between.
    static float SpeedControlThrottle(float s, float G);
    // The braking throttle toward the vehicle ahead, when nearer than
    // twice the sum of the radii R (centres L apart); false when not.
    static bool KeepDistanceThrottle(float L, float R, float* pfThrottle);

    CPathFollower* GetPathFollower() const;
    float GetTargetSpeed() const { return m_fTargetSpeed; }
    float GetDistance() const { return m_fDistance; }
    bool IsWrecked() const { return m_bWrecked; }
    CLight* GetConvoyHeadlight() const { return m_pConvoyHeadlight; }
    // The throttle and steer of the last step.
    float GetLastThrottle() const { return m_fLastThrottle; }
    float GetLastSteer() const { return m_fLastSteer; }

    // The scene-object operations.
    int ApplyCollision(COLLISIONINFO* pOwn) override;
    void OnCollision(CGameObject*, COLLISIONINFO*) override {}
    int GetEditFlags() override { return 0; }
    void FrameMove() override;
    OBJECTTYPE GetType() override { return OBJTYPE_DYNAMICCONVOYVEHICLE; }
    bool HitTest(const POINT*, const D3DXVECTOR2*) override { return false; }
    void OnParentDeleted(CGameObject*) override { delete this; }
    void SaveToFile(CXmlDocument*, XMLNODE) override {}
    void DrawMapIcon(QPainter*, const int[2], const float[4]) override {}

private:
    bool DriveStep(CPathFollower* pFollower, bool* pbDeleted);
    void EstimateDistance();
    float SteerToward(const D3DXVECTOR3& target);
    bool KeepDistance(float* pfThrottle);

    CDynamicConvoyVehicle* m_pPrevDynamic = nullptr;
    CDynamicConvoyVehicle* m_pNextDynamic = nullptr;
    float m_fTargetSpeed = 0;
    float m_fDistance = 0;
    CLight* m_pConvoyHeadlight = nullptr;
    D3DXVECTOR3 m_vHeadlightPosition{0, 0, 0};
    bool m_bWrecked = false;
    float m_fLastThrottle = 0;
    float m_fLastSteer = 0;

    static CDynamicConvoyVehicle* s_pFirst;
    static CDynamicConvoyVehicle* s_pLast;
    static int s_nCount;
};
