// Roadside bombs: threats placed on the map. Each has a size and an age
// factor between 0 and 1 (bigger and fresher is more dangerous), shows as a
// translucent reddish dome on the ground in view mode 1 (in every view when
// "Show in high res" is on) and as an icon on the planner map, and makes
// every street link beside it more expensive for the route search.
//
// All bombs live in one list in creation order. A route network reads the
// bombs once, when it is built. Main thread only.
#pragma once

#include "scene/objects/GameObject.h"

class CRoadsideBomb : public CGameObject {
public:
    // Flag bit 0: the bomb does not weight the route search.
    static constexpr int kFlagIgnoreThreat = 1;
    static constexpr int kDomeVertexCount = 212;
    static constexpr int kDomeTriangleCount = 400;

    CRoadsideBomb(const D3DXVECTOR2* pCoords, float fSizeFactor, float fAgeFactor);
    ~CRoadsideBomb() override;

    static CRoadsideBomb* GetFirst() { return s_pFirst; }
    CRoadsideBomb* GetNextBomb() const { return m_pNextBomb; }
    static int GetBombCount() { return s_nCount; }
    static void DeleteAll();

    float GetSizeFactor() const { return m_fSizeFactor; }
    float GetAgeFactor() const { return m_fAgeFactor; }
    // The dome is rebuilt with the new radius.
    void SetSizeFactor(float fSize);
    // The material's alpha follows the new opacity.
    void SetAgeFactor(float fAge);
    int GetFlags() const { return m_nFlags; }
    void SetFlags(int nFlags) { m_nFlags = nFlags; }
    // 0.5 to 3.0 grid units.
    float GetRadius() const { return m_fSizeFactor * 2.5f + 0.5f; }
    // 0.8 fresh to 0.2 old.
    float GetOpacity() const { return 0.8f - 0.6f * m_fAgeFactor; }
    // This bomb's factor for a link from p1 to p2 on a street of the width.
    float GetThreatFactor(const D3DXVECTOR2* pP1, const D3DXVECTOR2* pP2, float fWidth);
    // The product of every bomb's factor; 1 without bombs.
    static float GetSegmentThreatFactor(const D3DXVECTOR2* pP1, const D3DXVECTOR2* pP2, float fWidth);
    // The first bomb whose radius exceeds its distance to the map point.
    static CRoadsideBomb* FindAtPoint(const D3DXVECTOR2* pPoint);
    // The modeless "Bomb Properties" dialog for this bomb, owned by hParent.
    void ShowPropertiesDialog(HWND hParent);
    static bool GetShowInHighRes() { return s_bShowInHighRes; }
    static void SetShowInHighRes(bool bShow) { s_bShowInHighRes = bShow; }

    // Maps: view in whole grid units (left, top, right, bottom).
    static void DrawAllOnMap(QPainter* pPainter, const int size[2], const int view[4]);
    // The scene schema's texture: view is the world rectangle (left, top,
    // right, bottom), pScreen the schema's pixels.
    static void RenderAllSchemas(IDirect3DDevice9* pDevice, const float view[4], const RECT* pScreen);
    void RenderSchema(IDirect3DDevice9* pDevice, const float view[4], const RECT* pScreen);
    IDirect3DVertexBuffer9* GetSchemaVertexBuffer() const { return m_pSchemaVB; }

    // The scene element "RoadsideBomb".
    static void LoadFromFile(CXmlDocument* pDoc, XMLNODE element);

    // The scene-object operations.
    int GetEditFlags() override { return 1; }
    float Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir) override;
    void DeleteDeviceObjects() override;
    void MoveTo(float x, float y) override;
    OBJECTTYPE GetType() override { return OBJTYPE_ROADSIDEBOMB; }
    int GetName(char* buf, int size) override;
    bool HitTest(const POINT* pPixel, const D3DXVECTOR2* pWorldPoint) override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9* pDevice) override;
    void RenderTransparent(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;
    void SaveToFile(CXmlDocument* pDoc, XMLNODE parent) override;

private:
    static bool IsShown();
    D3DXVECTOR3 GetCenter() { return D3DXVECTOR3(GetWorldMatrix()->_41, GetWorldMatrix()->_42, GetWorldMatrix()->_43); }
    HRESULT CreateDome(IDirect3DDevice9* pDevice);
    static HRESULT CreateSharedIndexBuffer(IDirect3DDevice9* pDevice);
    HRESULT CreateSchemaObjects(IDirect3DDevice9* pDevice);
    void ReleaseDome();
    void ReleaseSchemaBuffer();

    CRoadsideBomb* m_pPrevBomb = nullptr;
    CRoadsideBomb* m_pNextBomb = nullptr;
    IDirect3DVertexBuffer9* m_pVB = nullptr;
    IDirect3DVertexBuffer9* m_pSchemaVB = nullptr;
    int m_nFlags = 0;
    float m_fSizeFactor = 0;
    float m_fAgeFactor = 0;
    POINT m_ptMap = {};

    static CRoadsideBomb* s_pFirst;
    static CRoadsideBomb* s_pLast;
    static int s_nCount;
    static IDirect3DIndexBuffer9* s_pIB;
    static IDirect3DTexture9* s_pSchemaTexture;
    static bool s_bShowInHighRes;
};
