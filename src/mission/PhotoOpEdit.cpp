// Editing a free-standing photo-op: moving it, dragging its distance
// threshold, picking it in the low-resolution view and its planner icon.
#include "mission/PhotoOp.h"

#include "mission/PhotoOpDialog.h"
#include "scene/markers/Ellipsoid.h"
#include "view/Camera.h"

#include <QPainter>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr float kMinDistanceThreshold = 5.0f;
constexpr float kMaxDistanceThreshold = 500.0f;
// Threshold units per unit of vertical drag.
constexpr float kThresholdPerDrag = 3.0f;
constexpr float kPickRadius = 0.5f;
constexpr int kPhotoOpIconHalfSize = 16;

} // namespace

// The height comes from the ground, so only x and y are the caller's choice. The footprint keeps a
// position of its own and has to be moved along.
void CPhotoOp::MoveTo(float x, float y)
{
    if (IsOwned())
        return;
    D3DXMATRIX* m = GetWorldMatrix();
    m->_41 = x;
    m->_42 = y;
    m->_43 = GetGroundHeight(x, y);
    if (m_pFootprint) {
        const D3DXVECTOR3 position(x, y, m->_43);
        m_pFootprint->SetPosition(&position);
    }
}

void CPhotoOp::RotateAndRaise(float, float fDz)
{
    if (IsOwned() || (m_dwFlags & kUnlimitedDistance) || fDz == 0)
        return;
    // A drag of 2 turns 100 into 106, and a drag of 1 turns 499 into 500, not 502. The footprint
    // and the dialog are updated afterwards because both show the new value.
    m_fDistanceThreshold = std::clamp(kThresholdPerDrag * fDz + m_fDistanceThreshold, kMinDistanceThreshold,
                                      kMaxDistanceThreshold);
    UpdateFootprint();
    CPhotoOpDialog::UpdateDistanceControls(this);
}

void CPhotoOp::ShowPropertiesDialog() { CPhotoOpDialog::Show(this); }

// Only stores the angles; the vertex buffer keeps its old shape until RebuildFrustum runs.
void CPhotoOp::SetFrustumAngles(float fXAngle, float fYAngle)
{
    m_fXAngle = fXAngle;
    m_fYAngle = fYAngle;
}

void CPhotoOp::RebuildFrustum()
{
    // CreateFrustumVertices returns early while a buffer exists, so the old one has to go first.
    // Without a device the pointer stays null and Render skips the frustum.
    if (m_pFrustumVB) {
        m_pFrustumVB->Release();
        m_pFrustumVB = nullptr;
    }
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
}

void CPhotoOp::DeleteFootprint()
{
    delete m_pFootprint;
    m_pFootprint = nullptr;
}

// Returns the distance to the centre, or FLT_MAX for no hit. pRayDir must have unit length.
float CPhotoOp::Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir)
{
    const CCamera* camera = CCamera::GetCurrentCamera();
    if (IsOwned() || !camera || camera->GetViewMode() != CCamera::kViewModeLowResolution)
        return FLT_MAX;
    const D3DXVECTOR3 o(pRayFrame->_41, pRayFrame->_42, pRayFrame->_43);
    const D3DXVECTOR3 c(GetWorldMatrix()->_41, GetWorldMatrix()->_42, GetWorldMatrix()->_43);
    const D3DXVECTOR3 toCenter = c - o;
    const float d = D3DXVec3Length(&toCenter);
    // Compares the centre with the point equally far along the ray. From the origin along +x, a
    // centre at (10, 0.3, 0) is missed by about 0.3, a hit.
    const D3DXVECTOR3 miss = c - (o + *pRayDir * d);
    return D3DXVec3Length(&miss) <= kPickRadius ? d : FLT_MAX;
}

bool CPhotoOp::HitTest(const POINT* pPixel, const D3DXVECTOR2*)
{
    if (IsOwned())
        return false;
    // Uses the pixel position that DrawOnMap stored last. An offset of (12, 10) is about 15.6 away
    // and hits; (16, 0) does not.
    const float dx = float(pPixel->x - m_ptMapIcon.x), dy = float(pPixel->y - m_ptMapIcon.y);
    return std::sqrt(dx * dx + dy * dy) < float(kPhotoOpIconHalfSize);
}

void CPhotoOp::DrawOnMap(QPainter* pPainter, const int size[2], const float view[4])
{
    if (IsOwned())
        return;
    // The same scale both ways; map y grows with world y.
    const float s = float(size[0]) / (view[2] - view[0]);
    m_ptMapIcon.x = LONG((GetWorldMatrix()->_41 - view[0]) * s);
    m_ptMapIcon.y = LONG(s * (GetWorldMatrix()->_42 - view[1]));
    const QPoint centre(int(m_ptMapIcon.x), int(m_ptMapIcon.y));
    const bool bSelected = GetSelected() == this;
    pPainter->save();
    // The icon: an eye, its rim green while selected.
    pPainter->setPen(QPen(bSelected ? QColor(0, 255, 0) : QColor(20, 20, 20), 2));
    pPainter->setBrush(QColor(245, 245, 245));
    pPainter->drawEllipse(centre, kPhotoOpIconHalfSize - 4, kPhotoOpIconHalfSize / 2);
    pPainter->setBrush(QColor(30, 80, 190));
    pPainter->drawEllipse(centre, kPhotoOpIconHalfSize / 4, kPhotoOpIconHalfSize / 4);
    pPainter->restore();
}
