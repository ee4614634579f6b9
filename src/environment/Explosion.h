// An explosion: a short event at a point. It plays the explosion sound
// there, lights the scene with a flash light whose reach and colour follow
// its age, and over its first tenth of a second releases its voxels (a
// glow, sparks, smoke and flames: CExplosionVoxel). After 2.25 s it removes
// its light and itself; the voxels live out their own lives. Everything
// scales with the explosion's size in world units.
//
// The console's "explosion" command makes one of size 10 at the pivot; a
// missile's impact makes one of size 15 where it hits. Loading a scene
// deletes every explosion before the lights, as an explosion owns its light.
#pragma once

#include "scene/objects/GameObject.h"

class CLight;
class CSound;

class CExplosion : public CGameObject {
public:
    // Bits of what has been released so far.
    static constexpr int kGlowReleased = 0x1;
    static constexpr int kSparksReleased = 0x2;
    static constexpr int kSmokeReleased = 0x4;
    static constexpr int kFlamesReleased = 0x8;
    static constexpr int kAllReleased = 0xF;
    static constexpr float kLifetime = 2.25f;

    CExplosion(const D3DXVECTOR3* pPosition, float fSize);
    ~CExplosion() override;

    // The shared explosion sound, "Explosion.wav"; the application makes
    // it on its first frame.
    static void LoadSound();
    static CSound* GetSound() { return s_pSound; }
    static void DeleteAll();
    static CExplosion* GetFirst() { return s_pFirst; }
    CExplosion* GetNextExplosion() const { return m_pNextExplosion; }

    float GetSize() const { return m_fSize; }
    int GetSpawned() const { return m_nSpawned; }
    CLight* GetFlashLight() const { return m_pFlashLight; }
    // The flash's reach and colour (0x00BBGGRR, red in the low byte) at an
    // age: a white flash that shrinks, swells again as it reddens, and dies
    // out at the end.
    static float FlashRange(float fAge);
    static DWORD FlashColor(float fAge);
    // What the flash was last given.
    float GetFlashRange() const { return m_fFlashRange; }
    DWORD GetFlashColor() const { return m_dwFlashColor; }

    void FrameMove() override;
    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }

private:
    void UpdateFlash(float fAge);
    void ReleaseSparks();
    // Smoke and flames alike: puffs that rise as they grow, spinning.
    void ReleasePuffs(int nKind, int nCount, float fMinSize, float fMaxSize, float fMinLife, float fMaxLife);

    CExplosion* m_pNextExplosion = nullptr;
    D3DXVECTOR3 m_vPosition;
    CLight* m_pFlashLight = nullptr;
    float m_fSize;
    float m_fBirthTime;
    int m_nSpawned = 0;
    float m_fFlashRange = 0;
    DWORD m_dwFlashColor = 0;

    static CExplosion* s_pFirst;
    static CSound* s_pSound;
};
