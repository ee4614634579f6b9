// One GPS fix in an aircraft's trail, and what the trail tells: the
// aircraft's uncertainty and its position and velocity predicted by a
// least-squares line through the recent fixes.
//
// The aircraft holds its trail by its newest and oldest fix; a fix links
// itself in at the newest end and unlinks itself when deleted. Fixes older
// than 30 s of flight time are pruned. Main thread only.
#pragma once

#include "platform/math/D3DXMath.h"

class CDroneAircraft;

class CPositionSample {
public:
    // Fixes older than this, in seconds, are pruned.
    static constexpr float kLifetime = 30.0f;
    // The prediction uses the fixes of this many seconds before the newest.
    static constexpr float kPredictionWindow = 10.0f;

    // A fix at the newest end of the trail, then the trail pruned.
    CPositionSample(CDroneAircraft* pOwner, float fTime);
    ~CPositionSample();
    CPositionSample(const CPositionSample&) = delete;
    CPositionSample& operator=(const CPositionSample&) = delete;

    // Deletes fixes from the oldest end while the oldest is older than
    // fTime - 30 s (strictly).
    static void PruneTrail(CDroneAircraft* pAircraft, float fTime);
    static void DeleteTrail(CDroneAircraft* pAircraft);
    static int CountFixes(const CDroneAircraft* pAircraft);
    // The smallest of the fixes' radii grown by fGrowth per second of age;
    // false with an empty trail.
    static bool GetUncertaintyRadii(D3DXVECTOR3* pOut, const CDroneAircraft* pAircraft, float fGrowth, float fTime);
    // The number of fixes used, 0 with an empty trail.
    static int PredictPositionAndVelocity(D3DXVECTOR3* pPosition, D3DXVECTOR3* pVelocity,
                                          const CDroneAircraft* pAircraft, float fTime);
    // Level, turned to the predicted velocity, at the predicted position.
    static bool PredictMatrix(D3DXMATRIX* pOut, const CDroneAircraft* pAircraft, float fTime);

    CPositionSample* GetOlder() const { return m_pOlder; }
    CPositionSample* GetNewer() const { return m_pNewer; }

    float fTime;
    // Grid units per second.
    float fSpeed = 0;
    D3DXVECTOR3 vPosition{0, 0, 0};
    // The flight direction: the first row of the aircraft's world matrix.
    D3DXVECTOR3 vHeading{1, 0, 0};
    // Along the heading, to the side, vertical.
    D3DXVECTOR3 vRadii{0, 0, 0};

private:
    CDroneAircraft* m_pOwner;
    CPositionSample* m_pNewer = nullptr;
    CPositionSample* m_pOlder = nullptr;
};
