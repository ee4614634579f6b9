// A building's five faces: their frames, the photo-ops that come and go
// with the faces' bits, the threat status that follows their red flags,
// clicks on a face and street pieces marked along a side.
#include "buildings/Building.h"

#include "buildings/BuildingPropertiesDialog.h"
#include "mission/PhotoOp.h"
#include "platform/math/Pi.h"
#include "scene/math/MathUtil.h"
#include "view/Camera.h"

#include <algorithm>

namespace {

// Indexed by face number, like the texts, the frames and the photo-op slots, so the order must
// agree in all of them. Scene files store the same number as "Index"; a new order would move saved
// photo-ops to other faces.
constexpr int kFacePhotoOpBits[CBuilding::kFaceCount] = {BldgDesc::kPhotoOpPosX, BldgDesc::kPhotoOpNegX,
                                                         BldgDesc::kPhotoOpPosY, BldgDesc::kPhotoOpNegY,
                                                         BldgDesc::kPhotoOpRoof};
constexpr int kRoof = 4;
constexpr float kFaceDistanceThreshold = 50.0f;
constexpr float kFaceAngle = 0.3f;

} // namespace

const char* CBuilding::GetFaceText(int nFace)
{
    static const char* const kTexts[kFaceCount] = {"Right (+X)", "Left (-X)", "Front (+Y)", "Back (-Y)", "Roof"};
    return nFace >= 0 && nFace < kFaceCount ? kTexts[nFace] : "";
}

// Gives the world frame at the centre of a face and the face's size. The building's origin is the
// middle of its ground plan: at 20 by 10 and 30 high, the +X face is centred at (10, 0, 15) and
// measures 10 by 30. A number out of range is clamped, so 7 gives the roof.
void CBuilding::GetFaceFrame(int nFace, D3DXMATRIX* pMatrix, D3DXVECTOR2* pSize)
{
    const BldgDesc& d = m_Desc;
    struct Face {
        float x, y, z, roll, w, h;
        bool bPitch;
    };
    const Face faces[kFaceCount] = {
        {d.Xdim / 2, 0, d.Zdim / 2, -kPi / 2, d.Ydim, d.Zdim, true},
        {-d.Xdim / 2, 0, d.Zdim / 2, kPi / 2, d.Ydim, d.Zdim, true},
        {0, d.Ydim / 2, d.Zdim / 2, 0, d.Xdim, d.Zdim, true},
        {0, -d.Ydim / 2, d.Zdim / 2, kPi, d.Xdim, d.Zdim, true},
        {0, 0, d.Zdim, 0, d.Xdim, d.Ydim, false},
    };
    const Face& f = faces[std::clamp(nFace, 0, kFaceCount - 1)];
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, f.x, f.y, f.z);
    // A wall's frame is first tipped by a quarter turn from the flat one the roof keeps, then
    // rolled to its own side. Both turns are about local axes, so their order matters.
    if (f.bPitch)
        MatrixRotateLocalAxes(&m, 0, -kPi / 2, 0);
    if (f.roll != 0)
        MatrixRotateLocalAxes(&m, 0, 0, f.roll);
    *pMatrix = m * *GetWorldMatrix();
    *pSize = D3DXVECTOR2(f.w, f.h);
}

// Makes the photo-ops match the face bits in Flags. Where bit and slot already agree, the photo-op
// stays, with the settings made on it.
void CBuilding::UpdateFacePhotoOps()
{
    for (int f = 0; f < kFaceCount; ++f) {
        const bool bWanted = (m_Desc.Flags & kFacePhotoOpBits[f]) != 0;
        if (bWanted && !m_pFacePhotoOps[f]) {
            D3DXMATRIX m;
            D3DXVECTOR2 size;
            GetFaceFrame(f, &m, &size);
            const D3DXVECTOR3 sizeAndThreshold(size.x, size.y, kFaceDistanceThreshold);
            const D3DXVECTOR2 angles(kFaceAngle, kFaceAngle);
            m_pFacePhotoOps[f] = new CPhotoOp(this, f, CPhotoOp::kBuildingFace, &m, &sizeAndThreshold, &angles,
                                              f == kRoof ? 1.0f : 3.0f);
        } else if (!bWanted && m_pFacePhotoOps[f]) {
            // The slot is emptied before the delete, so it does not point at a half-destroyed
            // photo-op if the destructor calls back into the building.
            CPhotoOp* p = m_pFacePhotoOps[f];
            m_pFacePhotoOps[f] = nullptr;
            delete p;
        }
    }
    UpdateThreatStatus();
}

void CBuilding::UpdateThreatStatus()
{
    // Both bits are dropped first and the status is worked out afresh: a known threat if a
    // photo-op on this building is red-flagged, otherwise neither.
    m_Desc.Flags &= ~(BldgDesc::kKnownThreat | BldgDesc::kPotentialThreat);
    if (CPhotoOp::IsAnyRedFlaggedOn(this))
        m_Desc.Flags |= BldgDesc::kKnownThreat;
    // The dialog shows the status that now holds, not the one chosen there.
    CBuildingPropertiesDialog::ShowIntelligence(this);
}

