// The view footprint: where the view's four corner rays meet the ground, the
// grid of block-sized slots laid around the camera, which of them the view
// sees, and handing the pool's tiles to the visible slots. A tile keeps its
// block as long as the block stays visible, so a camera that stays over the
// same slots rebuilds nothing.
#include "terrain/Terrain.h"

#include "platform/win/Windows.h"
#include "terrain/QuadtreeDialog.h"
#include "terrain/TerrainManagerWindow.h"
#include "view/Camera.h"
#include "view/RangeFinder.h"

#include <climits>
#include <cmath>

int CTerrain::s_nSlotsAcross = 7;
int CTerrain::s_nSlotsDown = 7;
int CTerrain::s_nSlotCount = 49;
TERRAINSLOT* CTerrain::s_pSlots = nullptr;
// A start value far from a real origin, so that the first UpdateViewFootprint sees a difference
// and lays out the slots.
int CTerrain::s_nSlotOriginX = -999999;
int CTerrain::s_nSlotOriginY = -999999;
int CTerrain::s_nFootprintPoints = 0;
// Five is the most ComputeFootprint can append: three corners that hit the ground plus two points
// on the far edge.
FOOTPRINTCORNER CTerrain::s_Footprint[5];
D3DXVECTOR3 CTerrain::s_vFootprintCenter(0, 0, 0);

namespace {

// The footprint is computed as if the camera were at least this high.
constexpr float kMinimumHeight = 10.0f;
// Rays meeting the ground beyond this many unit depths count as missing.
constexpr float kFarthestDepth = 5000.0f;
// The polygon grows by this much around its centre, so that blocks just
// outside the view's edge are ready before they come into it.
constexpr float kFootprintMargin = 50.0f;
// In radians, about 45 degrees; ComputeFootprint takes the tangent of half of it.
constexpr float kRangeFinderFieldOfView = 0.785f;

// The main window's client aspect; before a window exists, the back
// buffer's.
float ViewAspect()
{
    RECT rc{};
    // The height check keeps an empty client area, as a minimised window has, from causing a
    // division by zero; the next source is tried instead.
    if (HWND hWnd = CGameObject::GetMainWindow(); hWnd && GetClientRect(hWnd, &rc) && rc.bottom > rc.top)
        return float(rc.right - rc.left) / float(rc.bottom - rc.top);
    if (const D3DSURFACE_DESC* pDesc = CGameObject::GetBackBufferDesc(); pDesc && pDesc->Height)
        return float(pDesc->Width) / float(pDesc->Height);
    IDirect3DDevice9* pDevice = CGameObject::GetDevice();
    IDirect3DSurface9* pSurface = nullptr;
    if (pDevice && SUCCEEDED(pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pSurface))) {
        D3DSURFACE_DESC desc{};
        pSurface->GetDesc(&desc);
        // GetBackBuffer added a reference to the surface, which has to be given back here or the
        // surface would leak.
        pSurface->Release();
        if (desc.Height)
            return float(desc.Width) / float(desc.Height);
    }
    return 4.0f / 3.0f;
}

// Where the segment between two rays extended far out crosses the ground.
D3DXVECTOR2 FarEdgePoint(const D3DXVECTOR3& center, const D3DXVECTOR3& previous, const D3DXVECTOR3& current)
{
    // Callers pass the ray that missed as previous and the one that hit as current. At
    // kFarthestDepth the first is still above the ground and the second is at or below it, so a.z
    // - b.z stays positive.
    const D3DXVECTOR3 a = center + (previous - center) * kFarthestDepth;
    const D3DXVECTOR3 b = center + (current - center) * kFarthestDepth;
    // Solves a.z * t + b.z * (1 - t) = 0. With a.z = 30 and b.z = -10, t is 10 / 40 = 0.25, and 30
    // * 0.25 - 10 * 0.75 is indeed 0.
    const float t = -b.z / (a.z - b.z);
    return D3DXVECTOR2(a.x * t + b.x * (1 - t), a.y * t + b.y * (1 - t));
}

