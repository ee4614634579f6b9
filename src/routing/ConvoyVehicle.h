// Convoy trucks: mesh objects carried along their path follower's route
// without physics. Each frame a truck advances its own route distance by
// the follower's speed, takes the follower's matrix there, settles on the
// terrain and onto the street surface, spins its wheels by the distance
// covered and carries its headlight. The truck is its follower's child and
// holds a reference on it; the convoy's rear truck (route offset 0) running
// off the route ends the whole convoy. Trucks are made by the manifests'
// populate step and are never written to scene files. Main thread only.
#pragma once

#include "scene/meshes/MeshObject.h"

class CConvoyVehicleWheel;
class CLight;
class CPathFollower;

class CConvoyVehicle : public CMeshObject {
public:
    static constexpr int kWheelCount = 4;
    static constexpr const char* kWheelXFile = "ConvoyVehicleWheel.x";
    static constexpr float kHeadlightRange = 75.0f;
    static constexpr float kHeadlightAngle = 1.2566371f;

    CConvoyVehicle(CMeshProperties* pProperties, CPathFollower* pFollower, float fRouteOffset);
    ~CConvoyVehicle() override;

    // Every truck of the follower, or every truck when null.
    static void DeleteAll(CPathFollower* pFollower);
    static CConvoyVehicle* GetFirst() { return s_pFirst; }
    CConvoyVehicle* GetNextConvoyVehicle() const { return m_pNextConvoyVehicle; }
    static int GetCount() { return s_nCount; }

    // Null once the follower is gone.
    CPathFollower* GetPathFollower() const;
    float GetDistance() const { return m_fDistance; }
    float GetRouteOffset() const { return m_fRouteOffset; }
    bool IsActive() const { return m_bActive; }
    // Whether the truck shows in the view being drawn; its wheels show with it.
    bool IsShown() const;
    CLight* GetHeadlight() const;
    CConvoyVehicleWheel* GetWheel(int i) const { return m_pWheels[i]; }
    const D3DXVECTOR3& GetGroundReference() const { return m_vGroundReference; }
    // A wheel that goes by itself leaves its slot.
    void ForgetWheel(const CConvoyVehicleWheel* pWheel);

    // The wheel at hub index i, or null (logged) without a wheel mesh or
    // without height above the ground reference.
    static CConvoyVehicleWheel* CreateWheel(CConvoyVehicle* pOwner, int nIndex);

    // The scene-object operations.
    bool IsChildVisible(CGameObject*) override { return m_bActive; }
    void FrameMove() override;
    OBJECTTYPE GetType() override { return OBJTYPE_CONVOYVEHICLE; }
    bool HitTest(const POINT*, const D3DXVECTOR2*) override { return false; }
    void OnParentDeleted(CGameObject*) override { delete this; }
    void Render(IDirect3DDevice9* pDevice) override;
    void SaveToFile(CXmlDocument*, XMLNODE) override {}
    void DrawMapIcon(QPainter*, const int[2], const float[4]) override {}

private:
    void AdvanceDistance(CPathFollower* pFollower, float* pfCovered);
    void PlaceOnRoute(float fCovered);
    void CreateHeadlight();
    void CreateWheels();

    CConvoyVehicle* m_pNextConvoyVehicle = nullptr;
    float m_fRouteOffset = 0;
    float m_fDistance = 0;
    bool m_bActive = true;
    CLight* m_pHeadlight = nullptr;
    D3DXVECTOR3 m_vHeadlightPosition{0, 0, 0};
    CConvoyVehicleWheel* m_pWheels[kWheelCount] = {};
    D3DXVECTOR3 m_vGroundReference{0, 0, 0};

    static CConvoyVehicle* s_pFirst;
    static int s_nCount;
};
