// One of the four wheels of a vehicle. A scene object of its own (so that
// shadow volumes and the object passes see it), but the vehicle drives it:
// each physics step places the wheel at its hub under the body, settles its
// spring against the terrain, reads back compression, load, grip and how
// deep the wheel sank into the ground, spins it, thumps on landings and
// lays tyre tracks. Its own frame update and render slot do nothing; the
// vehicle draws it as a 16-sided cylinder with its texture and a mud layer.
//
// Geometry comes from the owner's mesh bounding box B and the driving
// dynamics: radius FrontWheelDiameter (or Rear) x B.z / 2, spring travel
// 2 r x SuspensionTravel, hub at the axle position and wheelbase width.
// Wheels 0 and 1 are the front axle, 1 and 3 the +y side.
#pragma once

#include "scene/objects/GameObject.h"

class CSound;
class CVehicle;
class ID3DXEffect;
struct DRIVINGDYNAMICS;

// One vertex of the wheel cylinder.
struct WHEELVERTEX {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(WHEELVERTEX) == 32, "wheels draw with a 32-byte stride");

class CWheel : public CGameObject {
public:
    static constexpr int kVertexCount = 68;
    static constexpr int kTriangleCount = 64;
    // The touchdown bump lasts this long after a landing.
    static constexpr float kBumpSeconds = 0.25f;

    CWheel(CVehicle* pOwner, int nIndex, bool bDriven);
    ~CWheel() override;

    // Settles the wheel for the distance rolled along the forward axis this
    // step; returns how deep its lowest point is in the ground (0 when not).
    float Update(float fDistance);
    void LayTireTrack();
    void Draw(IDirect3DDevice9* pDevice);

    // What the physics reads.
    float GetCompression() const { return m_fCompression; }
    float GetLoad() const;
    float GetTraction() const;
    float GetCompressionRate() const;
    // The ground touched in this frame or the one before.
    bool HasContact() const;
    float GetContactHeight();
    const D3DXVECTOR3* GetHubPosition() const { return &m_vHub; }
    float GetRadius() const { return m_fRadius; }
    float GetWidth() const { return m_fWidth; }
    float GetSuspensionTravel() const { return m_fTravel; }
    float GetSpinAngle() const { return m_fSpinAngle; }
    float GetSpinRate() const { return m_fSpinRate; }
    float GetTouchdownTime() const { return m_fTouchdownTime; }
    bool IsDriven() const { return m_bDriven; }
    CSound* GetThumpSound() const { return m_pThumpSound; }
    void SetSize(float fRadius, float fWidth);

    // The scene-object operations.
    void DeleteDeviceObjects() override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9* pDevice) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;
    IDirect3DVertexBuffer9* GetShadowVertexBuffer(int nSource) override { return m_pVB; }
    IDirect3DIndexBuffer9* GetShadowIndexBuffer(int nSource) override { return s_pIB; }

private:
    void ComputeGeometry();
    float SettleSpring(float fGround, float* pBottom, bool* pContact);
    void MeasureCompression(float fCompression);
    void Land(bool bContact);
    float Spin(float fDistance, bool bContact, float* pSpray);
    // A dust voxel at the wheel, as big and long-lived as the dust is thick.
    void RaiseDust(float fDust);
    // F: the body's heading on the ground; N: the ground's normal under the wheel.
    void ThrowDebris(float fDistance, float fSpray, bool bContact, const D3DXVECTOR3& F, const D3DXVECTOR3& N,
                     float fBottom);
    float GetBump(bool bContact) const;
    float GetSpringStrength() const;
    HRESULT CreateVertexBuffer(IDirect3DDevice9* pDevice);
    static HRESULT CreateIndexBuffer(IDirect3DDevice9* pDevice);
    static HRESULT CreateTextures(IDirect3DDevice9* pDevice);
    static void ReleaseClassObjects();
    ID3DXEffect* ChooseEffect(int nViewMode) const;

    IDirect3DVertexBuffer9* m_pVB = nullptr;
    CSound* m_pThumpSound = nullptr;
    CVehicle* m_pOwner;
    int m_nIndex;
    bool m_bDriven;
    DRIVINGDYNAMICS* m_pDynamics;
    float m_fSpinAngle = 0;
    float m_fSpinRate = 0;
    D3DXVECTOR3 m_vHub{0, 0, 0};
    float m_fRadius = 0;
    float m_fWidth = 0;
    float m_fBoundingRadius = 0;
    float m_fTravel = 0;
    int m_nLastContactFrame = 0;
    float m_fTouchdownTime = -100.0f;
    float m_fLastSprayTime = 0;
    float m_fCompression = 0;
    float m_fCompressionRate = 0;
    float m_fRateTime = 0;
    float m_fRolled = 0;
    float m_fDebrisCountdown = 0;
    D3DXVECTOR3 m_vGroundNormal{0, 0, 1};
    D3DXVECTOR3 m_vContactPoint{0, 0, 0};
    bool m_bContact = false;
    D3DXVECTOR3 m_vLastTrackNormal{0, 0, 1};
    D3DXVECTOR3 m_vLastTrackPoint{0, 0, 0};
    bool m_bLastTrackContact = false;
    CGameObject* m_pShadowVolume = nullptr;

    static int s_nCount;
    static IDirect3DIndexBuffer9* s_pIB;
    static IDirect3DTexture9* s_pWheelTexture;
    static IDirect3DTexture9* s_pConvoyWheelTexture;
    static IDirect3DTexture9* s_pMudTexture;
};