bool EdgeCrossesHorizontal(const D3DXVECTOR2& a, const D3DXVECTOR2& b, float y, float left, float right)
{
    // An edge parallel to the line is rejected first, which also keeps the division below from
    // having a zero divisor. The ends of the edge count as touching.
    if (a.y == b.y || y < std::fmin(a.y, b.y) || y > std::fmax(a.y, b.y))
        return false;
    const float x = a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
    return x >= left && x <= right;
}

bool EdgeCrossesVertical(const D3DXVECTOR2& a, const D3DXVECTOR2& b, float x, float top, float bottom)
{
    // The same test with the axes exchanged; an edge skipped by one function as parallel can still
    // be found by the other.
    if (a.x == b.x || x < std::fmin(a.x, b.x) || x > std::fmax(a.x, b.x))
        return false;
    const float y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
    return y >= top && y <= bottom;
}

bool InBounds(const float bounds[4], float x, float y)
{
    // The order is left, top, right, bottom, as RebuildSlots fills fBounds; points on the border
    // count as inside.
    return x >= bounds[0] && x <= bounds[2] && y >= bounds[1] && y <= bounds[3];
}

D3DXVECTOR2 Point(const FOOTPRINTCORNER& corner) { return D3DXVECTOR2(corner.x, corner.y); }

} // namespace

void CTerrain::SizeSlotGrid()
{
    // Always odd, so one slot lies in the middle with equally many on either side. A fog end of
    // 100 with blocks of 32 gives 2 * 3 + 1 = 7 across, or 9 when meshes will be cached.
    const int n = 2 * int(GetFogEnd() / kBlockSize) + (WillCacheMeshes() ? 3 : 1);
    s_nSlotsAcross = s_nSlotsDown = n;
    s_nSlotCount = n * n;
    // Just over half the slots get a tile: 49 slots make a pool of 25. If more slots than that are
    // visible, AssignTilesToSlots leaves the last ones unserved.
    s_nTilePoolSize = s_nSlotCount / 2 + 1;
    delete[] s_pSlots;
    s_pSlots = new TERRAINSLOT[static_cast<std::size_t>(s_nSlotCount)]();
}

void CTerrain::InvalidateAllTiles()
{
    // Slots with a negative left or top are marked outside and never become visible, so -1 matches
    // no visible slot. Each tile must then go through AssignBlock again before it is drawn.
    for (CTerrain* p = s_pFirstTile; p; p = p->m_pNextTile)
        p->m_rcBlock.left = p->m_rcBlock.top = -1;
}

int CTerrain::UpdateViewFootprint(CCamera* pCamera)
{
    if (!GetDEMFileName() || !s_pSlots)
        return 0;
    if (!pCamera)
        pCamera = CCamera::GetCurrentCamera();
    if (!pCamera)
        return 0;
    const D3DXMATRIX camera = *pCamera->GetWorldMatrix();
    // The range finder's view is what the user sees while it is up.
    const float fov = CRangeFinder::GetRangeFinder() ? kRangeFinderFieldOfView : pCamera->GetFieldOfView();
    // The order matters from here on: RectangleVisible reads the footprint and the slot
    // rectangles, and AssignTilesToSlots reads the flags it sets. The result can be ignored
    // because a view without ground leaves s_nFootprintPoints at zero.
    ComputeFootprint(camera, fov);

    // Rounds the camera down to its block and steps back half the grid. With blocks of 32, seven
    // slots and x = 100, that is 96 - 96 = 0, so the middle slot spans 97 to 129 and contains the
    // camera. The origin changes only when the camera enters another block.
    const int ox = int(camera._41) / kBlockSize * kBlockSize - (s_nSlotsAcross / 2) * kBlockSize;
    const int oy = int(camera._42) / kBlockSize * kBlockSize - (s_nSlotsDown / 2) * kBlockSize;
    if (ox != s_nSlotOriginX || oy != s_nSlotOriginY)
        RebuildSlots(ox, oy);
    for (int i = 0; i < s_nSlotCount; ++i)
        RectangleVisible(&s_pSlots[i], &camera);
    const int changed = AssignTilesToSlots(D3DXVECTOR3(camera._41, camera._42, camera._43));
    CTerrainManagerWindow::Repaint();
    if (changed)
        CQuadtreeDialog::RefreshStatistics();
    return changed;
}

