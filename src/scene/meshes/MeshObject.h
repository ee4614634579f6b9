// Placed mesh objects: a scene object showing the shared CMesh of one
// mesh-properties record. It keeps its own class list, follows the terrain
// as the record's terrain-follow mode asks, collides, fades, can be picked
// and moved with the mouse, casts shadow volumes, shows on the scene schema
// and on the planner's map, and reads and writes the scene element
// "MeshObject". It is also the base of every mesh-based scene class.
// Main thread only.
#pragma once

#include "platform/win/Windows.h"
#include "scene/objects/GameObject.h"

class CMesh;
class CMeshProperties;
class CMeshPropertiesDialog;
class CShadowVolume;

class CMeshObject : public CGameObject {
public:
    // A fade over this many seconds destroys a struck hideout.
    static constexpr float kDestroyFadeSeconds = 1.0f;
    // The hideout that takes the place of a destroyed one.
    static constexpr const char* kHideoutXFile = "Hideout_01.X";
    // Proximity transparency fades objects nearer than this to the wheelchair.
    static constexpr float kProximityRange = 50.0f;
    // Map icons are 32 pixels square; a click nearer than this hits one.
    static constexpr int kIconHalfSize = 16;
    static constexpr int kIconNormal = 265;
    static constexpr int kIconSelected = 266;
    // A bit of the collision flags: a missile's hit destroys the object.
    static constexpr DWORD kDestroyedByMissiles = 0x4;

    CMeshObject(const D3DXVECTOR3* pPosition, CMeshProperties* pProperties);
    CMeshObject(const D3DXMATRIX* pWorld, CMeshProperties* pProperties);
    explicit CMeshObject(CMeshObject* pOther);
    ~CMeshObject() override;

    // The class list.
    static CMeshObject* GetFirst() { return s_pHead; }
    CMeshObject* GetNextMeshObject() const { return m_pNextMeshObject; }
    static int GetInstanceCount() { return s_nInstances; }
    static void DeleteAll();
    static CMeshObject* FindByXFileName(const char* pszName);
    static void ReleaseVehicleMissions();
    static void RealignAllWithMesh(CMesh* pMesh);
    static void UpdateCollisionFlags(CMeshProperties* pProperties);

    // Accessors.
    CMesh* GetMesh() const { return m_pMesh; }
    CMeshProperties* GetProperties() const { return m_pProperties; }
    // Empty when the mesh loaded.
    const char* GetLoadError() const;
    bool GetFramePosition(const char* pszFrame, D3DXVECTOR3* pPosition);
    D3DXVECTOR3 GetBoundingBoxSize() const;
    bool HasPropertiesDialog() const { return m_pPropertiesDialog != nullptr; }
    void SetPropertiesDialog(CMeshPropertiesDialog* pDialog) { m_pPropertiesDialog = pDialog; }
    float GetOpacity() const { return m_fOpacity; }
    void SetOpacity(float fOpacity) { m_fOpacity = fOpacity; }
    void SetDoNotSave(bool bDoNotSave) { m_bDoNotSave = bDoNotSave; }
    bool IsFading() const { return m_bFading; }
    float GetRadius() const { return m_fRadius; }
    const D3DXVECTOR3* GetWorldCenter() const { return &m_vWorldCenter; }
    POINT GetMapIconPosition() const { return m_ptMapIcon; }

    // Once a frame unless forced; moves and collisions force it.
    void UpdateBoundingSphere(bool bForce);
    // The matrix that sits the mesh's box on the ground under its corners.
    void ComputeTerrainAlignment();
    const D3DXMATRIX* GetRestMatrix() const { return &m_matRest; }

    // Shadow volumes and the device objects, for the properties dialog.
    void CreateShadowVolumes();
    void DeleteShadowVolumes();
    void RecreateDeviceObjects();
    CShadowVolume* GetShadowVolume(int n) const { return m_pShadowVolume[n]; }

    // The scene schema map and the planner's map.
    static void RenderAllSchema(IDirect3DDevice9* pDevice, const float worldRect[4], const RECT* pScreenRect);
    void RenderSchema(IDirect3DDevice9* pDevice, const float worldRect[4], const RECT* pScreenRect);
    static void DrawAllMapIcons(QPainter* pPainter, const int mapSize[2], const float worldRect[4]);

