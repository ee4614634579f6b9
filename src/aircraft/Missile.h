// Guided missiles and strafing rounds. A missile burns its fuel under
// thrust, steering at its target's "Target" frame (or the target itself)
// while fuel lasts, then falls; it wobbles, spins and is slowed by drag, and
// leaves a smoke trail of two concentric tubes of hexagonal rings that widen
// and fade. On striking the ground or an object it explodes (explosion,
// shock wave, fire, smoke, and bricks when it hit something) and deletes
// itself once its last ring has faded. A strafing round is the degenerate
// case: it finds its impact along its line of fire on its first step and
// throws a few bricks, with no trail and no mesh. Main thread only.
#pragma once

#include "aircraft/MissilePhysics.h"
#include "scene/meshes/MeshObject.h"

#include <vector>

class CLight;
class ID3DXEffect;

// One smoke-trail vertex: 48 bytes, format D3DFVF_XYZ | D3DFVF_NORMAL | 3 x
// float2 texture coordinates.
struct TRAILVERTEX {
    D3DXVECTOR3 position{0, 0, 0};
    D3DXVECTOR3 direction{0, 0, 1}; // unit vector out from the ring's centre
    float u = 0;                    // 0 on even ring vertices, 1 on odd
    float age = 0;                  // texture v: fraction of the life span gone
    float birthTime = 0;            // simulation seconds
    float inverseLifespan = 0;
    float growth = 0; // outward speed, grid units/s
    float spare = 0;
};
static_assert(sizeof(TRAILVERTEX) == 48, "the trail draws with a 48-byte stride");

class CMissile : public CMeshObject {
public:
    static constexpr int kMaxTrailVertices = 2000;
    static constexpr int kMaxTrailIndices = 11982;
    static constexpr DWORD kTrailFVF = 0x312;
    static constexpr int kBricksFromMissile = 50;
    static constexpr int kBricksFromRound = 5;
    static constexpr int kRoundMarchSteps = 500;

    // Each logs its line and makes nothing without the "MaverickMissile"
    // record. The int is unused.
    static CMissile* Launch(const D3DXMATRIX* pMatrix, float fTrailRadius, float vx, float vy, float vz,
                            const MissilePhysics* pPhysics, int, CGameObject* pTarget);
    static CMissile* FireStrafingRound(const D3DXMATRIX* pMatrix, float fTrailRadius, float vx, float vy, float vz,
                                       const MissilePhysics* pPhysics, int, CGameObject* pTarget);
    // The test missile: from just below the main camera along its view, at
    // the selected object, with the class-wide physics.
    static CMissile* LaunchFromCamera();

    CMissile(const D3DXMATRIX* pMatrix, CMeshProperties* pProperties, float fTrailRadius, float vx, float vy,
             float vz, const MissilePhysics* pPhysics, int bRound, CGameObject* pTarget);
    ~CMissile() override;

    static void OpenPhysicsDialog();
    static HRESULT RestoreStaticDeviceObjects(IDirect3DDevice9* pDevice);
    static void ReleaseStaticDeviceObjects();
    static ID3DXEffect* GetEffect() { return s_pEffect; }
    static IDirect3DTexture9* GetTrailTexture() { return s_pTexture; }
    static int GetCount() { return s_nCount; }

    // The fixed-function path's trail: the expansion and fade the effect
    // does per vertex, written on the CPU at most every 0.15 s.
    void UpdateTrailVertexBuffers();