bool CTerrain::ComputeFootprint(const D3DXMATRIX& camera, float fFieldOfView)
{
    float h = camera._43 - GetElevation(camera._41, camera._42);
    if (h < kMinimumHeight)
        h = kMinimumHeight;
    // Over a flat ground plane at the height of the ground under the camera.
    D3DXMATRIX frame = camera;
    // Puts the ground at z = 0 for the rest of the function, so heights compare directly with h.
    frame._43 = h;
    const D3DXVECTOR3 center(camera._41, camera._42, h);
    s_vFootprintCenter = center;
    s_nFootprintPoints = 0;

    const float t = std::tan(fFieldOfView / 2);
    const float tx = t * ViewAspect();
    // Neighbours in this array share an edge of the view, which the (i + 3) % 4 and (i + 1) % 4
    // steps below rely on.
    const D3DXVECTOR3 directions[4] = {{-tx, t, 1}, {tx, t, 1}, {tx, -t, 1}, {-tx, -t, 1}};
    D3DXVECTOR3 unit[4];
    D3DXVECTOR2 ground[4];
    bool hits[4];
    int hitCount = 0;
    for (int i = 0; i < 4; ++i) {
        D3DXVec3TransformCoord(&unit[i], &directions[i], &frame);
        hits[i] = false;
        // A ray that is level or rises never meets the ground; skipping it also keeps the divisor
        // below positive.
        if (unit[i].z >= h)
            continue;
        // How many unit depths the ray needs to come down to the ground. With h = 10 and unit z =
        // 9.5 it is 10 / 0.5 = 20.
        const float f = h / (h - unit[i].z);
        if (f > kFarthestDepth)
            continue;
        ground[i] = D3DXVECTOR2(center.x + (unit[i].x - center.x) * f, center.y + (unit[i].y - center.y) * f);
        hits[i] = true;
        ++hitCount;
    }
    if (hitCount == 0)
        return false;

    // Starts at a hit that follows a miss, so the hits are walked as one unbroken run. If only
    // corners 2 and 3 hit, start is 2 and the polygon becomes far point, corner 2, corner 3, far
    // point.
    int start = 0;
    if (hitCount < 4)
        for (int i = 0; i < 4; ++i)
            if (hits[i] && !hits[(i + 3) % 4])
                start = i;
    // Corner number -1 marks a point made on the far edge rather than a corner ray's own hit.
    auto append = [](int nCorner, const D3DXVECTOR2& p) {
        s_Footprint[s_nFootprintPoints++] = FOOTPRINTCORNER{nCorner, p.x, p.y, 0, 0};
    };
    for (int k = 0; k < 4; ++k) {
        const int i = (start + k) % 4;
        if (!hits[i])
            continue;
        const int previous = (i + 3) % 4;
        const int next = (i + 1) % 4;
        if (!hits[previous])
            append(-1, FarEdgePoint(center, unit[previous], unit[i]));
        append(i, ground[i]);
        if (!hits[next])
            append(-1, FarEdgePoint(center, unit[next], unit[i]));
    }

    if (s_nFootprintPoints > 2) {
        float minX = s_Footprint[0].x, maxX = minX, minY = s_Footprint[0].y, maxY = minY;
        for (int i = 1; i < s_nFootprintPoints; ++i) {
            minX = std::fmin(minX, s_Footprint[i].x);
            maxX = std::fmax(maxX, s_Footprint[i].x);
            minY = std::fmin(minY, s_Footprint[i].y);
            maxY = std::fmax(maxY, s_Footprint[i].y);
        }
        // The centre is that of the bounding box, not the average of the points.
        const D3DXVECTOR2 middle((minX + maxX) / 2, (minY + maxY) / 2);
        for (int i = 0; i < s_nFootprintPoints; ++i) {
            const D3DXVECTOR2 d = Point(s_Footprint[i]) - middle;
            const float length = D3DXVec2Length(&d);
            if (length <= 0)
                continue;
            // Moves the point outwards by exactly the margin: at a length of 100 the factor is 150
            // / 100 = 1.5. A point on the centre has no direction and was skipped above.
            const D3DXVECTOR2 grown = middle + d * ((length + kFootprintMargin) / length);
            s_Footprint[i].x = grown.x;
            s_Footprint[i].y = grown.y;
        }
    }
    return true;
}

