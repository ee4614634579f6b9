// Debris: a small mesh thrown from an impact with a velocity and a random
// kick, spinning, falling under gravity, bouncing and sliding on the ground
// with damping, and fading away within 5 s of coming to rest. At most 199
// bricks live after any construction: the 200th deletes the oldest. Bricks
// are never saved, shown on the map, picked or dragged, and collisions
// never move them.
#pragma once

#include "scene/meshes/MeshObject.h"

class CBrick : public CMeshObject {
public:
    static constexpr int kMaxBricks = 200;
    static constexpr float kGravity = 15.0f;
    static constexpr float kFadeSeconds = 5.0f;
    static constexpr float kMaxBounce = 10.0f;

    // The brick's height becomes between 2 x fMinSize and 2 x fMaxSize.
    CBrick(const D3DXMATRIX* pWorld, CMeshProperties* pMesh, const D3DXVECTOR3* pVelocity, float fMinSize,
           float fMaxSize);
    ~CBrick() override;

    static CBrick* GetFirst() { return s_pFirst; }
    CBrick* GetNextBrick() const { return m_pNextBrick; }
    static int GetCount() { return s_nCount; }

    bool HasBounced() const { return m_bBounced; }
    bool IsResting() const { return m_bResting; }
    float GetRestTime() const { return m_fRestTime; }
    const D3DXVECTOR3& GetKickVelocity() const { return m_vKick; }

    void FrameMove() override;
    void OnCollision(CGameObject* pOther, COLLISIONINFO* pOwn) override;
    int ApplyCollision(COLLISIONINFO*) override { return 0; }
    int GetEditFlags() override { return 0; }
    float Pick(const D3DXMATRIX*, const D3DXVECTOR3*) override;
    OBJECTTYPE GetType() override { return OBJTYPE_BRICK; }
    void SaveToFile(CXmlDocument*, XMLNODE) override {}
    // Off the planner's map: no icon, and no hit where an icon never drawn
    // would sit.
    void DrawMapIcon(QPainter*, const int[2], const float[4]) override {}
    bool HitTest(const POINT*, const D3DXVECTOR2*) override { return false; }

private:
    bool Step();
    void Bounce(float fGround);

    CBrick* m_pPrevBrick = nullptr;
    CBrick* m_pNextBrick = nullptr;
    bool m_bBounced = false;
    bool m_bResting = false;
    float m_fRestTime = 0;
    D3DXVECTOR3 m_vKick{0, 0, 0};

    static CBrick* s_pFirst;
    static CBrick* s_pLast;
    static int s_nCount;
};
