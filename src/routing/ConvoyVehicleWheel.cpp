/*
 * Sizes, places and rolls one truck wheel. Create takes the hub's height above the truck's ground
 * reference as the radius, and the constructor turns that into a mesh scale. Spin rebuilds the
 * world matrix from the truck's on each call, so the truck must be placed first; the spin angle
 * carries over between calls.
 */
#include "routing/ConvoyVehicleWheel.h"

#include "app/log/Log.h"
#include "platform/math/Pi.h"
#include "routing/ConvoyVehicle.h"
#include "scene/math/MathUtil.h"

#include <cstdio>

namespace {

const D3DXVECTOR3 kWheelOrigin(0, 0, 0);
// Where each hub index puts its wheel; the left-side wheels of the mesh
// are turned half a turn so that their outside faces out.
constexpr const char* kPlacedHubFrames[CConvoyVehicle::kWheelCount] = {"RightRearHub", "RightFrontHub",
                                                                      "LeftRearHub", "LeftFrontHub"};

bool IsTurnedHalf(int nIndex) { return nIndex == 0 || nIndex == 2; }

} // namespace

const char* CConvoyVehicleWheel::GetHubFrame(int nIndex)
{
    return nIndex >= 0 && nIndex < CConvoyVehicle::kWheelCount ? kPlacedHubFrames[nIndex] : "";
}

CConvoyVehicleWheel* CConvoyVehicleWheel::Create(CMeshProperties* pProperties, CConvoyVehicle* pOwner, int nIndex)
{
    D3DXVECTOR3 hub(0, 0, 0);
    pOwner->GetFramePosition(GetHubFrame(nIndex), &hub);
    const float fRadius = hub.z - pOwner->GetGroundReference().z;
    // The negated test also refuses a NaN radius; Spin divides by this value.
    if (!(fRadius > 0)) {
        char line[128];
        std::snprintf(line, sizeof line, "ERROR: Convoy vehicle wheel at \"%s\" is not above the ground reference",
                      GetHubFrame(nIndex));
        LogPrint(line);
        return nullptr;
    }
    return new CConvoyVehicleWheel(pProperties, pOwner, nIndex, hub, fRadius);
}

CConvoyVehicleWheel::CConvoyVehicleWheel(CMeshProperties* pProperties, CConvoyVehicle* pOwner, int nIndex,
                                         const D3DXVECTOR3& hub, float fRadius)
    : CMeshObject(&kWheelOrigin, pProperties), m_pOwner(pOwner), m_nIndex(nIndex), m_fRadius(fRadius),
      m_vHubPosition(hub)
{
    m_fSpinAngle = RandomRange(0, 1) * 2 * kPi;
    // A box 2 wide and a radius of 0.5 give a scale of 0.5; a box without width keeps the scale at
    // 1 and avoids dividing by zero.
    const float fHalfWidth = GetBoundingBoxSize().x / 2;
    if (fHalfWidth > 0)
        m_fScale = m_fRadius / fHalfWidth;
}

CConvoyVehicleWheel::~CConvoyVehicleWheel()
{
    if (m_pOwner)
        m_pOwner->ForgetWheel(this);
}

void CConvoyVehicleWheel::Render(IDirect3DDevice9* pDevice)
{
    // A truck that waits off its route is hidden; its wheels would stand on
    // the street by themselves.
    if (!m_pOwner || m_pOwner->IsShown())
        CMeshObject::Render(pDevice);
}

void CConvoyVehicleWheel::Spin(float fDistance)
{
    // Arc length over radius gives radians: 1.0 covered on a radius of 0.5 adds 2. A negative
    // distance rolls the wheel back.
    m_fSpinAngle += fDistance / m_fRadius;
    const D3DXMATRIX& owner = *m_pOwner->GetWorldMatrix();
    D3DXMATRIX* m = GetWorldMatrix();
    *m = owner;
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 3; ++c)
            m->m[row][c] *= m_fScale;
    // The hub goes through the truck's own matrix, so the wheel's scale does not shift it.
    D3DXVECTOR3 position;
    D3DXVec3TransformCoord(&position, &m_vHubPosition, &owner);
    m->_41 = position.x, m->_42 = position.y, m->_43 = position.z;
    // The wheel rolls about its axle, the mesh's y axis.
    if (IsTurnedHalf(m_nIndex)) {
        // The half turn reverses the axle, so the angle below takes the opposite sign to roll the
        // same way.
        MatrixRotateLocalAxes(m, kPi, 0, 0);
        MatrixRotateLocalAxes(m, 0, 0, m_fSpinAngle);
    } else {
        MatrixRotateLocalAxes(m, 0, 0, -m_fSpinAngle);
    }
    UpdateBoundingSphere(true);
}