void CTerrain::RebuildSlots(int nOriginX, int nOriginY)
{
    for (int row = 0; row < s_nSlotsDown; ++row) {
        for (int column = 0; column < s_nSlotsAcross; ++column) {
            TERRAINSLOT& slot = s_pSlots[row * s_nSlotsAcross + column];
            slot.dwFlags = 0;
            RECT& b = slot.rcBlock;
            // The extra 1 puts slots on the same grid as the cached blocks, which start at sample
            // 1. Without it, block lookups by rectangle would not match.
            b.left = nOriginX + column * kBlockSize + 1;
            b.right = b.left + kBlockSize;
            b.top = nOriginY + row * kBlockSize + 1;
            b.bottom = b.top + kBlockSize;
            // The same limit as the loops in BuildMeshCache: a block may overhang the right or
            // bottom edge as long as it starts before the last cell.
            if (b.left < 0 || b.top < 0 || b.left > GetDEMcolumns() - 2 || b.top > GetDEMrows() - 2)
                slot.dwFlags = kSlotOutside;
            slot.fBounds[0] = float(b.left);
            slot.fBounds[1] = float(b.top);
            slot.fBounds[2] = float(b.right);
            slot.fBounds[3] = float(b.bottom);
            slot.vCorners[0] = D3DXVECTOR2(slot.fBounds[0], slot.fBounds[1]);
            slot.vCorners[1] = D3DXVECTOR2(slot.fBounds[0], slot.fBounds[3]);
            slot.vCorners[2] = D3DXVECTOR2(slot.fBounds[2], slot.fBounds[3]);
            slot.vCorners[3] = D3DXVECTOR2(slot.fBounds[2], slot.fBounds[1]);
            slot.vCenter = D3DXVECTOR2((slot.fBounds[0] + slot.fBounds[2]) / 2, (slot.fBounds[1] + slot.fBounds[3]) / 2);
        }
    }
    s_nSlotOriginX = nOriginX;
    s_nSlotOriginY = nOriginY;
}

void CTerrain::RectangleVisible(TERRAINSLOT* pSlot, const D3DXMATRIX* pCameraMatrix)
{
    // Clears what the previous update left but keeps kSlotOutside, which only RebuildSlots sets.
    pSlot->dwFlags &= ~(kSlotVisible | kSlotServed);
    if (pSlot->dwFlags & kSlotOutside)
        return;
    if (s_pBlockBounds) {
        const RECT& b = pSlot->rcBlock;
        const int index = ((b.top - 1) / kBlockSize) * s_nBlocksAcross + (b.left - 1) / kBlockSize;
        if (index < 0 || index >= s_nCachedBlocks)
            return;
        const BLOCKBOUNDS& box = s_pBlockBounds[index];
        // With cached bounds the test is a true box against the view, heights included, and the
        // footprint polygon plays no part.
        const float corners[6] = {box.left, box.right, box.top, box.bottom, box.fMinElevation, box.fMaxElevation};
        if (CCamera::IsBoxInView(corners))
            pSlot->dwFlags |= kSlotVisible;
        return;
    }
    const int count = s_nFootprintPoints;
    // A view that meets no ground shows no slots, not even the one under the camera.
    if (count == 0)
        return;
    const float* bounds = pSlot->fBounds;
    bool visible = false;
    // First case: an edge of the polygon, the closing one included, crosses a side of the
    // rectangle.
    for (int i = 0; i < count && !visible; ++i) {
        const D3DXVECTOR2 a = Point(s_Footprint[i]);
        const D3DXVECTOR2 b = Point(s_Footprint[(i + 1) % count]);
        visible = EdgeCrossesHorizontal(a, b, bounds[1], bounds[0], bounds[2]) ||
                  EdgeCrossesHorizontal(a, b, bounds[3], bounds[0], bounds[2]) ||
                  EdgeCrossesVertical(a, b, bounds[0], bounds[1], bounds[3]) ||
                  EdgeCrossesVertical(a, b, bounds[2], bounds[1], bounds[3]);
    }
    // Second case: the polygon lies wholly within the slot. With no crossings all its points are
    // on the same side, so testing one is enough. The camera's own slot counts as visible too.
    visible = visible || InBounds(bounds, s_Footprint[0].x, s_Footprint[0].y) ||
              InBounds(bounds, pCameraMatrix->_41, pCameraMatrix->_42);
    // Third case: the slot lies wholly within the polygon, so no side is crossed and no footprint
    // point is inside it.
    if (!visible && count >= 3) {
        // The centre is inside when the turn never changes its sense.
        int sense = 0;
        visible = true;
        for (int i = 0; i < count && visible; ++i) {
            const D3DXVECTOR2 a = Point(s_Footprint[i]) - pSlot->vCenter;
            const D3DXVECTOR2 b = Point(s_Footprint[(i + 1) % count]) - pSlot->vCenter;
            const float cross = a.x * b.y - a.y * b.x;
            // The centre lies on the line through this edge, which says nothing about the side.
            if (cross == 0)
                continue;
            const int s = cross > 0 ? 1 : -1;
            if (sense != 0 && s != sense)
                visible = false;
            sense = s;
        }
    }
    if (visible)
        pSlot->dwFlags |= kSlotVisible;
}

