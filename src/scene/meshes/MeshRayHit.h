// Whether a ray meets a mesh's triangles, and how far along.
#pragma once

#include "platform/d3dx/D3DXMesh.h"
#include "platform/math/D3DXMath.h"

// The distance from origin (world space) along the unit direction to the
// nearest triangle of the mesh placed by meshToWorld; FLT_MAX when the ray
// meets none. Triangles count from either side.
float MeshRayDistance(ID3DXMesh* pMesh, const D3DXMATRIX& meshToWorld, const D3DXVECTOR3& origin,
                      const D3DXVECTOR3& direction);
