// A path follower: the invisible leader of one convoy. It owns the route
// its members drive along (street segments, or a mission's route when it is
// the mission's child), the convoy's speed with its start/stop ramp and
// speed factor, and its name, and it answers where a member stands and
// which way it faces at a distance along the route. The members attach
// themselves as children and hold references; the last release deletes
// the follower. It does not move by itself.
//
// One follower is the selected one: the spoken convoy commands act on it
// and its trucks draw highlighted. A street route is also drawn: as a
// tread-textured ribbon on the ground in the low-resolution view and as one
// strip per segment on the scene schema, the part behind the convoy's rear
// truck dark for the selected follower. A street of the route deleted under
// the convoy (the planner's Delete) leaves its segments on no street: the
// convoy drives on along them, draws them no more and turns no more there.
// Main thread only.
#pragma once

#include "routing/PathSegment.h"
#include "routing/Street.h"
#include "scene/objects/DeletionWatch.h"
#include "scene/objects/GameObject.h"

#include <string>
#include <vector>

class CMission;

class CPathFollower : public CGameObject {
public:
    // Start and Stop reach full speed or a stand in this time (real time).
    static constexpr DWORD kRampMilliseconds = 1000;
    static constexpr float kFasterFactor = 1.25f;
    static constexpr float kSlowerFactor = 0.8f;
    // Turn directions.
    static constexpr int kTurnLeft = 0;
    static constexpr int kTurnRight = 1;
    static constexpr int kTurnStraight = 2;
    // Trucks and walkers round right-angle corners on this radius.
    static constexpr float kCornerRadius = 3.0f;

    // A street route: a copy of the caller's segments. A null name is
    // "Convoy".
    CPathFollower(const PATHSEGMENT* pSegments, int nCount, float fSpeed, const char* pszName);
    // A mission route: the follower becomes the mission's child and user.
    CPathFollower(CMission* pMission, float fSpeed, const char* pszName);
    ~CPathFollower() override;

    // The class list; a new follower becomes the selected one.
    static void DeleteAll();
    static CPathFollower* GetFirst() { return s_pFirst; }
    CPathFollower* GetNextFollower() const { return m_pNextFollower; }
    static int GetCount() { return s_nCount; }
    static CPathFollower* GetSelected() { return s_pSelected; }
    // Null clears the selection; a follower not in the list is ignored.
    static void Select(CPathFollower* pFollower);

    // Members hold references; the release of the last one deletes the
    // follower.
    void AddRef() { ++m_nRefCount; }
    void Release();
    int GetRefCount() const { return m_nRefCount; }

    const char* GetNameText() const { return m_strName.c_str(); }
    CMission* GetMission() const { return m_pMission; }
    float GetLength() const;
    const std::vector<PATHSEGMENT>& GetSegments() const { return m_Segments; }
    int GetSegmentCount() const { return int(m_Segments.size()); }
    // Null outside 0 .. count - 1.
    const PATHSEGMENT* GetSegment(int i) const;
    float GetBaseSpeed() const { return m_fBaseSpeed; }
    float GetSpeedFactor() const { return m_fSpeedFactor; }
    bool IsRunning() const { return m_bRunning; }
    // Base speed times factor times the ramp of the last Start or Stop.
    float GetSpeed() const;
    float GetTimeOffset() const { return m_fTimeOffset; }

    // The world matrix at route distance d: heading along the route, height
    // 0 (the caller puts it on the ground); right-angle junctions are
    // rounded on radius r. 0, with pMatrix untouched, off the route.
    int GetMatrixAtDistance(float d, D3DXMATRIX* pMatrix, float r) const;

    // The convoy commands.
    void Start();
    void Stop();
    void ScaleSpeed(float fFactor) { m_fSpeedFactor *= fFactor; }
    // Left, right or straight on at the next junction where that differs
    // from the route; 1 when the route changed.
    int Turn(int nDirection);
    // Replaces the route from segment B on by N and the cheapest way from
    // N's end back to the old destination; 0 when B is not in the route.
    int Replan(const PATHSEGMENT& B, const PATHSEGMENT& N);

