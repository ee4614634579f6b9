// A street's pieces: cutting at the crossings, the photo-ops and threat
// marks they carry, and the view-mode-1 click that cycles them.
#include "routing/Street.h"

#include "app/log/Log.h"
#include "buildings/Building.h"
#include "mission/PhotoOp.h"
#include "routing/CurrentViewMode.h"
#include "scene/math/MathUtil.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// What a piece's click makes: a photo-op with these settings.
constexpr int kClickPhotoOpFlags = 32;
constexpr float kClickDistanceThreshold = 50.0f;
constexpr float kClickMagnification = 1.0f;
// Buildings this far beyond the street's edge count as along it.
constexpr float kBuildingMargin = 3.0f;

bool SameGeometry(const std::vector<SUBMESH>& a, const std::vector<SUBMESH>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t k = 0; k < a.size(); ++k) {
        if (a[k].fStart != b[k].fStart || a[k].fEnd != b[k].fEnd || a[k].nFirstVertex != b[k].nFirstVertex ||
            a[k].nPrimitiveCount != b[k].nPrimitiveCount)
            return false;
    }
    return true;
}

void LogSkippedPhotoOp(const CStreet* pStreet, int nSubMesh)
{
    char line[128];
    std::snprintf(line, sizeof line, "ERROR: street photo-op skipped: the street has no piece %d (it has %d)", nSubMesh,
                  pStreet->GetSubMeshCount());
    LogPrint(line);
}

} // namespace

void CStreet::CutSubMeshes(std::vector<STREETVERTEX>* pVertices)
{
    std::vector<SUBMESH> pieces;
    const float L = m_fLength;
    float fCursor = 0;
    for (const INTERSECTION& crossing : m_Intersections) {
        const CStreet* pOther = crossing.pStreet;
        const float a = std::max(0.0f, crossing.fDistance - pOther->m_fWidth / 2);
        const float b = std::min(L, crossing.fDistance + pOther->m_fWidth / 2);
        if (fCursor < a) {
            AddSubMesh(&pieces, pVertices, fCursor, a, 0);
            fCursor = a;
        }
        // Overlapping crossings merge: this one starts where the last ended.
        if (fCursor < b) {
            // The wider street draws the crossing; on equal widths the older.
            const bool bHidden = pOther->m_fWidth > m_fWidth ||
                                 (pOther->m_fWidth == m_fWidth && pOther->m_nSequence < m_nSequence);
            AddSubMesh(&pieces, pVertices, fCursor, b, SUBMESH_CROSSING | (bHidden ? SUBMESH_HIDDEN : 0));
            fCursor = b;
        }
    }
    if (fCursor < L)
        AddSubMesh(&pieces, pVertices, fCursor, L, 0);
    // Unchanged pieces keep their photo-ops and marks, over a device reset
    // too.
    if (SameGeometry(pieces, m_SubMeshes))
        return;
    DestroyPieces();
    m_SubMeshes = std::move(pieces);
}

void CStreet::AddSubMesh(std::vector<SUBMESH>* pPieces, std::vector<STREETVERTEX>* pVertices, float fStart,
                         float fEnd, DWORD dwFlags)
{
    SUBMESH piece{dwFlags, fStart, fEnd, 0, 0, nullptr};
    float c, s;
    GetHeading(&c, &s);
    BuildSubMeshVertices(&piece, pVertices, c, s);
    pPieces->push_back(piece);
}

int CStreet::FindSubMesh(float fAlong) const
{
    for (size_t k = 0; k < m_SubMeshes.size(); ++k) {
        if (m_SubMeshes[k].fStart <= fAlong && fAlong <= m_SubMeshes[k].fEnd)
            return int(k);
    }
    return -1;
}

