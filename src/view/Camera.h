// Cameras. So far what the scene objects ask of them: the main camera and
// the camera whose view is being drawn, each camera's kind, mode, target and
// view mode, its world, view and projection matrices, whether an object is
// to be drawn from it (the viewer may sit inside its target) and whether a
// sphere lies in its view.
#pragma once

#include "platform/math/D3DXMath.h"

class CGameObject;

class CCamera {
public:
    static constexpr int kKindMain = 0;
    static constexpr int kKindWindow = 1;
    // The mode the application gives the main camera.
    static constexpr int kModeDefault = 868;
    // View mode 1 draws at low resolution, without fog.
    static constexpr int kViewModeLowResolution = 1;

    // A kind 0 camera becomes the main camera. pWorld null means identity.
    explicit CCamera(int nKind = kKindMain, int nMode = kModeDefault, CGameObject* pTarget = nullptr,
                     int nViewMode = 0, const D3DXMATRIX* pWorld = nullptr);
    ~CCamera();
    CCamera(const CCamera&) = delete;
    CCamera& operator=(const CCamera&) = delete;

    static CCamera* GetMainCamera() { return s_pMainCamera; }
    // The camera whose view is being drawn; outside drawing the main camera.
    static CCamera* GetCurrentCamera() { return s_pCurrentCamera; }
    void MakeCurrent() { s_pCurrentCamera = this; }

    int GetKind() const { return m_nKind; }
    int GetMode() const { return m_nMode; }
    CGameObject* GetTarget() const { return m_pTarget; }
    void SetTarget(CGameObject* pTarget) { m_pTarget = pTarget; }
    int GetViewMode() const { return m_nViewMode; }
    int SetViewMode(int nMode); // returns the previous mode

    const D3DXMATRIX* GetWorldMatrix() const { return &m_matWorld; }
    const D3DXMATRIX* GetViewMatrix() const { return &m_matView; }
    const D3DXMATRIX* GetProjectionMatrix() const { return &m_matProjection; }
    // Sets the world matrix and rebuilds the view from it.
    void SetMatrix(const D3DXMATRIX* pWorld);
    float GetFieldOfView() const { return m_fFieldOfView; }
    void SetFieldOfView(float fRadians);

    // False only when the consulted camera (the main one with bUseMainCamera,
    // else the current one) exists, pObject is its target and its mode puts
    // the viewer inside the target.
    static bool ShouldDrawObject(CGameObject* pObject, bool bUseMainCamera);
    // False without a current camera, when the object is not to be drawn
    // from it, or when the sphere lies wholly outside its view.
    static bool IsSphereInView(CGameObject* pObject, const D3DXVECTOR3* pCenter, float fRadius);

private:
    void UpdateProjectionMatrix();
    bool SphereInFrustum(const D3DXVECTOR3& center, float fRadius) const;

    int m_nKind;
    int m_nMode;
    CGameObject* m_pTarget;
    int m_nViewMode;
    D3DXMATRIX m_matWorld;
    D3DXMATRIX m_matView;
    D3DXMATRIX m_matProjection;
    float m_fFieldOfView;
    float m_fAspect;
    float m_fNear;
    float m_fFar;

    static CCamera* s_pMainCamera;
    static CCamera* s_pCurrentCamera;
};
