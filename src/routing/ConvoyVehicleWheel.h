// A wheel of a convoy truck: the shared wheel mesh placed at one hub frame
// of its truck, scaled so that its width along x is the hub's height above
// the truck's ground reference twice over, and turned by the distance the
// truck covers. Its truck makes, moves and deletes it; it is in no class
// list of its own, not picked and not saved. Main thread only.
#pragma once

#include "scene/meshes/MeshObject.h"

class CConvoyVehicle;

class CConvoyVehicleWheel : public CMeshObject {
public:
    // The frame of the truck's mesh each hub index is placed at.
    static const char* GetHubFrame(int nIndex);

    // Null, with a log line, when the hub stands no higher than the ground
    // reference: such a wheel would have no radius to turn by.
    static CConvoyVehicleWheel* Create(CMeshProperties* pProperties, CConvoyVehicle* pOwner, int nIndex);
    ~CConvoyVehicleWheel() override;

    // Turns the wheel by the distance covered and puts it on its hub.
    void Spin(float fDistance);

    int GetIndex() const { return m_nIndex; }
    float GetRadius() const { return m_fRadius; }
    float GetScale() const { return m_fScale; }
    float GetSpinAngle() const { return m_fSpinAngle; }
    const D3DXVECTOR3& GetHubPosition() const { return m_vHubPosition; }

    // The scene-object operations.
    OBJECTTYPE GetType() override { return OBJTYPE_MESHOBJECT; }
    bool HitTest(const POINT*, const D3DXVECTOR2*) override { return false; }
    void Render(IDirect3DDevice9* pDevice) override;
    void SaveToFile(CXmlDocument*, XMLNODE) override {}
    void DrawMapIcon(QPainter*, const int[2], const float[4]) override {}

private:
    CConvoyVehicleWheel(CMeshProperties* pProperties, CConvoyVehicle* pOwner, int nIndex,
                        const D3DXVECTOR3& hub, float fRadius);

    CConvoyVehicle* m_pOwner;
    int m_nIndex;
    float m_fRadius = 1.0f;
    float m_fScale = 1.0f;
    float m_fSpinAngle = 0;
    D3DXVECTOR3 m_vHubPosition{0, 0, 0};
};
