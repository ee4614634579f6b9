// Ground brush: low plants scattered over the land of a race course, each a
// textured quad standing on the ground and turning about the vertical to
// face the camera, drawn with alpha in the transparent pass. Brushes are
// neither edited nor saved: every mission load in game mode 0 scatters a new
// set. All brushes share one quad, eight plant textures and one material
// lit by the ambient light alone.
#pragma once

#include "scene/objects/GameObject.h"

class CBrush : public CGameObject {
public:
    // Scattering gives up after this many attempts per brush asked for.
    static constexpr int kAttemptsPerBrush = 100;
    // No brush stands closer than this to the current mission's route.
    static constexpr float kRouteClearance = 30.0f;

    // A brush whose foot is at the map point and whose quad is size.x wide
    // and size.y high.
    CBrush(const D3DXVECTOR2* pPosition, const D3DXVECTOR2* pSize);
    ~CBrush() override;

    void DeleteDeviceObjects() override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9* pDevice) override;
    void RenderTransparent(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;

    // Makes nCount brushes at random land points (ground above 0) away from
    // the current mission's route.
    static void ScatterRandom(int nCount);
    static void DeleteAll();

    static int GetCount() { return s_nCount; }
    static CBrush* GetNewest() { return s_pHead; }
    static IDirect3DTexture9* GetTexture(int nIndex) { return s_pTextures[nIndex]; }
    static IDirect3DVertexBuffer9* GetVertexBuffer() { return s_pVB; }
    CBrush* GetOlder() const { return m_pOlder; }
    const D3DXVECTOR3& GetCentre() const { return m_vCentre; }
    float GetRadius() const { return m_fRadius; }
    int GetTextureIndex() const { return m_nTextureIndex; }
    const D3DXMATRIX& GetScaling() const { return m_matScaling; }

private:
    void TurnTowardsCamera();

    CBrush* m_pOlder = nullptr;
    CBrush* m_pNewer = nullptr;
    D3DXVECTOR3 m_vCentre;
    float m_fRadius;
    int m_nTextureIndex;
    D3DXMATRIX m_matScaling;

    static int s_nCount;
    static CBrush* s_pHead;
    static CBrush* s_pTail;
    static IDirect3DVertexBuffer9* s_pVB;
    static IDirect3DTexture9* s_pTextures[8];
    static D3DMATERIAL9 s_Material;
};
