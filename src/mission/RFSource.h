// Radio-frequency sources: transmitters standing on the ground that jam the
// aircraft within their radius. A COM jammer cuts the position reports
// aircraft exchange, a GPS jammer denies them GPS fixes; a source may be
// both. Saved as the scene element "RFSource", edited in the modeless
// "RF Source Properties" dialog and with the mouse (dragging moves it,
// right-dragging changes its radius), drawn as a small lattice mast, a
// sphere marker and, on request, a ribbon along the line where the jamming
// sphere meets the ground. Main thread only.
#pragma once

#include "scene/objects/GameObject.h"

class CEllipsoid;
class CMission;

class CRFSource : public CGameObject {
public:
    // ModeFlags.
    static constexpr int kComJammer = 0x1;
    static constexpr int kGpsJammer = 0x2;
    // Stored and saved only.
    static constexpr int kGpsSpoofer = 0x4;
    static constexpr int kShowFootprint = 0x8;
    // What the "RF Source" command makes.
    static constexpr float kDefaultRadius = 40.0f;
    // The ribbon never has more segments than this, however large the
    // radius, so a huge radius cannot exhaust memory.
    static constexpr int kMaxFootprintSegments = 16384;
    static constexpr int kMastVertices = 7;
    static constexpr int kMastIndices = 18;

    // Stands on the ground at (x, y). A radius that is negative or not a
    // number is 0.
    CRFSource(float x, float y, float fRadius, int nModeFlags);
    ~CRFSource() override;

    static void DeleteAll();
    static CRFSource* GetFirst() { return s_pHead; }
    CRFSource* GetNextSource() const { return m_pNext; }
    static int GetCount() { return s_nCount; }

    // Whether the translation of m lies within a COM (GPS) jammer's radius,
    // in three dimensions, the bound included.
    static bool IsComJammed(const D3DXMATRIX* m);
    static bool IsGpsJammed(const D3DXMATRIX* m);

    float GetRadius() const { return m_fRadius; }
    void SetRadius(float fRadius);
    int GetModeFlags() const { return m_nModeFlags; }
    void SetModeFlags(int nFlags) { m_nModeFlags = nFlags; }
    CEllipsoid* GetSphereMarker() const { return m_pSphere; }
    int GetFootprintVertexCount() const { return m_nFootprintVertices; }
    IDirect3DVertexBuffer9* GetFootprintVertexBuffer() const { return m_pFootprintVB; }
    // Segments of the ribbon for a radius: 2 pi r truncated, capped.
    static int FootprintSegments(float fRadius);
    // The ribbon's vertices relative to the source: pairs on the ground
    // and one unit above, where the sphere of radius + 0.1 meets it.
    void BuildFootprint(D3DXVECTOR3* pVertices, int nSegments) const;
    static void FillMast(D3DXVECTOR3* pVertices, WORD* pIndices);

    // count COM jammers of the default radius spread along the mission's
    // route, each a little before the middle of its stretch; none where
    // the ground lies at or below 0.
    static void PlaceJammersAlongRoute(CMission* pMission, int nCount);

    // The "RF Source Properties" dialog: opened on this source, or moved to
    // it from another.
    void ShowPropertiesDialog();
    static void* GetPropertiesDialog();
    static void CloseDialog();

    // The scene element "RFSource".
    static void LoadFromXml(CXmlDocument* pDoc, XMLNODE element);

    // Scene-object operations.
    void RotateAndRaise(float fAngle, float fDz) override;
    int GetEditFlags() override;
    float Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir) override;
    void DeleteDeviceObjects() override;
    void MoveTo(float x, float y) override;
    OBJECTTYPE GetType() override { return OBJTYPE_RFSOURCE; }
    int GetName(char* buf, int size) override;
    bool HitTest(const POINT* pPixel, const D3DXVECTOR2* pWorldPoint) override;
    void DrawOnMap(QPainter* pPainter, const int size[2], const float view[4]) override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;
    void SaveToFile(CXmlDocument* pDoc, XMLNODE parent) override;

private:
    const D3DXMATRIX* World() const { return const_cast<CRFSource*>(this)->GetWorldMatrix(); }
    static bool IsJammed(const D3DXMATRIX* m, int nBit);
    void Rebuild();
    HRESULT CreateMast(IDirect3DDevice9* pDevice);
    HRESULT CreateFootprint(IDirect3DDevice9* pDevice);
    static void ReleaseMast();

    CRFSource* m_pPrev = nullptr;
    CRFSource* m_pNext = nullptr;
    IDirect3DVertexBuffer9* m_pFootprintVB = nullptr;
    int m_nFootprintVertices = 0;
    POINT m_ptMapIcon{-1000, -1000};
    float m_fRadius = 0;
    int m_nModeFlags = 0;
    CEllipsoid* m_pSphere = nullptr;

    static CRFSource* s_pHead;
    static CRFSource* s_pTail;
    static int s_nCount;
    static IDirect3DVertexBuffer9* s_pMastVB;
    static IDirect3DIndexBuffer9* s_pMastIB;
};
