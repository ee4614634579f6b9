// The scene-object base class.
//
// Every object that lives in the scene derives from CGameObject. The base
// links each object into one global list at construction (creation order is
// the order of every pass: update, draw, collisions, saving), keeps its world
// and scale matrices, material, motion, collision flags, identifier and its
// place in a parent/child hierarchy, and drives all objects through a fixed
// set of virtual operations without knowing their classes.
//
// It also holds the class-wide values every component reads: the simulation
// time of the frame, the frame counter, the game mode, the window handles,
// the rendering options, the fog distances, the back-buffer description and
// the on-screen debug values. All of it is main-thread only: the lists have
// no lock and the passes are not re-entrant.
#pragma once

#include "app/xml/XmlDocument.h"
#include "platform/gfx/D3D9.h"
#include "platform/math/D3DXMath.h"
#include "platform/uuid/Uuid.h"
#include "platform/win/WinTypes.h"
#include "scene/objects/BoundingVolume.h"
#include "scene/objects/CollisionInfo.h"
#include "scene/objects/ObjectType.h"

#include <cfloat>
#include <functional>

struct D3DSURFACE_DESC;
class IDirect3DDevice9;
class IDirect3DVertexBuffer9;
class IDirect3DIndexBuffer9;
class IDirect3DVertexDeclaration9;
class ID3DXEffect;
class QPainter;

class CGameObject {
public:
    // Bits of the collision flags; the other bits belong to subclasses.
    static constexpr DWORD kOnMovingList = 0x1;
    static constexpr DWORD kReceivesCollisions = 0x2;

    explicit CGameObject(D3DCOLOR color);
    CGameObject(const CGameObject&) = delete;
    CGameObject& operator=(const CGameObject&) = delete;