CPhotoOp* CStreet::CreatePhotoOp(int nSubMesh, int nFlags, const D3DXVECTOR2* pAngles, float fDistanceThreshold,
                                 float fMagnificationFactor)
{
    // A scene file may name a piece the rebuilt street does not have.
    if (nSubMesh < 0 || nSubMesh >= GetSubMeshCount())
        return nullptr;
    SUBMESH& piece = m_SubMeshes[size_t(nSubMesh)];
    // A piece carries one photo-op: a second one replaces the first.
    DeleteIfAlive(piece.pPhotoOp);
    piece.dwFlags |= SUBMESH_PHOTOOP;
    const D3DXVECTOR2 middle = PointAt((piece.fStart + piece.fEnd) / 2);
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, middle.x, middle.y, CTerrain::GetElevation(middle.x, middle.y));
    MatrixRotateLocalAxes(&world, std::atan2(m_vEnd.y - m_vStart.y, m_vEnd.x - m_vStart.x), 0, 0);
    const D3DXVECTOR3 size(piece.fEnd - piece.fStart, m_fWidth, fDistanceThreshold);
    // Whatever a scene file's Flags say, the photo-op lies on this street:
    // without the bit it would count as free-standing, be dragged off the
    // street, saved a second time and deleted under the piece.
    const DWORD dwFlags = DWORD(nFlags) | CPhotoOp::kStreetPiece;
    piece.pPhotoOp = new CPhotoOp(this, nSubMesh, dwFlags, &world, &size, pAngles, fMagnificationFactor);
    return piece.pPhotoOp;
}

void CStreet::OnPhotoOpDeleted(CPhotoOp* pPhotoOp)
{
    for (SUBMESH& piece : m_SubMeshes) {
        if (piece.pPhotoOp == pPhotoOp) {
            piece.pPhotoOp = nullptr;
            piece.dwFlags &= ~SUBMESH_PHOTOOP;
        }
    }
}

void CStreet::CreateLoadedPhotoOps()
{
    for (CStreet* p = s_pFirst; p; p = p->m_pNextStreet) {
        for (const STREETPHOTOOP& loaded : p->m_LoadedPhotoOps) {
            const D3DXVECTOR2 angles(loaded.fXAngle, loaded.fYAngle);
            if (!p->CreatePhotoOp(loaded.nSubMesh, loaded.nFlags, &angles, loaded.fDistanceThreshold,
                                  loaded.fMagnificationFactor))
                LogSkippedPhotoOp(p, loaded.nSubMesh);
        }
        p->m_LoadedPhotoOps.clear();
    }
}

void CStreet::MarkBuildingsAlong(const SUBMESH& piece, bool bSet) const
{
    const D3DXVECTOR2 a = PointAt(piece.fStart), b = PointAt(piece.fEnd);
    CBuilding::MarkAllFacesAlongSegment(&a, &b, m_fWidth / 2 + kBuildingMargin, bSet);
}

void CStreet::OnClick(int nButtons)
{
    const int nViewMode = CurrentViewMode();
    if (nViewMode == 0) {
        if (nButtons & 1)
            ShowPropertiesDialog();
        return;
    }
    if (nViewMode != CCamera::kViewModeLowResolution)
        return;
    const int k = FindSubMesh(m_fPickAlong);
    if (k < 0)
        return;
    SUBMESH& piece = m_SubMeshes[size_t(k)];
    if (nButtons & 1) {
        if (!piece.pPhotoOp) {
            const D3DXVECTOR2 angles(0, 0);
            CreatePhotoOp(k, kClickPhotoOpFlags, &angles, kClickDistanceThreshold, kClickMagnification);
        } else if (!(piece.dwFlags & SUBMESH_MARKED)) {
            piece.dwFlags |= SUBMESH_MARKED;
            MarkBuildingsAlong(piece, true);
        } else {
            piece.dwFlags &= ~(SUBMESH_PHOTOOP | SUBMESH_MARKED);
            DeleteIfAlive(piece.pPhotoOp);
            piece.pPhotoOp = nullptr;
            MarkBuildingsAlong(piece, false);
        }
    }
    if (piece.pPhotoOp && (nButtons & 2))
        piece.pPhotoOp->ShowPropertiesDialog();
}