int CTerrain::AssignTilesToSlots(const D3DXVECTOR3& eye)
{
    // Keeps only last update's drawn state, moved to kFlagDrawnBefore, and drops the other flags,
    // so that kFlagDrawn can mean taken in this update.
    for (CTerrain* p = s_pFirstTile; p; p = p->m_pNextTile)
        p->m_dwFlags = (p->m_dwFlags & kFlagDrawn) ? kFlagDrawnBefore : 0;
    auto distance = [&eye](const TERRAINSLOT& slot) {
        const D3DXVECTOR2 d = slot.vCenter - D3DXVECTOR2(eye.x, eye.y);
        return D3DXVec2Length(&d);
    };
    // Keep: tiles already showing a visible slot's block stay on it.
    for (int i = 0; i < s_nSlotCount; ++i) {
        TERRAINSLOT& slot = s_pSlots[i];
        if (!(slot.dwFlags & kSlotVisible))
            continue;
        for (CTerrain* p = s_pFirstTile; p; p = p->m_pNextTile) {
            // A tile already taken is passed over, so each serves one slot. Left and top are
            // enough to compare because blocks have a fixed size.
            if ((p->m_dwFlags & kFlagDrawn) || p->m_rcBlock.left != slot.rcBlock.left ||
                p->m_rcBlock.top != slot.rcBlock.top)
                continue;
            p->m_dwFlags |= kFlagDrawn;
            slot.dwFlags |= kSlotServed;
            p->m_fLODDistance = distance(slot);
            break;
        }
    }
    // Move: the rest go to the visible slots nobody serves.
    CTerrain* pFree = s_pFirstTile;
    // Runs only after the keep pass is complete; otherwise a tile could be moved away from a later
    // slot whose block it already shows.
    for (int i = 0; i < s_nSlotCount; ++i) {
        TERRAINSLOT& slot = s_pSlots[i];
        if (!(slot.dwFlags & kSlotVisible) || (slot.dwFlags & kSlotServed))
            continue;
        // The search never has to go back, since tiles behind pFree are already drawn.
        while (pFree && (pFree->m_dwFlags & kFlagDrawn))
            pFree = pFree->m_pNextTile;
        // The pool is used up, so the remaining visible slots stay without kSlotServed.
        if (!pFree)
            break;
        pFree->m_dwFlags |= kFlagDrawn;
        slot.dwFlags |= kSlotServed;
        pFree->AssignBlock(&slot.rcBlock);
        pFree->m_fLODDistance = distance(slot);
    }
    int changed = 0;
    for (CTerrain* p = s_pFirstTile; p; p = p->m_pNextTile) {
        const bool now = (p->m_dwFlags & kFlagDrawn) != 0;
        const bool before = (p->m_dwFlags & kFlagDrawnBefore) != 0;
        // Reports tiles that started or stopped being drawn. A tile moved from one visible block
        // to another counts as unchanged.
        changed |= now != before ? 1 : 0;
    }
    return changed;
}