void CBuilding::OnPhotoOpDeleted(CPhotoOp* pPhotoOp)
{
    for (CPhotoOp*& p : m_pFacePhotoOps)
        if (p == pPhotoOp)
            p = nullptr;
    UpdateThreatStatus();
}

// Face photo-ops hold a world matrix of their own, so they need this after the building has moved
// or turned. Writing it in place keeps their settings.
void CBuilding::UpdatePhotoOpMatrices()
{
    for (int f = 0; f < kFaceCount; ++f) {
        if (!m_pFacePhotoOps[f])
            continue;
        D3DXMATRIX m;
        D3DXVECTOR2 size;
        GetFaceFrame(f, &m, &size);
        *m_pFacePhotoOps[f]->GetWorldMatrix() = m;
    }
}

// In view mode 0, or without a camera, a click of any kind opens the building's dialog. Otherwise
// kind 1 adds or removes the picked face's photo-op, and kind 2 opens that photo-op's dialog, or
// the building's if there is none. m_nLastPickedFace must be set beforehand.
void CBuilding::OnFaceClicked(int nKind)
{
    const CCamera* pCamera = CCamera::GetCurrentCamera();
    const int nViewMode = pCamera ? pCamera->GetViewMode() : 0;
    if (nViewMode == 0) {
        ShowPropertiesDialog();
        return;
    }
    const bool bFace = m_nLastPickedFace >= 0 && m_nLastPickedFace < kFaceCount;
    if (nKind == 1) {
        if (!bFace)
            return;
        m_Desc.Flags ^= kFacePhotoOpBits[m_nLastPickedFace];
        // Also refreshes the dialog's face boxes when it shows this building.
        UpdateFacePhotoOps();
    } else if (nKind == 2) {
        if (CPhotoOp* pPhotoOp = bFace ? m_pFacePhotoOps[m_nLastPickedFace] : nullptr)
            pPhotoOp->ShowPropertiesDialog();
        else
            ShowPropertiesDialog();
    }
}

void CBuilding::MarkAllFacesAlongSegment(const D3DXVECTOR2* pA, const D3DXVECTOR2* pB, float fDistance, bool bSet)
{
    for (CBuilding* p = s_pHead; p; p = p->m_pNextBuilding)
        p->MarkFacesAlongSegment(pA, pB, fDistance, bSet);
}

void CBuilding::MarkFacesAlongSegment(const D3DXVECTOR2* pA, const D3DXVECTOR2* pB, float fDistance, bool bSet)
{
    const D3DXMATRIX& m = *GetWorldMatrix();
    // Brings a world point into the building's ground plan by projecting its offset on the
    // matrix's x and y axes. This holds for an upright, unscaled building. With one at (100, 50)
    // turned by 90 degrees, (100, 60) becomes (10, 0).
    auto local = [&](const D3DXVECTOR2& p) {
        const float dx = p.x - m._41, dy = p.y - m._42;
        return D3DXVECTOR2(dx * m._11 + dy * m._12, dx * m._21 + dy * m._22);
    };
    const D3DXVECTOR2 A = local(*pA), B = local(*pB);
    const float t = fDistance;
    struct Side {
        int nBit;
        bool bAlongY; // the face runs along y (the -X and +X faces)
        float D;      // the face's line
        int nOutward; // -1 or +1
    };
    const Side sides[4] = {
        {BldgDesc::kPhotoOpNegX, true, -m_Desc.Xdim / 2, -1},
        {BldgDesc::kPhotoOpPosX, true, m_Desc.Xdim / 2, 1},
        {BldgDesc::kPhotoOpNegY, false, -m_Desc.Ydim / 2, -1},
        {BldgDesc::kPhotoOpPosY, false, m_Desc.Ydim / 2, 1},
    };
    for (const Side& s : sides) {
        const bool bHas = (m_Desc.Flags & s.nBit) != 0;
        // Sides already in the wanted state are passed over, so the ^= below always ends at bSet.
        if (bHas == bSet)
            continue;
        const float a0 = s.bAlongY ? A.y : A.x, b0 = s.bAlongY ? B.y : B.x;
        const float L = s.bAlongY ? m_Desc.Ydim : m_Desc.Xdim;
        // The segment is cut to the side's extent: with L = 20, ends at -4 and 30 leave -4 to 10,
        // a share of 0.7. A segment beyond the side gives a negative share, and the negated test
        // also rejects the NaN a side of length 0 can give.
        const float hi = std::min(std::max(a0, b0), L / 2), lo = std::max(std::min(a0, b0), -L / 2);
        if (!((hi - lo) / L > 0.5f))
            continue;
        const float aN = s.bAlongY ? A.x : A.y, bN = s.bAlongY ? B.x : B.y;
        // With the +X face at 10 and t = 5, both ends must lie strictly between 10 and 15, so a
        // segment that touches or crosses the wall does not count.
        auto outside = [&](float v) { return s.nOutward < 0 ? (s.D - t < v && v < s.D) : (s.D < v && v < s.D + t); };
        if (!outside(aN) || !outside(bN))
            continue;
        m_Desc.Flags ^= s.nBit;
        UpdateFacePhotoOps();
    }
}
