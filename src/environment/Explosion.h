// An explosion: a short event at a point whose sound, flash light and
// voxels all scale with its size in world units.
//
// First version: the explosion as a scene object at its position with its
// size, in the class list that DeleteAll empties. It draws nothing, makes
// no sound and stays until deleted; the light, the voxels and the end after
// 2.25 s come with the explosions' own work.
#pragma once

#include "scene/GameObject.h"

class CExplosion : public CGameObject {
public:
    CExplosion(const D3DXVECTOR3* pPosition, float fSize);
    ~CExplosion() override;

    static void DeleteAll();
    static CExplosion* GetFirst() { return s_pFirst; }
    CExplosion* GetNextExplosion() const { return m_pNextExplosion; }

    float GetSize() const { return m_fSize; }

    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }

private:
    float m_fSize;
    CExplosion* m_pNextExplosion = nullptr;

    static CExplosion* s_pFirst;
};
