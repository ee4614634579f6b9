// The board the forward observer holds up before the eyes: the reference map
// ("grgMap.x"), the nine-line brief ("NineLine.x", its pages the frames
// "NL000", "NL001", ... of its X file) or the handset (any other mesh). It is
// placed in front of the current camera at every draw, low in the picture,
// and can be slid, turned (the map only) and pulled nearer or pushed away
// within limits with the mouse. The map is drawn over everything else of
// the scene; nothing of the board is drawn while the range finder is
// raised. There is at most one board. Main thread only.
#pragma once

#include "scene/meshes/MeshObject.h"

class CHeldMap : public CMeshObject {
public:
    static constexpr int kKindMap = 0;
    static constexpr int kKindNineLine = 1;
    static constexpr int kKindOther = 2;
    // The map's place in the transparent queue: after whatever lies farther.
    static constexpr float kMapQueueDistance = 1.1f;

    // The board there is; otherwise a new one from the mesh-properties
    // record of that X file, or null (without a message) when none has it.
    static CHeldMap* Create(const char* pszMeshFile);
    static void Destroy();
    static CHeldMap* GetHeldMap() { return s_pHeldMap; }
    // Shows page nPage when the board is the nine-line brief.
    static void SelectPage(int nPage);

    int GetKind() const { return m_nKind; }
    const char* GetMeshFile() const;
    const D3DXVECTOR3* GetOffset() const { return &m_vecOffset; }
    float GetAngle() const { return m_fAngle; }
    float GetScale() const { return m_fScale; }
    void ApplyLimits();
    // Sets the world matrix before the current camera, as a draw does.
    void Place();

    // Not hit while the range finder is raised: the board is not drawn then,
    // and its last place would stand in the beam.
    float Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir) override;
    void RotateAndRaise(float fAngle, float fDz) override;
    int GetEditFlags() override { return 7; }
    void MoveTo(float x, float y) override;
    void FrameMove() override {}
    OBJECTTYPE GetType() override { return OBJTYPE_HELDMAP; }
    D3DXVECTOR3* GetPosition(D3DXVECTOR3* pOut) override;
    bool HitTest(const POINT*, const D3DXVECTOR2*) override { return false; }
    void Render(IDirect3DDevice9* pDevice) override;
    void RenderTransparent(IDirect3DDevice9* pDevice) override;
    void SaveToFile(CXmlDocument*, XMLNODE) override {}
    void DrawMapIcon(QPainter*, const int[2], const float[4]) override {}

private:
    explicit CHeldMap(CMeshProperties* pProperties);
    ~CHeldMap() override;

    // The board's radius once scaled: 1.0 for the handset, else 0.6.
    float ScaledRadius() const { return m_nKind == kKindOther ? 1.0f : 0.6f; }

    D3DXVECTOR3 m_vecOffset{0, 0, 0};
    float m_fAngle = 0;
    float m_fScale = 1;
    int m_nKind = kKindOther;

    static CHeldMap* s_pHeldMap;
};
