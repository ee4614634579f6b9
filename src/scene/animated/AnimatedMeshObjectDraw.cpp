// Drawing an animated figure, picking it, its map icon and its alignment to
// the ground.
#include "scene/animated/AnimatedMeshObject.h"

#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <cfloat>
#include <cmath>

double CAnimatedMeshObject::AdvanceAnimation(ID3DXAnimationCallbackHandler* pHandler)
{
    // Secondary camera windows show the pose the main view made this frame.
    const double dt = CCamera::GetCurrentCamera() == CCamera::GetMainCamera() ? GetElapsedTime() : 0.0;
    // Called even when dt is 0: it writes this object's pose into the hierarchy, where another
    // figure of the same mesh may have left its own.
    if (m_pAnimationController)
        m_pAnimationController->AdvanceTime(dt, pHandler);
    return dt;
}

// Draws whatever pose the shared frames hold, so AdvanceAnimation must come just before it, with
// no other figure of the mesh in between.
void CAnimatedMeshObject::DrawFigure(IDirect3DDevice9* pDevice)
{
    if (!m_pAnimationController)
        return;
    D3DXVECTOR3 center;
    const float radius = GetBoundingSphere(&center);
    if (!IsSphereInView(&center, radius))
        return;
    const CCamera* pCamera = CCamera::GetCurrentCamera();
    if (pCamera && pCamera->GetViewMode() == 1)
        return;
    // Computes the world matrices of the frames and sets up the effect, both of which Render
    // relies on.
    m_pMesh->SetEffectParameters(GetWorldMatrix());
    m_pMesh->Render(pDevice);
}

void CAnimatedMeshObject::Render(IDirect3DDevice9* pDevice)
{
    // Advancing comes before the visibility test in DrawFigure, so a figure out of view keeps its
    // animation running.
    AdvanceAnimation();
    DrawFigure(pDevice);
}

void CAnimatedMeshObject::RenderTransparent(IDirect3DDevice9* pDevice)
{
    if (m_pMesh)
        m_pMesh->DrawBoundingBox(pDevice, GetWorldMatrix());
}

// The display switch is tested here and not in RenderTransparent, which draws the box whenever it
// is called.
void CAnimatedMeshObject::QueueBoundingBox()
{
    if (s_bShowBoundingBox)
        QueueTransparent(GetDistanceToCamera());
}

// Tests the point on the ray that is as far from its start as the sphere's centre. From the origin
// along x with the centre at (4, 3, 0), d is 5 and the point (5, 0, 0) misses the centre by about
// 3.16: radius 4 returns 5, radius 3 returns FLT_MAX. The direction must have unit length, and the
// result is the distance to the centre, not to the surface.
float CAnimatedMeshObject::Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir)
{
    D3DXVECTOR3 center;
    const float radius = GetBoundingSphere(&center);
    const D3DXVECTOR3 start(pRayFrame->_41, pRayFrame->_42, pRayFrame->_43);
    const D3DXVECTOR3 toCenter = center - start;
    const float d = D3DXVec3Length(&toCenter);
    const D3DXVECTOR3 nearest = start + *pRayDir * d - center;
    return D3DXVec3Length(&nearest) <= radius ? d : FLT_MAX;
}

void CAnimatedMeshObject::DrawAllMapIcons(QPainter* pPainter, int nMapWidth, const int worldRect[4])
{
    for (CAnimatedMeshObject* p = s_pHead; p; p = p->m_pNextAnimated)
        p->DrawMapIcon(pPainter, nMapWidth, worldRect);
}

void CAnimatedMeshObject::DrawMapIcon(QPainter* pPainter, int nMapWidth, const int worldRect[4])
{
    // One scale serves both axes: a 500 pixel map of 1000 world units gives 0.5, so a figure 300
    // units from the left edge lands at pixel 150. The rectangle must not have zero width.
    const float s = float(nMapWidth) / float(worldRect[2] - worldRect[0]);
    const D3DXMATRIX& m = *GetWorldMatrix();
    // Kept for HitTest, which therefore answers for the map as last drawn.
    m_ptMapIcon.x = LONG((m._41 - float(worldRect[0])) * s);
    m_ptMapIcon.y = LONG((m._42 - float(worldRect[1])) * s);
    DrawIcon(pPainter, int(m_ptMapIcon.x) - kIconHalfSize, int(m_ptMapIcon.y) - kIconHalfSize,
        GetSelected() == this ? s_hSelectedIcon : s_hIcon);
}

bool CAnimatedMeshObject::HitTest(const POINT* pPixel, const D3DXVECTOR2*)
{
    const float dx = float(pPixel->x - m_ptMapIcon.x), dy = float(pPixel->y - m_ptMapIcon.y);
    // A circle around the icon's centre: offsets of 9 and 12 pixels give 15 and hit, 12 and 12
    // give about 17 and miss.
    return std::sqrt(dx * dx + dy * dy) < float(kIconHalfSize);
}

// Samples the ground under the four corners of the box, averages the normals of the two triangles
// they form into a new up axis, and rebuilds the other axes around it so that the heading is kept
// as far as the slope allows.
void CAnimatedMeshObject::AlignToTerrain()
{
    D3DXVECTOR3 lo, hi;
    GetBoundingBox(&lo, &hi);
    D3DXMATRIX& m = *GetWorldMatrix();
    const D3DXVECTOR3 right(m._11, m._12, m._13), forward(m._21, m._22, m._23);
    // Turns a box corner into world x and y with the present axes and takes its height from the
    // terrain; the box's own z plays no part.
    auto corner = [&](float lx, float ly) {
        const float x = lx * right.x + ly * forward.x + m._41;
        const float y = lx * right.y + ly * forward.y + m._42;
        return D3DXVECTOR3(x, y, CTerrain::GetElevation(x, y));
    };
    const D3DXVECTOR3 a = corner(hi.x, lo.y), b = corner(hi.x, hi.y), c = corner(lo.x, lo.y), d = corner(lo.x, hi.y);
    D3DXVECTOR3 na, nb, up, f, r;
    D3DXVECTOR3 ba = b - a, ca = c - a, cd = c - d, bd = b - d;
    // The order of the edges makes both normals point upwards on level ground; swapping the
    // factors of one would make the two cancel out.
    D3DXVec3Normalize(&na, D3DXVec3Cross(&na, &ba, &ca));
    D3DXVECTOR3 sum = na + *D3DXVec3Normalize(&nb, D3DXVec3Cross(&nb, &cd, &bd));
    D3DXVec3Normalize(&up, &sum);
    D3DXVec3Cross(&f, &up, &right);
    if (D3DXVec3Length(&f) != 0) {
        D3DXVec3Normalize(&f, &f);
        D3DXVec3Normalize(&r, D3DXVec3Cross(&r, &f, &up));
    } else {
        // Up runs along the old right axis, so their cross product is zero; the old forward axis
        // serves as the starting point instead.
        f = forward;
        D3DXVec3Normalize(&r, D3DXVec3Cross(&r, &f, &up));
        D3DXVec3Normalize(&f, D3DXVec3Cross(&f, &up, &r));
    }
    // All three axes have been normalized, so any scale held in the matrix is lost here.
    m._11 = r.x, m._12 = r.y, m._13 = r.z;
    m._21 = f.x, m._22 = f.y, m._23 = f.z;
    m._31 = up.x, m._32 = up.y, m._33 = up.z;
    // The mean corner height: 10, 10, 12 and 12 put the origin at 11. The x and y position stay
    // unchanged.
    m._43 = (a.z + b.z + c.z + d.z) / 4;
}
