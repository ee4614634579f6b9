// The forward observer on foot, whose eyes the main camera becomes. The
// observer walks, turns, looks up and down, crouches and steps sideways,
// with a head bob and sway and a footstep every 1.5 units; raises and lowers
// the range finder on each press of "Reverse" (aiming five times slower and
// standing still while it is raised); and carries a night-vision
// illuminator that lights the way in the night-vision view while its switch
// is on. A hit flashes the picture red. Main thread only.
#pragma once

#include "scene/objects/GameObject.h"

#include <cfloat>

class CLight;
class CSound;

class CRomad : public CGameObject {
public:
    // Walking speed, grid units a second at full deflection.
    static constexpr float kWalkSpeed = 2.0f;
    // A footstep sounds each time the walked distance passes a multiple.
    static constexpr float kStride = 1.5f;
    static constexpr float kEyeHeight = 0.65f;
    // Crouching stops with the eye this far above the ground (lying flat),
    // on the flat and on a hillside alike; the camera riding the observer
    // brings its near plane close enough that the ground stays drawn.
    static constexpr float kLowestEyeAboveGround = 0.25f;
    // While aiming, turning and looking are this much slower.
    static constexpr float kTurnRate = 1.0f;
    static constexpr float kAimTurnRate = 0.2f;
    static constexpr float kLookRate = 0.5f;
    static constexpr float kAimLookRate = 0.1f;
    static constexpr float kFlashSeconds = 1.0f;

    // Makes the observer upright at the pose's place and heading, standing
    // on the ground, when there is none; returns it.
    static CRomad* Create(const D3DXMATRIX* pPose);
    static void Destroy();
    static CRomad* GetRomad() { return s_pRomad; }
    static CSound* GetFootstepSound() { return s_pFootstepSound; }
    static CSound* GetGunshotSound() { return s_pGunshotSound; }

    void ToggleNodIndicator() { m_bNodLight = !m_bNodLight; }
    int IsNodIndicatorOn() const { return m_bNodLight; }
    CLight* GetNodLight() const { return m_pNodLight; }
    void OnHit();

    const D3DXMATRIX* GetBodyMatrix() const { return &m_matBody; }
    float GetStrideDistance() const { return m_fStrideDistance; }
    float GetPitch() const { return m_fPitch; }
    float GetEyeHeight() const { return m_fEyeHeight; }
    // The flash's colour now; alpha 0 when there is none.
    D3DCOLOR GetFlashColor() const;

    void DeleteDeviceObjects() override;
    void FrameMove() override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9* pDevice) override;
    void RenderTransparent(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;

private:
    explicit CRomad(const D3DXMATRIX* pPose);
    ~CRomad() override;

    void Walk(int bRaise, const float* pfAxes, float dt);
    void AimRangeFinder(int bRaise, const float* pfAxes, float dt);
    void MoveWithKeys(float dt);
    void UpdateNodLight();
    void UpdateWorldMatrix();
    static void LoadSounds();

    // Never hit yet: an observer made within the first second of the
    // simulation must not flash.
    float m_fHitTime = -FLT_MAX;
    float m_fStrideDistance = 0;
    float m_fPitch = 0;
    float m_fEyeHeight = kEyeHeight;
    int m_bPrevReverse = 0;
    CLight* m_pNodLight = nullptr;
    int m_bNodLight = 0;
    D3DXMATRIX m_matBody;
    IDirect3DVertexBuffer9* m_pFlashVB = nullptr;

    static CRomad* s_pRomad;
    static CSound* s_pFootstepSound;
    static CSound* s_pGunshotSound;
};
