// The wheelchair avatar of the wheelchair game.
//
// First version: the single wheelchair as the objects around it see it, a
// scene object at a place on the terrain that a ray from the camera can
// meet; its physics, driving, apples and HUD come with the wheelchair game,
// and so does its scene element, which is skipped until then.
#pragma once

#include "scene/GameObject.h"

class CWheelchair : public CGameObject {
public:
    // The single wheelchair, replacing any previous one, on the ground at
    // the position's x and y.
    static CWheelchair* Create(const D3DXVECTOR3* pPosition, float fAngle);
    static CWheelchair* GetWheelchair() { return s_pWheelchair; }
    static void LoadFromFile(CXmlDocument* pDoc, XMLNODE element);
    ~CWheelchair() override;

    // The distance along the ray to the point nearest the wheelchair's
    // position: the rays cast at it are aimed at that position.
    float Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir) override;
    OBJECTTYPE GetType() override { return OBJTYPE_WHEELCHAIR; }
    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }

private:
    CWheelchair();

    static CWheelchair* s_pWheelchair;
};
