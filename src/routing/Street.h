// Streets: straight, flat-topped bands of road laid over the terrain between
// two map points. Every street knows where the others cross it (its
// intersections, sorted by distance from its start) and is cut at each
// crossing into pieces that are drawn, picked and coloured on their own. A
// piece can carry a photo-op and a threat mark that also marks the buildings
// along it. The intersections are the nodes of the route network.
//
// All streets live in one list in creation order; every construction and
// destruction recomputes the intersections of all of them, but a street's
// pieces and strip are only rebuilt by its own RestoreDeviceObjects (after
// Rebuild). Map points are in grid units. Main thread only.
#pragma once

#include "mission/PhotoOpOwner.h"
#include "scene/objects/GameObject.h"

#include <vector>

class CPhotoOp;
class CStreet;
class QWidget;

struct INTERSECTION {
    float fDistance; // from this street's start along it
    CStreet* pStreet; // the crossing street
};

// One piece of a street between two cut points.
struct SUBMESH {
    DWORD dwFlags;
    float fStart; // distances along the street
    float fEnd;
    int nFirstVertex; // in the street's triangle strip
    int nPrimitiveCount;
    CPhotoOp* pPhotoOp; // owned by the piece
};

constexpr DWORD SUBMESH_PHOTOOP = 1;
constexpr DWORD SUBMESH_MARKED = 2;
// The crossing is drawn by the other street: the piece has no area.
constexpr DWORD SUBMESH_HIDDEN = 4;
constexpr DWORD SUBMESH_CROSSING = 8;

// A "PhotoOp" child of a street's element, kept until the streets are
// rebuilt and the piece exists.
struct STREETPHOTOOP {
    int nSubMesh;
    int nFlags;
    float fXAngle;
    float fYAngle;
    float fDistanceThreshold;
    float fMagnificationFactor;
};

// Format XYZ | NORMAL | TEX1; the threat clouds draw with it too.
struct STREETVERTEX {
    D3DXVECTOR3 p;
    D3DXVECTOR3 n;
    float u, v;
};
constexpr DWORD D3DFVF_STREETVERTEX = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

// A photo-op on a piece hears of its own deletion, whoever deletes it, so
// that no piece keeps it (CPhotoOpOwner).
class CStreet : public CGameObject, public CPhotoOpOwner {
public:
    // Drag modes.
    static constexpr int kDragStart = 0;
    static constexpr int kDragEnd = 1;
    static constexpr int kDragWhole = 2;
    // Street surfaces lie this far above the ground.
    static constexpr float kSurfaceHeight = 0.2f;
    static constexpr int kTextureRows = 16;

    // A width of 0 or less takes the last width used; a positive one becomes
    // it. A null name stays none.
    CStreet(const D3DXVECTOR2* pStart, const D3DXVECTOR2* pEnd, float fWidth, const char* pszName = nullptr,
            int nTexture = 0);
    ~CStreet() override;

    // The list.
    static CStreet* GetFirst() { return s_pFirst; }
    CStreet* GetNextStreet() const { return m_pNextStreet; }
    static int GetStreetCount() { return s_nCount; }
    static void DeleteAll();
    static void ComputeAllIntersections();
    // Drops the photo-ops and marks of every piece and builds the strip anew.
    void Rebuild();
    static void RebuildAll();
    static float GetLastWidth() { return s_fLastWidth; }
    static D3DCOLOR GetNewStreetColor() { return s_NewStreetColor; }
    static void SetNewStreetColor(D3DCOLOR color) { s_NewStreetColor = color; }

