// A placed scene object showing a skinned, animated figure: it holds one
// counted reference to the shared CAnimatedMesh of its record and its own
// clone of the mesh's animation controller, advances that clone with the
// simulation time whenever the main camera draws it, culls itself by its
// bounding sphere, and offers a bounding volume, a pick test, a map icon and
// terrain alignment.
//
// The base of every animated figure (the generic animated mesh, walking
// characters, route followers, the wheelchair). A subclass chooses and blends
// animations on GetAnimationController() itself: the base only disables
// every track of a new clone. A subclass overriding RestoreDeviceObjects or
// DeleteDeviceObjects calls the base first; one overriding Render draws with
// AdvanceAnimation() and DrawFigure(), or with the mesh's SetEffectParameters
// followed by Render. An object without a controller (no device data, or a
// failed load) draws nothing. Main thread only.
#pragma once

#include "platform/d3dx/D3DXAnimationController.h"
#include "platform/win/Windows.h"
#include "scene/animated/AnimatedMesh.h"
#include "scene/animated/AnimatedMeshProperties.h"
#include "scene/objects/GameObject.h"

class QWidget;

class CAnimatedMeshObject : public CGameObject {
public:
    static constexpr int kIconNormal = 0x1ef;
    static constexpr int kIconSelected = 0x1f0;
    static constexpr int kIconHalfSize = 16;

    // Places the figure's origin at pPosition.
    CAnimatedMeshObject(const D3DXVECTOR3* pPosition, CAnimatedMeshProperties* pProperties);
    ~CAnimatedMeshObject() override;

    static void DeleteAll();
    static int GetCount() { return s_nCount; }
    static CAnimatedMeshObject* GetFirst() { return s_pHead; }
    CAnimatedMeshObject* GetNextAnimated() const { return m_pNextAnimated; }
    // worldRect: left, top, right, bottom of the map in world units.
    static void DrawAllMapIcons(QPainter* pPainter, int nMapWidth, const int worldRect[4]);
    static bool GetShowBoundingBox() { return s_bShowBoundingBox; }
    static void SetShowBoundingBox(bool bShow) { s_bShowBoundingBox = bShow; }

    bool GetBoundingVolume(BOUNDINGVOLUME* pVolume) override;
    float Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir) override;
    void DeleteDeviceObjects() override;
    OBJECTTYPE GetType() override { return OBJTYPE_ANIMATEDMESH; }
    bool HitTest(const POINT* pPixel, const D3DXVECTOR2* pWorldPoint) override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9* pDevice) override;
    void RenderTransparent(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;

    // The object's own operations after those of CGameObject.
    virtual void DrawMapIcon(QPainter* pPainter, int nMapWidth, const int worldRect[4]);
    // The page the properties dialog shows for this object; none here.
    virtual QWidget* CreateInstancePage(QWidget* pParent) { return nullptr; }

    CAnimatedMesh* GetAnimatedMesh() const { return m_pMesh; }
    CAnimatedMeshProperties* GetProperties() const { return m_pMesh ? m_pMesh->GetProperties() : nullptr; }
    ID3DXAnimationController* GetAnimationController() const { return m_pAnimationController; }
    float GetBoundingSphere(D3DXVECTOR3* pCenter);
    void GetBoundingBox(D3DXVECTOR3* pMin, D3DXVECTOR3* pMax);
    CAnimationProperties* FindAnimation(const char* pszName) const;
    CAnimationProperties* GetFirstAnimation() const;
    // The first set whose name and pszName agree as far as the shorter goes;
    // -1 for none. pPeriod (may be null) gets its period in seconds.
    int FindAnimationSet(const char* pszName, double* pPeriod) const;
    ANIMATEDFRAME* FindFrame(const char* pszName) const;
    // Tilts the figure onto the ground under its box and sets its height.
    void AlignToTerrain();
    // Queues the bounding box for the transparent pass while it is shown.
    void QueueBoundingBox();
    POINT GetMapIconPosition() const { return m_ptMapIcon; }

protected:
    // Advances the controller by the frame's elapsed time when the main
    // camera draws (0 for any other camera) and returns that time; the
    // handler (may be null) hears the callback keys passed.
    double AdvanceAnimation(ID3DXAnimationCallbackHandler* pHandler = nullptr);
    // The figure in its present pose, unless it is culled or hidden.
    void DrawFigure(IDirect3DDevice9* pDevice);

    ID3DXAnimationController* m_pAnimationController = nullptr;

private:
    CAnimatedMeshObject* m_pPrevAnimated = nullptr;
    CAnimatedMeshObject* m_pNextAnimated = nullptr;
    POINT m_ptMapIcon{0, 0};
    CAnimatedMesh* m_pMesh = nullptr;

    static CAnimatedMeshObject* s_pHead;
    static CAnimatedMeshObject* s_pTail;
    static int s_nCount;
    static HICON s_hIcon;
    static HICON s_hSelectedIcon;
    static bool s_bShowBoundingBox;
};
