// Ellipsoid markers: the camera's pivot, aircraft uncertainty, photo-op and
// RF-source footprints.
//
// First version: the markers as the commands see them, a scene object of a
// kind (0 to 4) at a world matrix with an owner, the pivot marker found
// again (the first of kind 3) and the flag that shows it; the horizontal
// sector slice of a photo-op's footprint with its radius, bearing window and
// position. Their shape, drawing and shader dialog come with the markers'
// work.
#pragma once

#include "scene/GameObject.h"

class CEllipsoid : public CGameObject {
public:
    static constexpr int kKindFootprint = 1;
    static constexpr int kKindPivot = 3;

    CEllipsoid(int nKind, const D3DXMATRIX* pWorld, float fRadius, CGameObject* pOwner);
    // A horizontal footprint slice from fStartAngle counter-clockwise to
    // fEndAngle, radians from the world +x axis.
    CEllipsoid(float fRadius, float fStartAngle, float fEndAngle);
    ~CEllipsoid() override;

    // The camera's pivot marker, or null.
    static CEllipsoid* FindPivot();
    static bool GetShowPivot() { return s_bShowPivot; }
    static void SetShowPivot(bool bShow) { s_bShowPivot = bShow; }

    int GetKind() const { return m_nKind; }
    OBJECTTYPE GetType() override { return OBJTYPE_ELLIPSOID; }
    CGameObject* GetOwner() const { return m_pOwner; }
    float GetRadius() const { return m_fRadius; }
    void SetRadius(float fRadius) { m_fRadius = fRadius; }
    void SetPosition(const D3DXVECTOR3* pPosition);
    float GetStartAngle() const { return m_fStartAngle; }
    float GetEndAngle() const { return m_fEndAngle; }

    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }

private:
    void Link();

    int m_nKind;
    float m_fRadius;
    CGameObject* m_pOwner;
    float m_fStartAngle = 0;
    float m_fEndAngle = 0;
    CEllipsoid* m_pNextEllipsoid = nullptr;

    static CEllipsoid* s_pFirst;
    static bool s_bShowPivot;
};