    // The scene element.
    static void LoadFromFile(CXmlDocument* pDoc, XMLNODE element);

    // The scene-object operations.
    bool GetBoundingVolume(BOUNDINGVOLUME* pVolume) override;
    int ApplyCollision(COLLISIONINFO* pOwn) override;
    void OnCollision(CGameObject* pOther, COLLISIONINFO* pOwn) override;
    void RotateAndRaise(float fAngle, float fDz) override;
    int GetEditFlags() override;
    float Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir) override;
    void DeleteDeviceObjects() override;
    void MoveTo(float x, float y) override;
    void FrameMove() override;
    OBJECTTYPE GetType() override { return OBJTYPE_MESHOBJECT; }
    D3DXVECTOR3* GetPosition(D3DXVECTOR3* pOut) override;
    int GetName(char* buf, int size) override;
    bool HitTest(const POINT* pPixel, const D3DXVECTOR2* pWorldPoint) override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9* pDevice) override;
    bool GetOpaqueDrawDistance(float* pfDistance) override;
    void RenderTransparent(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;
    void SaveToFile(CXmlDocument* pDoc, XMLNODE parent) override;
    IDirect3DVertexBuffer9* GetShadowVertexBuffer(int nSource) override;
    IDirect3DIndexBuffer9* GetShadowIndexBuffer(int nSource) override;

    // Operations of its own, which subclasses may replace.
    virtual void DrawMapIcon(QPainter* pPainter, const int mapSize[2], const float worldRect[4]);
    virtual void AlignToTerrain();
    virtual void PlaceOnTerrain();

protected:
    // For a subclass that lays its ground frame by a rule of its own.
    void SetRestMatrix(const D3DXMATRIX& rest) { m_matRest = rest; }
    // A fade of the opacity on the simulation clock.
    void StartFade(float fFrom, float fTo, float fSeconds);
    // The render flags both passes hand to the mesh.
    DWORD GetRenderFlags();
    // Where a subclass drew its own map icon, for the hit test.
    void SetMapIconPosition(POINT pt) { m_ptMapIcon = pt; }
    // An open properties dialog draws the object's axes again after it
    // moved or turned.
    void RefreshPropertiesDialog();

private:
    void CommonConstructionLogic(const D3DXMATRIX* pWorld, CMeshProperties* pProperties);
    static bool LoadIcons();
    void LinkIntoList();
    void UnlinkFromList();
    int GetTerrainFollowMode() const;
    DWORD GetRecordFlags() const;
    void UpdateProximityOpacity();
    HRESULT CreateSchemaBuffer(IDirect3DDevice9* pDevice);
    void TakeShadowBuffers();
    void ReplaceByHideout();

    CMeshObject* m_pPrevMeshObject = nullptr;
    CMeshObject* m_pNextMeshObject = nullptr;
    bool m_bInList = false;
    IDirect3DVertexBuffer9* m_pSchemaVB = nullptr;
    CMesh* m_pMesh = nullptr;
    CMeshProperties* m_pProperties = nullptr;
    POINT m_ptMapIcon{0, 0};
    CMeshPropertiesDialog* m_pPropertiesDialog = nullptr;
    D3DXMATRIX m_matRest;
    IDirect3DVertexBuffer9* m_pShadowVB = nullptr;
    IDirect3DIndexBuffer9* m_pShadowIB = nullptr;
    CShadowVolume* m_pShadowVolume[2] = {nullptr, nullptr};
    int m_nSphereFrame = -1;
    D3DXVECTOR3 m_vLocalCenter{0, 0, 0};
    D3DXVECTOR3 m_vWorldCenter{0, 0, 0};
    float m_fRadius = 0;
    bool m_bDoNotSave = false;
    bool m_bFading = false;
    float m_fFadeStartTime = 0;
    // Not 1: an object that never faded sorts as one not fading out.
    float m_fFadeFrom = 0.0f;
    float m_fFadeEndTime = 0;
    float m_fFadeTo = 1.0f;
    float m_fOpacity = 1.0f;

    static CMeshObject* s_pHead;
    static CMeshObject* s_pTail;
    static int s_nInstances;
    static HICON s_hIcon;
    static HICON s_hSelectedIcon;
};