    // The virtual operations, in the order of their slots. Subclasses add
    // theirs after the last one.
    virtual void Archive(int force) {}
    virtual bool GetBoundingVolume(BOUNDINGVOLUME* pVolume) { return false; }
    // The last call an object gets in its collision step; one that deletes
    // itself here returns non-zero.
    virtual int ApplyCollision(COLLISIONINFO* pOwn) { return 0; }
    // Marks the own record only; must not delete any object.
    virtual void OnCollision(CGameObject* pOther, COLLISIONINFO* pOwn) {}
    virtual void Detach();
    virtual ~CGameObject();
    virtual void RotateAndRaise(float fAngle, float fDz) {}
    virtual int GetEditFlags() { return 0; }
    // The ray starts at the translation row of pRayFrame; a hit returns the
    // distance along the ray, a miss FLT_MAX.
    virtual float Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir);
    virtual bool ContainsPoint(const D3DXVECTOR2* pPoint) { return false; }
    virtual void DeleteDeviceObjects() = 0;
    virtual void MoveTo(float x, float y) {}
    virtual bool IsChildVisible(CGameObject* pChild) { return true; }
    // view holds the map's world rectangle; size the map's pixel size.
    virtual void DrawOnMap(QPainter* pPainter, const int size[2], const float view[4]) {}
    virtual void FrameMove() {}
    virtual int PlayArchiveMessage(int nId, const void* pData) { return 0; }
    virtual OBJECTTYPE GetType() { return OBJTYPE_NONE; }
    virtual D3DXVECTOR3* GetPosition(D3DXVECTOR3* pOut);
    virtual bool GetCameraMatrix(D3DXMATRIX* pOut) { return false; }
    virtual float GetChaseCameraMatrix(D3DXMATRIX* pOut);
    // 0 when the name fitted into buf, else the buffer size it needs.
    virtual int GetName(char* buf, int size);
    virtual bool HitTest(const POINT* pPixel, const D3DXVECTOR2* pWorldPoint) { return false; }
    virtual HRESULT InitDeviceObjects(IDirect3DDevice9* pDevice) { return S_OK; }
    virtual bool StartChaseCamera() { return false; }
    virtual void InvalidateDeviceObjects() = 0;
    // The child has already been detached; by default it lives on alone.
    virtual void OnParentDeleted(CGameObject* pParent) {}
    // Opaque drawing; transparent parts queue themselves with QueueTransparent.
    virtual void Render(IDirect3DDevice9* pDevice) = 0;
    virtual void RenderTransparent(IDirect3DDevice9* pDevice) {}
    // The opaque pass draws nearest first, so that the depth test rejects
    // what lies behind instead of shading it again. An object whose opaque
    // drawing does not depend on what was drawn before it gives its distance
    // from the current camera and returns true. The others (anything that
    // blends in this pass) keep their list order and draw after the sorted
    // ones.
    virtual bool GetOpaqueDrawDistance(float* pfDistance) { return false; }
    virtual HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) = 0;
    // Appends the object's element to a scene file.
    virtual void SaveToFile(CXmlDocument* pDoc, XMLNODE parent) {}
    virtual void SetColor(D3DCOLOR color);
    virtual void SetTimeOffset(float fSeconds) {}
    // Widens the four values by the object's map footprint.
    virtual void GetMapExtent(float* pMinX, float* pMaxX, float* pMinY, float* pMaxY) {}
    // source 1: the object's own shadow geometry, 2: its shared mesh's.
    virtual IDirect3DVertexBuffer9* GetShadowVertexBuffer(int nSource) { return nullptr; }
    virtual IDirect3DIndexBuffer9* GetShadowIndexBuffer(int nSource) { return nullptr; }

    // Lists and hierarchy.
    static int GetObjectCount() { return s_nObjectCount; }
    static CGameObject* GetFirst() { return s_pHead; }
    CGameObject* GetNext() const { return m_pNext; }
    static CGameObject* GetFirstMoving() { return s_pMovingHead; }
    CGameObject* GetNextMoving() const { return m_pNextMoving; }
    void AddToMovingList();
    void RemoveFromMovingList();
    DWORD GetCollisionFlags() const { return m_dwCollisionFlags; }
    void SetCollisionFlags(DWORD dwFlags) { m_dwCollisionFlags = dwFlags; }
    // pParent must not be null. Refuses, with a log line, an object that has
    // a parent already and an attachment that would close a loop.
    void Attach(CGameObject* pParent);
    CGameObject* GetParent() const { return m_pParent; }
    // type -1 takes any child.
    CGameObject* GetFirstChild(int nType);
    CGameObject* GetLastChild(int nType);
    CGameObject* GetNextSibling() const { return m_pNextSibling; }
    CGameObject* GetPreviousSibling() const { return m_pPrevSibling; }
    // 1 when pObject is in the global list; safe with a deleted object.
    static int IsAlive(const CGameObject* pObject);
    static void DeleteIfAlive(CGameObject* pObject);

    // Identifier: all zero until first asked for with bCreate.
    const UUID* GetUUID(bool bCreate);
    static CGameObject* FindByUUID(const UUID* pUuid);

    // Selection: every change, also to the same object, tells the main window.
    static CGameObject* GetSelected() { return s_pSelected; }
    static void SetSelected(CGameObject* pObject);

    // Fields that callers read and write through.
    D3DXMATRIX* GetWorldMatrix() { return &m_matWorld; }
    D3DXMATRIX* GetScaleMatrix() { return &m_matScale; }
    D3DMATERIAL9* GetMaterial() { return &m_Material; }
    D3DXVECTOR3* GetVelocity() { return &m_vVelocity; }
    D3DXVECTOR3* GetAngularVelocity() { return &m_vAngularVelocity; }
    void GetReferencePoint(D3DXVECTOR3* pOut) const { *pOut = m_vReferencePoint; }
    // 0 when there is no camera.
    float GetDistanceToCamera();
    // From the current camera to a point; 0 when there is no camera.
    static float GetDistanceToCamera(const D3DXVECTOR3& point);
    bool IsSphereInView(const D3DXVECTOR3* pCenter, float fRadius);

    // The all-object passes; each walks the global list from head to tail.
    static void FrameMoveAll(float fTime, float fElapsedTime, float fTimeRate);
    static void RenderAll(IDirect3DDevice9* pDevice);
    // Called from Render; ignored outside the render pass and when the
    // queue is full (objects made during the pass).
    void QueueTransparent(float fDistance);
    static void CollideAll();
    CGameObject* FindCollision();
    static void DeleteAll();
    static void SaveAll(CXmlDocument* pDoc, XMLNODE parent);
    static void ArchiveAll(int force);

    // The device-object lifecycle of every object, with the shared effects
    // and vertex declaration.
    static void InitAllDeviceObjects(IDirect3DDevice9* pDevice);
    static void RestoreAllDeviceObjects(IDirect3DDevice9* pDevice);
    static void InvalidateAllDeviceObjects();
    static void DeleteAllDeviceObjects();
    static IDirect3DDevice9* GetDevice() { return s_pDevice; }
    static ID3DXEffect* GetLightsEffect() { return s_pLightsEffect; }
    static ID3DXEffect* GetNightVisionEffect() { return s_pNightVisionEffect; }
    static ID3DXEffect* GetParticleEffect() { return s_pParticleEffect; }
    static ID3DXEffect* GetMeshEffect() { return s_pMeshEffect; }
    static IDirect3DVertexDeclaration9* GetVertexDeclaration() { return s_pVertexDeclaration; }

    // Picking and the 2-D map queries. An object the ray meets only farther
    // than fReach along it is not hit.
    static CGameObject* PickObject(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir, bool bAny,
                                   float fReach = FLT_MAX);
    // The nearest pick, along the line from one point to another, of the
    // objects the filter takes; FLT_MAX when none meets the line before its
    // end (or the points are one).
    static float NearestPickOnLine(const D3DXVECTOR3& from, const D3DXVECTOR3& to,
                                   const std::function<bool(CGameObject*)>& takes);
    // Whether an object the camera draws stands between the eye and the
    // point: one whose pick along the ray to the point comes before it.
    // Objects of the two types given (OBJTYPE_NONE for none) let the view through.
    static bool IsPointHidden(const D3DXVECTOR3& eye, const D3DXVECTOR3& point, OBJECTTYPE passes,
                              OBJECTTYPE alsoPasses = OBJTYPE_NONE);
    static CGameObject* SelectAtMapPoint(const POINT* pPixel, const D3DXVECTOR2* pWorldPoint);
    static int GetNameAtMapPoint(int x, int y, char* buf, int size);
    static CGameObject* FindContaining(const D3DXVECTOR2* pPoint);
    static bool GetSceneExtent(float* pMinX, float* pMaxX, float* pMinY, float* pMaxY);
    static void DrawAllOnMap(QPainter* pPainter, const int size[2], const float view[4]);

    // Class-wide settings.
    static constexpr int kDebugValueCount = 5;

    static float GetTime() { return s_fTime; }
    static float GetElapsedTime() { return s_fElapsedTime; }
    static float GetTimeRate() { return s_fTimeRate; }

    static int GetFrameCount() { return s_nFrameCount; }
    static int IncrementFrameCount() { return ++s_nFrameCount; }

    static int GetGameMode() { return s_nGameMode; }
    static void SetGameMode(int nMode) { s_nGameMode = nMode; }
    static int GetSafeMode() { return s_nSafeMode; }
    static void SetSafeMode(int nSafeMode) { s_nSafeMode = nSafeMode; }

    static HWND GetMainWindow() { return s_hMainWindow; }
    static void SetMainWindow(HWND hWnd) { s_hMainWindow = hWnd; }
    static HWND GetTerrainEditorWindow() { return s_hTerrainEditorWindow; }
    static void SetTerrainEditorWindow(HWND hWnd) { s_hTerrainEditorWindow = hWnd; }

    static int GetSpecularEnabled() { return s_bSpecular; }
    static void SetSpecularEnabled(int bEnabled) { s_bSpecular = bEnabled; }
    // Fog is on only when the setting is on and the camera being rendered is
    // not in low-resolution mode.
    static int IsDistanceFogOn();
    // The setting alone, whatever the current camera's view.
    static int GetDistanceFogSetting() { return s_bDistanceFog; }
    static int SetDistanceFog(int bOn); // returns the value it replaces
    static int GetTerrainGradient() { return s_bTerrainGradient; }
    static void SetTerrainGradient(int bOn) { s_bTerrainGradient = bOn; }
    static int GetTerrainMottling() { return s_bTerrainMottling; }
    static void SetTerrainMottling(int bOn) { s_bTerrainMottling = bOn; }
    static int GetLevelOfDetail() { return s_bLevelOfDetail; }
    static int SetLevelOfDetail(int bOn); // returns the value it replaces
    static int GetMipFilter() { return s_nMipFilter; }
    static void SetMipFilter(int nFilter) { s_nMipFilter = nFilter; }
    static int GetUseVertexShaders() { return s_bUseVertexShaders; }
    static void SetUseVertexShaders(int bUse) { s_bUseVertexShaders = bUse; }
    // The "Show Shadows" and "Show Wireframe" render flags.
    static int GetShowShadows() { return s_bShowShadows; }
    static void SetShowShadows(int bOn) { s_bShowShadows = bOn; }
    static int GetShowWireframe() { return s_bShowWireframe; }
    static void SetShowWireframe(int bOn) { s_bShowWireframe = bOn; }

    static float GetFogStart() { return s_fFogStart; }
    static float GetFogEnd() { return s_fFogEnd; }
    // Start and end push each other so that the start never passes the end.
    static void SetFogStart(float fDistance);
    static void SetFogEnd(float fDistance);

    static const D3DSURFACE_DESC* GetBackBufferDesc() { return s_pBackBufferDesc; }
    static void SetBackBufferDesc(const D3DSURFACE_DESC* pDesc) { s_pBackBufferDesc = pDesc; }

    static int GetDebugDisplay() { return s_bDebugDisplay; }
    static void SetDebugDisplay(int bOn) { s_bDebugDisplay = bOn; }
    // Five values; FLT_MAX marks an unused slot.
    static float* GetDebugValues() { return s_afDebugValues; }

