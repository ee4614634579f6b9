// Photo opportunities: places in the scene that the reconnaissance aircraft
// photograph, and the operator's red flags on what they show.
//
// A free-standing photo-op stands half a unit above the ground at a map
// point, is saved as the scene element "PhotoOp", can be moved and its
// distance threshold dragged, and may only be photographed from a window of
// bearings. An owned photo-op lies on a face of a building or a piece of a
// street: its owner creates, places, saves and deletes it, and it is
// fulfilled from inside a frustum opening out from the face.
//
// Every frame each aircraft asks which photo-ops are fulfilled from where it
// flies; a photo carries the identifier of the one it was taken of. Main
// thread only.
#pragma once

#include "app/xml/FileNumber.h"
#include "scene/objects/GameObject.h"

class CEllipsoid;
class CPhotoOpOwner;

class CPhotoOp : public CGameObject {
public:
    // Flags.
    static constexpr DWORD kBearingWindow = 0x1;
    static constexpr DWORD kUnlimitedDistance = 0x2;
    // Bits of 0xF0 in the flags mark a photo-op lying on a face of its owner.
    static constexpr DWORD kOwnedMask = 0xF0;
    // The owned kinds: a building face and a street piece.
    static constexpr DWORD kBuildingFace = 16;
    static constexpr DWORD kStreetPiece = 32;

    // What the planner's photo-op tool places.
    static constexpr float kDefaultMagnification = 1.0f;
    static constexpr float kDefaultDistanceThreshold = 50.0f;
    // What the properties dialog's sliders reach, for the readers of scene
    // files; a missing value reads as 0, which they keep. A frustum narrowed
    // by as much as the dialog widens it is kept too: its tangent stays
    // finite either way.
    static constexpr FileNumberRange kReadMagnification{0.0f, 9.9f};
    static constexpr FileNumberRange kReadThreshold{0.0f, 500.0f};
    static constexpr FileNumberRange kReadFrustumAngle{-1.4137167f, 1.4137167f};

    // Free-standing at (x, y), half a unit above what lies under it.
    CPhotoOp(float x, float y, DWORD dwFlags, float fStartAngle, float fEndAngle, float fMagnification,
             float fDistanceThreshold);
    // Free-standing at a given point, with the tool's threshold.
    CPhotoOp(const D3DXVECTOR3* pPosition, float fMagnification);
    // Lying on face or piece nIndex of pOwner, placed by pWorld; pSize holds
    // the face's width and height and the distance threshold, pAngles the
    // x and y angles.
    CPhotoOp(CGameObject* pOwner, int nIndex, DWORD dwFlags, const D3DXMATRIX* pWorld, const D3DXVECTOR3* pSize,
             const D3DXVECTOR2* pAngles, float fMagnification);
    // An owner that is a CPhotoOpOwner hears of the deletion.
    ~CPhotoOp() override;

    int GetId() const { return m_nId; }
    float GetMagnificationFactor() const { return m_fMagnification; }
    CGameObject* GetOwner() const { return m_pOwner; }
    int GetOwnerIndex() const { return m_nOwnerIndex; }
    DWORD GetFlags() const { return m_dwFlags; }
    bool IsOwned() const { return (m_dwFlags & kOwnedMask) != 0; }
    float GetStartAngle() const { return m_fStartAngle; }
    float GetEndAngle() const { return m_fEndAngle; }
    // The largest float with unlimited distance.
    float GetDistanceThreshold() const;
    void GetSettings(DWORD* pFlags, float* pXAngle, float* pYAngle, float* pDistanceThreshold,
                     float* pMagnification) const;
    int GetRedFlagCount() const { return m_nRedFlags; }
    // +1 or -1, never below 0; an owner that is a CPhotoOpOwner hears of it.
    void ChangeRedFlagCount(bool bUp);
    bool IsRedFlagged() const { return m_nRedFlags > 0; }
    static bool IsAnyRedFlaggedOn(const CGameObject* pOwner);
    // Moves the photo-op onto its rebuilt face.
    void UpdatePlacement(const D3DXMATRIX* pWorld, const D3DXVECTOR2* pSize);
    const D3DXVECTOR2& GetFaceSize() const { return m_vFaceSize; }
    // The "Photo-op properties" dialog, one at a time: opened on this
    // photo-op unless it already shows it.
    void ShowPropertiesDialog();

    // What the properties dialog edits; each changes the value alone, the
    // dialog redraws the sector or rebuilds the frustum as needed.
    void SetFlags(DWORD dwFlags) { m_dwFlags = dwFlags; }
    void SetStartAngle(float fAngle) { m_fStartAngle = fAngle; }
    void SetEndAngle(float fAngle) { m_fEndAngle = fAngle; }
    void SetMagnificationFactor(float fFactor) { m_fMagnification = fFactor; }
    // The stored threshold, also while the distance is unlimited.
    float GetStoredDistanceThreshold() const { return m_fDistanceThreshold; }
    void SetDistanceThreshold(float fThreshold) { m_fDistanceThreshold = fThreshold; }
    float GetXAngle() const { return m_fXAngle; }
    float GetYAngle() const { return m_fYAngle; }
    void SetFrustumAngles(float fXAngle, float fYAngle);
    // Builds the frustum again from the current size, angles and threshold.
    void RebuildFrustum();
    void DeleteFootprint();

