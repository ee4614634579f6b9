// The finder: a small green arrow floating in front of whichever camera is
// drawing, turned in the horizontal plane toward the gate the player's
// vehicle drives to next. The application makes the single finder at
// start-up in the racing game (game mode 0); it lives until the scene's
// final clean-up and has no update of its own: it is placed anew each time
// it is drawn, so it follows every camera. Main thread only.
#pragma once

#include "scene/objects/GameObject.h"

struct FINDERVERTEX {
    D3DXVECTOR3 position;
    D3DXVECTOR3 normal;
};
static_assert(sizeof(FINDERVERTEX) == 24, "position and normal, 24 bytes");

class CFinder : public CGameObject {
public:
    static constexpr int kVertexCount = 42;
    static constexpr int kTriangleCount = 24;

    // A second finder takes the first one's place as the single instance
    // (after saying so); the first stays alive and keeps drawing.
    explicit CFinder(float fFieldOfView);
    ~CFinder() override;

    static CFinder* GetFinder() { return s_pFinder; }
    // The camera hands every new field of view to the finder.
    static void SetFieldOfView(float fRadians);
    static float GetFieldOfView() { return s_pFinder ? s_pFinder->m_fFieldOfView : 0.0f; }

    // The arrow's world matrix in front of a camera of that world matrix
    // and field of view, pointing at (x, y).
    static D3DXMATRIX PlaceArrow(const D3DXMATRIX& camera, float fFieldOfView, float x, float y);
    // The arrow's mesh: 42 vertices and 72 indices, s times the game-mode-0
    // size.
    static void BuildMesh(float s, FINDERVERTEX* pVertices, WORD* pIndices);

    IDirect3DVertexBuffer9* GetVertexBuffer() const { return m_pVB; }
    IDirect3DIndexBuffer9* GetIndexBuffer() const { return m_pIB; }

    void DeleteDeviceObjects() override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;

private:
    IDirect3DVertexBuffer9* m_pVB = nullptr;
    IDirect3DIndexBuffer9* m_pIB = nullptr;
    float m_fFieldOfView;

    static CFinder* s_pFinder;
};
