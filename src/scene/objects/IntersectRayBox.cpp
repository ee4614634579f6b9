// A ray against an oriented box, face by face.
#include "scene/objects/GameObject.h"

#include <cfloat>

namespace {

// Finds where a ray enters an oriented box and returns the distance from the ray's origin, or
// FLT_MAX on a miss. The ray is expressed in the box's axes by dot products with the matrix rows,
// each face is tried in turn, and the crossing goes back to world space through the box matrix.
// The dot products undo the rotation only if the rows are perpendicular and of unit length, so the
// matrix must not scale. A ray that starts inside the box enters through no face and misses.
D3DXVECTOR3 ProjectOnAxes(const D3DXVECTOR3& v, const D3DXMATRIX& m)
{
    return D3DXVECTOR3(v.x * m._11 + v.y * m._12 + v.z * m._13, v.x * m._21 + v.y * m._22 + v.z * m._23,
                       v.x * m._31 + v.y * m._32 + v.z * m._33);
}

// One face: the plane where component a equals fPlane, entered from the side
// fOutside says (+1 beyond the plane, -1 below it). The other two components
// b and c must cross strictly inside their bounds.
struct Face {
    int a, b, c;
    float fOutside;
};

bool CrossFace(const float o[3], const float d[3], const float lo[3], const float hi[3], const Face& f,
               float local[3])
{
    const float fPlane = f.fOutside > 0 ? hi[f.a] : lo[f.a];
    const bool bOutside = f.fOutside > 0 ? o[f.a] > fPlane : o[f.a] < fPlane;
    const bool bInwards = f.fOutside > 0 ? d[f.a] < 0 : d[f.a] > 0;
    if (!bOutside || !bInwards)
        return false;
    // The strict sign test in bInwards keeps d[f.a] from being 0 here. From 5 towards a plane at 2
    // with direction -1, t is 3.
    const float t = (fPlane - o[f.a]) / d[f.a];
    local[f.a] = fPlane;
    local[f.b] = o[f.b] + t * d[f.b];
    local[f.c] = o[f.c] + t * d[f.c];
    return lo[f.b] < local[f.b] && local[f.b] < hi[f.b] && lo[f.c] < local[f.c] && local[f.c] < hi[f.c];
}

} // namespace

float IntersectRayBox(float xMin, float xMax, float yMin, float yMax, float zMin, float zMax,
                      const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir,
                      const D3DXMATRIX* pBoxMatrix, D3DXVECTOR3* pHit, int* pFace)
{
    static const Face kFaces[6] = {{0, 1, 2, +1}, {0, 1, 2, -1}, {1, 0, 2, +1},
                                   {1, 0, 2, -1}, {2, 0, 1, +1}, {2, 0, 1, -1}};
    const D3DXVECTOR3 origin(pRayFrame->_41, pRayFrame->_42, pRayFrame->_43);
    const D3DXVECTOR3 boxPosition(pBoxMatrix->_41, pBoxMatrix->_42, pBoxMatrix->_43);
    const D3DXVECTOR3 ov = ProjectOnAxes(origin - boxPosition, *pBoxMatrix);
    const D3DXVECTOR3 dv = ProjectOnAxes(*pRayDir, *pBoxMatrix);
    const float o[3] = {ov.x, ov.y, ov.z};
    const float d[3] = {dv.x, dv.y, dv.z};
    const float lo[3] = {xMin, yMin, zMin};
    const float hi[3] = {xMax, yMax, zMax};

    // A ray enters a convex box through one face at most, so the first crossing found is the
    // answer.
    for (int nFace = 0; nFace < 6; ++nFace) {
        float local[3];
        if (!CrossFace(o, d, lo, hi, kFaces[nFace], local))
            continue;
        const D3DXVECTOR3 localPoint(local[0], local[1], local[2]);
        D3DXVec3TransformCoord(pHit, &localPoint, pBoxMatrix);
        if (pFace)
            *pFace = nFace;
        const D3DXVECTOR3 along = *pHit - origin;
        return D3DXVec3Length(&along);
    }
    // On a miss neither *pHit nor *pFace has been written.
    return FLT_MAX;
}
