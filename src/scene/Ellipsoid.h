// Ellipsoid markers: shapes drawn around a point of the scene.
//
// First version: the horizontal sector slice that a photo-op shows as its
// footprint, with its radius, its bearing window and its position; drawing
// and the other ellipsoid kinds come with the scene objects' marker work.
#pragma once

#include "scene/GameObject.h"

class CEllipsoid : public CGameObject {
public:
    // A horizontal slice from fStartAngle counter-clockwise to fEndAngle,
    // radians from the world +x axis.
    CEllipsoid(float fRadius, float fStartAngle, float fEndAngle);

    void SetRadius(float fRadius) { m_fRadius = fRadius; }
    void SetPosition(const D3DXVECTOR3* pPosition);
    float GetRadius() const { return m_fRadius; }
    float GetStartAngle() const { return m_fStartAngle; }
    float GetEndAngle() const { return m_fEndAngle; }

    OBJECTTYPE GetType() override { return OBJTYPE_ELLIPSOID; }
    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }

private:
    float m_fRadius;
    float m_fStartAngle;
    float m_fEndAngle;
};
