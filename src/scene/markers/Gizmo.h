// Named 3-D arrows for inspecting vectors and frames while the simulation
// runs: one arrow for a vector, or three coloured arrows (x red, y green,
// z blue) for the axes of a matrix. Code asks for a gizmo by owner and name
// every frame; one not asked for again deletes itself a frame later.
#pragma once

#include "scene/objects/GameObject.h"

#include <string>

class CGizmo : public CGameObject {
public:
    static constexpr int kKindMatrix = 0;
    static constexpr int kKindVector = 1;
    // Colour indices of a vector arrow.
    static constexpr int kRed = 0;
    static constexpr int kYellow = 1;
    static constexpr int kGreen = 2;
    static constexpr int kBlue = 3;

    // One vertex of the shared arrow: position and normal.
    struct VERTEX {
        D3DXVECTOR3 p;
        D3DXVECTOR3 n;
    };
    static constexpr DWORD kFVF = D3DFVF_XYZ | D3DFVF_NORMAL;
    static constexpr int kVertexCount = 76;
    static constexpr int kIndexCount = 204;

    // An arrow from pFrom to pTo in a colour (0 to 3).
    static CGizmo* ShowVector(CGameObject* pOwner, const char* pszName, const D3DXVECTOR3* pFrom,
        const D3DXVECTOR3* pTo, int nColour);
    // The axes of m, each fLength long (times the axis's own length).
    static CGizmo* ShowMatrix(CGameObject* pOwner, const char* pszName, const D3DXMATRIX* m, float fLength);

    CGizmo(CGameObject* pOwner, const char* pszName);
    ~CGizmo() override;

    static int GetCount() { return s_nCount; }
    static CGizmo* GetFirst() { return s_pFirst; }
    CGizmo* GetNextGizmo() const { return m_pNextGizmo; }
    static IDirect3DVertexBuffer9* GetVertexBuffer() { return m_pVB; }
    static IDirect3DIndexBuffer9* GetIndexBuffer() { return m_pIB; }
    int GetKind() const { return m_nKind; }
    float GetLength() const { return m_fLength; }
    int GetColour() const { return m_nColour; }
    const std::string& GetGizmoName() const { return m_name; }

    // The arrow of length 1 along +x, written into kVertexCount vertices and
    // kIndexCount indices.
    static void BuildArrow(VERTEX* pVertices, WORD* pIndices);

    void FrameMove() override;
    void Render(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;
    void InvalidateDeviceObjects() override;
    void DeleteDeviceObjects() override;

private:
    static CGizmo* Find(CGameObject* pOwner, const char* pszName);
    void DrawArrow(IDirect3DDevice9* pDevice, const D3DXMATRIX& frame, int nColour);
    static void ReleaseBuffers();

    CGizmo* m_pPrevGizmo = nullptr;
    CGizmo* m_pNextGizmo = nullptr;
    CGameObject* m_pOwner;
    std::string m_name;
    int m_nKind = kKindVector;
    float m_fLength = 0;
    int m_nStamp = 0;
    int m_nColour = kRed;

    static int s_nCount;
    static CGizmo* s_pFirst;
    static CGizmo* s_pLast;
    static IDirect3DVertexBuffer9* m_pVB;
    static IDirect3DIndexBuffer9* m_pIB;
    static int s_nVertices;
    static int s_nIndices;
};