    // State, for the application and the tests.
    bool IsRound() const { return m_bRound != 0; }
    bool IsExploded() const { return m_bExploded != 0; }
    bool IsHit() const { return m_bHit != 0; }
    float GetRemainingFuel() const { return m_Physics.InitialFuel; }
    const D3DXVECTOR3& GetThrust() const { return m_vThrust; }
    int GetTrailVertexCount() const { return m_nVertexCount; }
    int GetTrailIndexCount() const { return m_nIndexCount; }
    const TRAILVERTEX* GetStoredVertices(int nHalf) const { return m_StoredVertices[nHalf].data(); }
    const WORD* GetStoredIndices(int nHalf) const { return m_StoredIndices[nHalf].data(); }
    IDirect3DVertexBuffer9* GetTrailVertexBuffer(int nHalf) const { return m_pVB[nHalf]; }
    IDirect3DIndexBuffer9* GetTrailIndexBuffer(int nHalf) const { return m_pIB[nHalf]; }
    CLight* GetLight() const { return m_pLight; }

    bool GetBoundingVolume(BOUNDINGVOLUME* pVolume) override;
    int ApplyCollision(COLLISIONINFO* pOwn) override;
    void OnCollision(CGameObject* pOther, COLLISIONINFO* pOwn) override;
    int GetEditFlags() override { return 0; }
    float Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir) override;
    void DeleteDeviceObjects() override;
    void FrameMove() override;
    OBJECTTYPE GetType() override { return OBJTYPE_MISSILE; }
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9* pDevice) override;
    bool GetOpaqueDrawDistance(float*) override { return false; }
    void RenderTransparent(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;
    void SaveToFile(CXmlDocument*, XMLNODE) override {}
    // Off the planner's map: no icon, and no hit where an icon never drawn
    // would sit.
    void DrawMapIcon(QPainter*, const int[2], const float[4]) override {}
    bool HitTest(const POINT*, const D3DXVECTOR2*) override { return false; }

private:
    // Flight (MissileFlight.cpp).
    bool Step(bool* pbDeleted);
    void Fly(float t, float dt);
    void Wobble(float t, float dt);
    void Steer();
    void ApplyThrustGravityAndDrag(float dt);
    bool StopAtFirstContact(const D3DXVECTOR3& from);
    // The trail (MissileTrail.cpp).
    void StartTrail(float t);
    void AppendRing(float t);
    void BuildRing(int nHalf, float t, float fAge, TRAILVERTEX ring[6]) const;
    void WriteTrail(int nHalf, int nFirstVertex, int nVertices, int nFirstIndex, int nIndices);
    HRESULT CreateTrailBuffers(IDirect3DDevice9* pDevice, int nHalf);
    void ReleaseTrailBuffers();
    void DrawTrail(IDirect3DDevice9* pDevice, int nHalf);
    // The impact (MissileImpact.cpp).
    bool ShouldExplode(float fGround) const;
    void Explode(float fGround);
    void FindRoundImpact();
    void ThrowBricks(float fGround);
    void SpawnExplosionEffects(float fGround);

    D3DXVECTOR3 Position() const;
    void SetPosition(const D3DXVECTOR3& p);

    IDirect3DVertexBuffer9* m_pVB[2] = {nullptr, nullptr};
    IDirect3DIndexBuffer9* m_pIB[2] = {nullptr, nullptr};
    std::vector<TRAILVERTEX> m_StoredVertices[2];
    std::vector<WORD> m_StoredIndices[2];
    CLight* m_pLight = nullptr;
    MissilePhysics m_Physics;
    // The simulation time its steps have covered, from its launch on.
    float m_fSteppedUntil;
    float m_fLastRingTime;
    float m_fSpinPhase;
    float m_fLastTrailRewriteTime;
    D3DXVECTOR3 m_vThrust{0, 0, 0};
    D3DXVECTOR3 m_vLastRingPosition{0, 0, 0};
    CGameObject* m_pTarget;
    int m_bHit = 0;
    int m_bExploded = 0;
    int m_nVertexCount = 6;
    int m_nIndexCount = 12;
    float m_fSpinRate = 5.0f;
    float m_fTrailRadius;
    int m_bRound;

    static int s_nCount;
    static IDirect3DTexture9* s_pTexture;
    static IDirect3DVertexDeclaration9* s_pDeclaration;
    static ID3DXEffect* s_pEffect;
};