    // Geometry.
    void GetEndpoints(D3DXVECTOR2* pStart, D3DXVECTOR2* pEnd) const;
    float GetWidth() const { return m_fWidth; }
    float GetLength() const { return m_fLength; }
    int GetTextureIndex() const { return m_nTexture; }
    const char* GetStreetName() const { return m_pszName; }
    int GetSequenceIndex() const { return m_nSequence; }
    void GetDirection(D3DXVECTOR2* pOut) const;
    float GetDistanceAlong(const D3DXVECTOR2* pPoint) const;
    int GetIntersectionCount() const { return int(m_Intersections.size()); }
    const INTERSECTION* GetIntersections() const { return m_Intersections.data(); }
    // (0, 0) for an index out of the list.
    D3DXVECTOR2 GetIntersectionPoint(int i) const;
    // 0 for an index out of the list.
    float GetIntersectionWidth(int i) const;
    // The index under which the street crossing at i lists this one, -1
    // when it does not (pOther is then left alone).
    int FindReverseIntersection(int i, CStreet** ppOther, int* pOtherCount) const;
    // The street crossing at intersection i, with this street's index in
    // its list and its intersection count; null when there is none.
    CStreet* GetCrossingStreet(int i, int* pOtherIndex, int* pOtherCount) const;
    // In the whole rectangle (i or j negative) or in its part between
    // intersections i and j; a point on an edge is inside.
    bool IsPointInside(const D3DXVECTOR2* pPoint, int i, int j) const;
    bool IsNearPoint(const D3DXVECTOR2* pPoint, float fMargin) const;
    // Uses the light's x and y: true when they project onto the street's
    // axis no farther than fRange beyond either end and lie nearer to the
    // axis than fRange plus half the width.
    bool IsLitBy(const D3DXVECTOR3* pLightPosition, float fRange) const;
    static CStreet* FindAtPoint(const D3DXVECTOR2* pPoint);
    // Where a figure stands at (x, y): the terrain, raised to the surface
    // of a street there.
    static float GetStandingHeight(float x, float y);
    // The nearest intersection, by distance along, of the street under the
    // point; the first of equal ones wins; -1 when the street has none.
    // Null, with the index untouched, when no street is there.
    static CStreet* FindNearestIntersection(const D3DXVECTOR2* pPoint, int* pIndex);
    // The streets reachable through crossings, itself included, in list
    // order.
    static int GetConnectedStreets(CStreet* pStreet, std::vector<CStreet*>* pOut);

    // Pieces and their photo-ops.
    int GetSubMeshCount() const { return int(m_SubMeshes.size()); }
    const SUBMESH* GetSubMeshes() const { return m_SubMeshes.data(); }
    // The first piece holding the distance, -1 when none.
    int FindSubMesh(float fAlong) const;
    CPhotoOp* CreatePhotoOp(int nSubMesh, int nFlags, const D3DXVECTOR2* pAngles, float fDistanceThreshold,
                            float fMagnificationFactor);
    static void CreateLoadedPhotoOps();
    // The pieces colour themselves by their photo-ops' red flags as they
    // draw: nothing to keep.
    void UpdateThreatStatus() override {}
    void OnPhotoOpDeleted(CPhotoOp* pPhotoOp) override;
    int GetLoadedPhotoOpCount() const { return int(m_LoadedPhotoOps.size()); }
    // Bit 0 the left button, bit 1 the right one.
    void OnClick(int nButtons);

    // The properties dialog and what it edits. A new width also becomes
    // the last width used; width and texture take effect at the next
    // Rebuild. A null or empty name leaves the street without one.
    void ShowPropertiesDialog();
    static QWidget* GetPropertiesDialog();
    void ChooseColor();
    void SetWidth(float fWidth);
    void SetTextureIndex(int nTexture);
    void SetStreetName(const char* pszName);

    // The last pick.
    float GetPickAlong() const { return m_fPickAlong; }
    float GetPickAcross() const { return m_fPickAcross; }
    int GetDragMode() const { return m_nDragMode; }

    // The strip.
    int GetVertexCount() const { return int(m_Vertices.size()); }
    const STREETVERTEX* GetVertices() const { return m_Vertices.data(); }
    IDirect3DVertexBuffer9* GetVertexBuffer() const { return m_pVB; }
    const D3DXVECTOR2* GetCorners() const { return m_vCorners; }
    void GetBoundingSphere(D3DXVECTOR3* pCenter, float* pRadius) const;

    // Maps.
    static void DrawAllOnMap(QPainter* pPainter, const int size[2], const int view[4]);
    void DrawOutlineOnMap(QPainter* pPainter, const int size[2], const int view[4]);