protected:
    // The frame update stores the master timer's reading here once a frame.
    static void SetSimulationTime(float fTime, float fElapsedTime, float fTimeRate);
    // The longest time one step of a mover that runs in slices may cover.
    static constexpr float kLongestStep = 1.0f / 30.0f;
    // A mover whose step decides something from where the step ends (a
    // strike, a waypoint entered, a body resting on its springs) runs a long
    // frame as several steps of at most kLongestStep, so a slow machine
    // decides what a fast one does. While fnStep runs, GetTime and
    // GetElapsedTime give its own step's end and length; the frame's are back
    // afterwards. fnStep returns false to leave the rest of the frame
    // unstepped (the mover stopped, or deleted itself).
    static void StepInSlices(const std::function<bool()>& fnStep);
    // The same from fSince on, for a mover that began after the frame did
    // (made by another mover's step inside the frame, or inside the last one
    // and first stepped now): it covers the time from its start, no more and
    // no less; nothing when it began at the frame's end. A fSince after the
    // frame's end (a clock set back) covers the frame.
    static void StepInSlices(const std::function<bool()>& fnStep, float fSince);

    // Classes whose Pick uses IntersectRayBox pass this as the hit point.
    D3DXVECTOR3* GetReferencePointField() { return &m_vReferencePoint; }

    // For an object that must be found by the same identifier in every run.
    void SetUUID(const UUID& id) { m_Uuid = id; }

