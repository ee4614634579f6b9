// How a mesh object follows the terrain: moves keep its height above the
// ground, and objects locked to the terrain tilt to sit on it. Heights are
// in grid units, like every position.
#include "scene/meshes/MeshObject.h"

#include "scene/math/MathUtil.h"
#include "scene/meshdialogs/MeshPropertiesDialog.h"
#include "scene/meshes/MeshProperties.h"
#include "terrain/Terrain.h"

namespace {

D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    D3DXVECTOR3 out;
    D3DXVec3Cross(&out, &a, &b);
    return out;
}

D3DXVECTOR3 OnGround(float x, float y) { return D3DXVECTOR3(x, y, CTerrain::GetElevation(x, y)); }

} // namespace

// Keeps the object's height above the ground: at z = 5 over ground at 3, a move to ground at 7
// ends at z = 9.
void CMeshObject::MoveTo(float x, float y)
{
    D3DXMATRIX* m = GetWorldMatrix();
    // Must be read before the position is overwritten, since it needs the ground height at the old
    // place.
    const float fHeight = m->_43 - CTerrain::GetElevation(m->_41, m->_42);
    m->_41 = x;
    m->_42 = y;
    m->_43 = CTerrain::GetElevation(x, y) + fHeight;
    // For a locked object the kept height is replaced by the mean ground height under its corners,
    // and its velocities are cleared.
    if (GetTerrainFollowMode() == int(CMeshProperties::kLockToTerrain)) {
        AlignToTerrain();
        if (m_pPropertiesDialog)
            m_pPropertiesDialog->Refresh();
    }
    UpdateBoundingSphere(true);
}

void CMeshObject::RotateAndRaise(float fAngle, float fDz)
{
    D3DXMATRIX* m = GetWorldMatrix();
    // A locked object ignores fDz and turns about its own axes, so it keeps its tilt; the others
    // turn about the world's.
    if (GetTerrainFollowMode() == int(CMeshProperties::kLockToTerrain)) {
        // Its height belongs to the ground it sits on.
        MatrixRotateLocalAxes(m, fAngle, 0, 0);
    } else {
        MatrixRotateWorldAxes(m, 0, 0, fAngle);
        m->_43 += fDz;
    }
    if (m_pPropertiesDialog) {
        m_pPropertiesDialog->RefreshAltitude();
        m_pPropertiesDialog->Refresh();
    }
    UpdateBoundingSphere(true);
}

void CMeshObject::PlaceOnTerrain()
{
    *GetVelocity() = D3DXVECTOR3(0, 0, 0);
    *GetAngularVelocity() = D3DXVECTOR3(0, 0, 0);
    const int nMode = GetTerrainFollowMode();
    D3DXMATRIX* m = GetWorldMatrix();
    // The modes are compared whole, not bit by bit: 16 and 32 match here, but 48 would match no
    // branch.
    if (nMode == int(CMeshProperties::kFreeRotation) || nMode == int(CMeshProperties::kLockToXYPlane)) {
        D3DXMATRIX level;
        MatrixLevelFromMatrix(&level, m);
        *m = level;
        // Set after the levelled matrix is copied in, which would otherwise overwrite it.
        m->_43 = CTerrain::GetElevation(m->_41, m->_42);
    } else if (nMode == int(CMeshProperties::kLockToTerrain)) {
        AlignToTerrain();
    } else {
        // In any other mode the object has only been stopped; its matrix, dialog and bounding
        // sphere stay as they were.
        return;
    }
    if (m_pPropertiesDialog) {
        m_pPropertiesDialog->RefreshAltitude();
        m_pPropertiesDialog->Refresh();
    }
    UpdateBoundingSphere(true);
}

// Leaves the bounding sphere and the dialog to the caller, as MoveTo and PlaceOnTerrain handle
// them afterwards.
void CMeshObject::AlignToTerrain()
{
    ComputeTerrainAlignment();
    *GetWorldMatrix() = m_matRest;
    *GetVelocity() = D3DXVECTOR3(0, 0, 0);
    *GetAngularVelocity() = D3DXVECTOR3(0, 0, 0);
}

// Writes only m_matRest and leaves the world matrix alone, so the resting pose can be computed
// without moving the object.
void CMeshObject::ComputeTerrainAlignment()
{
    const D3DXMATRIX& m = *GetWorldMatrix();
    const D3DXVECTOR3 size = GetBoundingBoxSize();
    const D3DXVECTOR2 p(m._41, m._42);
    // These rows are not normalized, so a tilted object samples a shorter footprint: a row of
    // (0.8, 0, 0.6) with size 10 reaches 4 units, not 5.
    const D3DXVECTOR2 X = D3DXVECTOR2(m._11, m._12) * (size.x / 2);
    const D3DXVECTOR2 Y = D3DXVECTOR2(m._21, m._22) * (size.y / 2);
    const D3DXVECTOR2 c1 = p + X - Y, c2 = p + X + Y, c3 = p - X - Y, c4 = p - X + Y;
    const D3DXVECTOR3 P1 = OnGround(c1.x, c1.y), P2 = OnGround(c2.x, c2.y);
    const D3DXVECTOR3 P3 = OnGround(c3.x, c3.y), P4 = OnGround(c4.x, c4.y);
    // Two triangles over the four corners, each tilting one way.
    const D3DXVECTOR3 na = Normalized(Cross(P2 - P1, P3 - P1));
    // The operand order makes both normals point up; on flat ground each is (0, 0, 1).
    const D3DXVECTOR3 nb = Normalized(Cross(P3 - P4, P2 - P4));
    const D3DXVECTOR3 up = Normalized(na + nb);
    D3DXVECTOR3 xAxis;
    // Crossing up with the old x axis, then y with up, lays the old heading onto the slope and
    // keeps the axes at right angles.
    D3DXVECTOR3 yAxis = Cross(up, D3DXVECTOR3(m._11, m._12, m._13));
    if (D3DXVec3Length(&yAxis) == 0) {
        // Its x axis stands straight up: its y axis keeps the heading.
        xAxis = Normalized(Cross(D3DXVECTOR3(m._21, m._22, m._23), up));
        yAxis = Normalized(Cross(up, xAxis));
    } else {
        yAxis = Normalized(yAxis);
        xAxis = Normalized(Cross(yAxis, up));
    }
    // The rows written next have unit length, so any scale in the world matrix is not carried
    // over.
    D3DXMatrixIdentity(&m_matRest);
    m_matRest._11 = xAxis.x, m_matRest._12 = xAxis.y, m_matRest._13 = xAxis.z;
    m_matRest._21 = yAxis.x, m_matRest._22 = yAxis.y, m_matRest._23 = yAxis.z;
    m_matRest._31 = up.x, m_matRest._32 = up.y, m_matRest._33 = up.z;
    m_matRest._41 = m._41;
    m_matRest._42 = m._42;
    // The mean of the corners, not the ground at the centre: heights 1, 2, 3 and 6 give 3.
    m_matRest._43 = (P1.z + P2.z + P3.z + P4.z) / 4;
}