    // Whether a photo taken from pPosition would show this photo-op.
    bool IsSatisfiedFrom(const D3DXVECTOR3* pPosition) const;
    // The photo-ops fulfilled from pPosition, in list order, in a new array
    // of exactly that many that the caller frees with delete[]; null and 0
    // when none is.
    static int FindSatisfiedFrom(CPhotoOp*** pppOut, const D3DXVECTOR3* pPosition);
    static CPhotoOp* FindById(int nId);
    // The first free-standing photo-op within the schema's pick radius.
    static CPhotoOp* FindAtMapPoint(const D3DXVECTOR2* pPoint);
    static CPhotoOp* GetFirstPhotoOp() { return s_pFirst; }
    CPhotoOp* GetNextPhotoOp() const { return m_pNextPhotoOp; }
    static int GetCount() { return s_nCount; }
    // The symbols on the scene schema, drawn into its view of the world
    // rectangle view (left, top, right, bottom) over the pixels of pScreen;
    // they set the pick radius of FindAtMapPoint.
    static void RenderAllSchema(IDirect3DDevice9* pDevice, const float view[4], const RECT* pScreen);
    void RenderSchema(IDirect3DDevice9* pDevice, const float view[4], const RECT* pScreen);

    // The footprint sector of a free-standing photo-op, made or refitted.
    void UpdateFootprint();
    CEllipsoid* GetFootprint() const { return m_pFootprint; }

    // The scene element "PhotoOp".
    static void LoadFromXml(CXmlDocument* pDoc, XMLNODE element);
    // Deletes every free-standing photo-op; owned ones belong to their owners.
    static void DeleteAll();

    // Scene-object operations.
    void RotateAndRaise(float fAngle, float fDz) override;
    int GetEditFlags() override { return 3; }
    float Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir) override;
    void DeleteDeviceObjects() override;
    void MoveTo(float x, float y) override;
    OBJECTTYPE GetType() override { return OBJTYPE_PHOTOOP; }
    int GetName(char* buf, int size) override;
    bool HitTest(const POINT* pPixel, const D3DXVECTOR2* pWorldPoint) override;
    void DrawOnMap(QPainter* pPainter, const int size[2], const float view[4]) override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9* pDevice) override;
    void RenderTransparent(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;
    void SaveToFile(CXmlDocument* pDoc, XMLNODE parent) override;

private:
    void CommonConstructorLogic();
    CPhotoOpOwner* OwnerToTell() const;
    void Unlink();
    float GetGroundHeight(float x, float y) const;
    bool IsSatisfiedFreeStanding(const D3DXVECTOR3& p) const;
    bool IsSatisfiedOnFace(const D3DXVECTOR3& p) const;
    void TurnTowardCamera();
    HRESULT CreateTextures(IDirect3DDevice9* pDevice);
    HRESULT CreateFrustumIndices(IDirect3DDevice9* pDevice);
    HRESULT CreateFrustumVertices(IDirect3DDevice9* pDevice);
    HRESULT CreateEyeball(IDirect3DDevice9* pDevice);
    HRESULT CreateSchemaVertices(IDirect3DDevice9* pDevice);
    void ReleaseOwnDeviceObjects();
    static void ReleaseSharedDeviceObjects();

    CPhotoOp* m_pPrevPhotoOp = nullptr;
    CPhotoOp* m_pNextPhotoOp = nullptr;
    IDirect3DVertexBuffer9* m_pSchemaVB = nullptr;
    IDirect3DVertexBuffer9* m_pFrustumVB = nullptr;
    int m_nId = 0;
    float m_fStartAngle = 0;
    float m_fEndAngle = 0;
    CEllipsoid* m_pFootprint = nullptr;
    POINT m_ptMapIcon{-1000, -1000};
    float m_fMagnification;
    CGameObject* m_pOwner = nullptr;
    int m_nOwnerIndex = -1;
    DWORD m_dwFlags = 0;
    float m_fXAngle = 0;
    float m_fYAngle = 0;
    float m_fDistanceThreshold = 0;
    D3DXVECTOR2 m_vFaceSize{0, 0};
    int m_nRedFlags = 0;

    static CPhotoOp* s_pFirst;
    static CPhotoOp* s_pLast;
    static int s_nCount;
    static int s_nNextId;
    static float s_fSchemaPickRadius;
    static IDirect3DVertexBuffer9* s_pEyeballVB;
    static IDirect3DIndexBuffer9* s_pEyeballIB;
    static IDirect3DIndexBuffer9* s_pFrustumIB;
    static IDirect3DTexture9* s_pEyeballTexture;
    static IDirect3DTexture9* s_pSchemaTexture;
    static IDirect3DTexture9* s_pFrustumTexture;
};