    // The scene element "Street".
    static void LoadFromFile(CXmlDocument* pDoc, XMLNODE element);

    // The scene-object operations.
    int GetEditFlags() override;
    float Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir) override;
    bool ContainsPoint(const D3DXVECTOR2* pPoint) override { return IsPointInside(pPoint, -1, -1); }
    void DeleteDeviceObjects() override;
    void MoveTo(float x, float y) override;
    void DrawOnMap(QPainter* pPainter, const int size[2], const float view[4]) override;
    OBJECTTYPE GetType() override { return OBJTYPE_STREET; }
    D3DXVECTOR3* GetPosition(D3DXVECTOR3* pOut) override;
    int GetName(char* buf, int size) override;
    bool HitTest(const POINT* pPixel, const D3DXVECTOR2* pWorldPoint) override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9* pDevice) override;
    bool GetOpaqueDrawDistance(float* pfDistance) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;
    void SaveToFile(CXmlDocument* pDoc, XMLNODE parent) override;
    void GetMapExtent(float* pMinX, float* pMaxX, float* pMinY, float* pMaxY) override;

private:
    void LinkIntoList();
    void UnlinkFromList();
    void ComputeIntersections();
    void ComputeCorners();
    void GetHeading(float* pCos, float* pSin) const;
    D3DXVECTOR2 PointAt(float fAlong) const;
    // Cuts the pieces, appending each piece's vertices as it is cut; the
    // old pieces stay when the new ones compare equal.
    void CutSubMeshes(std::vector<STREETVERTEX>* pVertices);
    void AddSubMesh(std::vector<SUBMESH>* pPieces, std::vector<STREETVERTEX>* pVertices, float fStart, float fEnd,
                    DWORD dwFlags);
    void BuildSubMeshVertices(SUBMESH* pPiece, std::vector<STREETVERTEX>* pVertices, float c, float s) const;
    void ComputeBoundingSphere();
    HRESULT CreateVertexBuffer(IDirect3DDevice9* pDevice);
    void DestroyPieces();
    void ClearPieceMarks();
    void MarkBuildingsAlong(const SUBMESH& piece, bool bSet) const;
    void RenderWithEffect(IDirect3DDevice9* pDevice, ID3DXEffect* pEffect, const char* pszTechnique, float fRange);
    void RenderTextured(IDirect3DDevice9* pDevice);
    void RenderSubMeshes(IDirect3DDevice9* pDevice);
    static HRESULT LoadSharedTexture(IDirect3DDevice9* pDevice);
    static void ReleaseSharedTexture();

    CStreet* m_pPrevStreet = nullptr;
    CStreet* m_pNextStreet = nullptr;
    int m_nSequence = 0;
    IDirect3DVertexBuffer9* m_pVB = nullptr;
    std::vector<STREETVERTEX> m_Vertices; // the in-memory copy of the strip
    D3DXVECTOR2 m_vStart;
    D3DXVECTOR2 m_vEnd;
    float m_fPickAlong = 0;
    float m_fPickAcross = 0;
    float m_fLength = 0;
    float m_fWidth = 0;
    char* m_pszName = nullptr;
    int m_nFlags = 0; // bit 0: visited by the connected-street search
    int m_nTexture = 0;
    int m_nDragMode = kDragWhole;
    D3DXVECTOR2 m_vGrabPoint;
    D3DXVECTOR3 m_vPickedPoint;
    D3DXVECTOR2 m_vStartAtGrab;
    D3DXVECTOR2 m_vEndAtGrab;
    D3DXVECTOR2 m_vCorners[4];
    POINT m_MapCorners[4] = {};
    D3DXVECTOR3 m_vBoundingCenter;
    float m_fBoundingRadius = 0;
    std::vector<INTERSECTION> m_Intersections;
    std::vector<SUBMESH> m_SubMeshes;
    std::vector<STREETPHOTOOP> m_LoadedPhotoOps;

    static CStreet* s_pFirst;
    static CStreet* s_pLast;
    static int s_nCount;
    static float s_fLastWidth;
    static D3DCOLOR s_NewStreetColor;
    static IDirect3DTexture9* s_pTexture;
};