    // The scene-object operations.
    OBJECTTYPE GetType() override { return OBJTYPE_PATHFOLLOWER; }
    // Copies the name, cut to fit; 0 when it fitted, else the size needed.
    int GetName(char* buf, int size) override;
    void SetTimeOffset(float fSeconds) override { m_fTimeOffset = fSeconds; }
    // The mission is going: so is its convoy.
    void OnParentDeleted(CGameObject* pParent) override;
    void DeleteDeviceObjects() override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    // Queues the ribbon, drawn first among the see-through objects, in the
    // low-resolution view only.
    void Render(IDirect3DDevice9* pDevice) override;
    void RenderTransparent(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;

    // The ribbon: 16-bit indices address at most this many vertices; a
    // longer route has no ribbon.
    static constexpr int kMaxRibbonVertices = 65536;
    // Builds the ribbon's vertices and indices for the route as it is now;
    // false, with both empty, for a route that has no ribbon.
    bool BuildRibbon(std::vector<STREETVERTEX>* pVertices, std::vector<WORD>* pIndices) const;
    int GetRibbonVertexCount() const { return m_nVertexCount; }
    int GetRibbonIndexCount() const { return m_nIndexCount; }
    IDirect3DVertexBuffer9* GetRibbonVertexBuffer() const { return m_pRibbonVB; }
    IDirect3DIndexBuffer9* GetRibbonIndexBuffer() const { return m_pRibbonIB; }
    IDirect3DVertexBuffer9* GetSchemaVertexBuffer() const { return m_pSchemaVB; }
    static IDirect3DTexture9* GetSchemaTexture() { return s_pSchemaTexture; }
    // The route distance of the convoy's rear truck, 0 without trucks.
    float GetRearTruckDistance();
    // The ribbon's quads drawn in the travelled colour: those behind the
    // rear truck for the selected follower, none for the others.
    int GetTravelledQuads();

    // The scene schema: every follower's strips into the current target.
    // view holds the world rectangle shown (left, top, right, bottom),
    // pPixels the target's area.
    static void RenderAllSchemas(IDirect3DDevice9* pDevice, const float view[4], const RECT* pPixels);

private:
    void CommonConstruction(float fSpeed, const char* pszName);
    HRESULT CreateSchemaBuffer(IDirect3DDevice9* pDevice);
    HRESULT CreateRibbon(IDirect3DDevice9* pDevice);
    void ReleaseRibbon();
    void ReleaseOwnBuffers();
    void RenderSchemaRoute(IDirect3DDevice9* pDevice, const float view[4], const RECT* pPixels);
    void RenderSchema(IDirect3DDevice9* pDevice, const float view[4], const RECT* pPixels,
                      const PATHSEGMENT& segment, const D3DXVECTOR2& from, const D3DXVECTOR2& to, D3DCOLOR color);
    int TurnAtJunction(int i, int nDirection);
    void ForgetStreet(const CGameObject* pDeleted);
    float RampFraction() const;

    std::vector<PATHSEGMENT> m_Segments;
    CMission* m_pMission = nullptr;
    int m_nRefCount = 0;
    std::string m_strName;
    float m_fBaseSpeed = 0;
    float m_fSpeedFactor = 1.0f;
    DWORD m_dwRampStart = 0;
    bool m_bRunning = true;
    float m_fTimeOffset = 0;
    CPathFollower* m_pNextFollower = nullptr;
    IDirect3DVertexBuffer9* m_pSchemaVB = nullptr;
    IDirect3DVertexBuffer9* m_pRibbonVB = nullptr;
    IDirect3DIndexBuffer9* m_pRibbonIB = nullptr;
    int m_nVertexCount = 0;
    int m_nIndexCount = 0;
    CDeletionWatch m_streetsGone{[this](const CGameObject* pDeleted) { ForgetStreet(pDeleted); }};

    static CPathFollower* s_pFirst;
    static int s_nCount;
    static CPathFollower* s_pSelected;
    static IDirect3DTexture9* s_pSchemaTexture;
};