private:
    static void StepSpanInSlices(const std::function<bool()>& fnStep, float dt);
    struct TransparentEntry {
        CGameObject* pObject;
        float fDistance;
    };

    void LinkAtTail();
    void Unlink();
    void DetachChildren();
    static void CreateSharedEffects(IDirect3DDevice9* pDevice);
    static void CreateVertexDeclaration(IDirect3DDevice9* pDevice);
    static void ReleaseSharedDeviceObjects();
    static void RenderOpaquePass(IDirect3DDevice9* pDevice);
    static void RenderTransparentQueue(IDirect3DDevice9* pDevice);
    static void HandleCollision(CGameObject* pObject, CGameObject* pOther, CGameObject*& pNext);

    CGameObject* m_pPrev = nullptr;
    CGameObject* m_pNext = nullptr;
    D3DXMATRIX m_matWorld;
    D3DXMATRIX m_matScale;
    D3DMATERIAL9 m_Material;
    D3DXVECTOR3 m_vReferencePoint;
    D3DXVECTOR3 m_vVelocity;
    D3DXVECTOR3 m_vAngularVelocity;
    CGameObject* m_pPrevMoving = nullptr;
    CGameObject* m_pNextMoving = nullptr;
    DWORD m_dwCollisionFlags = 0;
    UUID m_Uuid{};
    CGameObject* m_pParent = nullptr;
    CGameObject* m_pFirstChild = nullptr;
    CGameObject* m_pLastChild = nullptr;
    CGameObject* m_pPrevSibling = nullptr;
    CGameObject* m_pNextSibling = nullptr;

    static int s_nObjectCount;
    static CGameObject* s_pHead;
    static CGameObject* s_pTail;
    static CGameObject* s_pMovingHead;
    static CGameObject* s_pMovingTail;
    static CGameObject* s_pSelected;
    // The update pass's next object; a destructor moves it on.
    static CGameObject* s_pFrameMoveNext;

    static IDirect3DDevice9* s_pDevice;
    static TransparentEntry* s_pTransparentQueue;
    static int s_nTransparentCount;
    static int s_nTransparentCapacity;
    static ID3DXEffect* s_pLightsEffect;
    static ID3DXEffect* s_pNightVisionEffect;
    static ID3DXEffect* s_pParticleEffect;
    static ID3DXEffect* s_pMeshEffect;
    static IDirect3DVertexDeclaration9* s_pVertexDeclaration;

    static float s_fTime;
    static float s_fElapsedTime;
    static float s_fTimeRate;
    static int s_nFrameCount;
    static int s_nGameMode;
    static int s_nSafeMode;
    static HWND s_hMainWindow;
    static HWND s_hTerrainEditorWindow;
    static int s_bSpecular;
    static int s_bDistanceFog;
    static int s_bTerrainGradient;
    static int s_bTerrainMottling;
    static int s_bLevelOfDetail;
    static int s_nMipFilter;
    static int s_bUseVertexShaders;
    static int s_bShowShadows;
    static int s_bShowWireframe;
    static float s_fFogStart;
    static float s_fFogEnd;
    static const D3DSURFACE_DESC* s_pBackBufferDesc;
    static int s_bDebugDisplay;
    static float s_afDebugValues[kDebugValueCount];
};

// A ray against a box given in its own frame (the six bounds) and placed by
// boxMatrix. The ray starts at the translation row of pRayFrame. Faces are
// tried in the order +x, -x, +y, -y, +z, -z (numbers 0 to 5); the first that
// the ray enters from outside, crossing strictly inside its rectangle, is
// the hit: its world point goes to pHit, its number to pFace (when given),
// and the distance from the ray origin is returned. A miss, a ray from
// inside the box included, returns FLT_MAX and leaves pHit and pFace alone.
float IntersectRayBox(float xMin, float xMax, float yMin, float yMax, float zMin, float zMax,
                      const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir,
                      const D3DXMATRIX* pBoxMatrix, D3DXVECTOR3* pHit, int* pFace);
