// Walks over frame trees: lookup by name, the bounding sphere of the meshes
// they carry, and the frames' matrices as animation outputs.
#include "platform/d3dx/D3DXFrame.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Siblings share the parent's matrix, while children get this frame's world matrix. The loop
// handles siblings, so the recursion goes only as deep as the tree.
void CollectPoints(const D3DXFRAME* frame, const D3DXMATRIX& parent, std::vector<D3DXVECTOR3>* points)
{
    for (; frame; frame = frame->pFrameSibling) {
        // Row-vector order: a point goes through the frame's own matrix first, then the parent's.
        const D3DXMATRIX world = frame->TransformationMatrix * parent;
        for (const D3DXMESHCONTAINER* c = frame->pMeshContainer; c; c = c->pNextMeshContainer) {
            ID3DXMesh* mesh = c->MeshData.pMesh;
            void* data = nullptr;
            // A container without a mesh, or whose buffer can't be locked, adds no points but
            // doesn't stop the walk.
            if (!mesh || FAILED(mesh->LockVertexBuffer(D3DLOCK_READONLY, &data)))
                continue;
            for (DWORD v = 0; v < mesh->GetNumVertices(); ++v) {
                D3DXVECTOR3 p;
                // Takes the first three floats of each vertex, so the position must lie at offset
                // 0 whatever else the vertex holds.
                std::memcpy(&p, static_cast<const BYTE*>(data) + v * mesh->GetNumBytesPerVertex(), sizeof p);
                D3DXVec3TransformCoord(&p, &p, &world);
                points->push_back(p);
            }
            mesh->UnlockVertexBuffer();
        }
        CollectPoints(frame->pFrameFirstChild, world, points);
    }
}

// One walk serves both counting and registering: a null controller only counts. Frames with a null
// or empty name are passed over, but their children are still visited.
UINT RegisterNamed(D3DXFRAME* frame, ID3DXAnimationController* controller)
{
    UINT count = 0;
    for (; frame; frame = frame->pFrameSibling) {
        if (frame->Name && frame->Name[0]) {
            ++count;
            if (controller)
                controller->RegisterAnimationOutput(frame->Name, &frame->TransformationMatrix, nullptr, nullptr,
                    nullptr);
        }
        count += RegisterNamed(frame->pFrameFirstChild, controller);
    }
    return count;
}

} // namespace

D3DXFRAME* D3DXFrameFind(const D3DXFRAME* root, const char* name)
{
    if (!root || !name)
        return nullptr;
    if (root->Name && std::strcmp(root->Name, name) == 0)
        return const_cast<D3DXFRAME*>(root);
    // Siblings are searched before children, so when a name occurs twice, a match in a sibling's
    // tree is returned ahead of one below this frame.
    if (D3DXFRAME* found = D3DXFrameFind(root->pFrameSibling, name))
        return found;
    return D3DXFrameFind(root->pFrameFirstChild, name);
}

HRESULT D3DXFrameCalculateBoundingSphere(const D3DXFRAME* root, D3DXVECTOR3* center, float* radius)
{
    if (!center || !radius)
        return D3DERR_INVALIDCALL;
    std::vector<D3DXVECTOR3> points;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    CollectPoints(root, identity, &points);
    *center = D3DXVECTOR3(0, 0, 0);
    *radius = 0;
    if (points.empty())
        return D3DERR_INVALIDCALL;
    // The centre is the average of the points and the radius the distance to the farthest, so the
    // sphere holds them all but needn't be the smallest. Points at x 0, 0 and 3 give centre 1 and
    // radius 2.
    for (const D3DXVECTOR3& p : points)
        *center += p;
    *center /= float(points.size());
    for (const D3DXVECTOR3& p : points) {
        const D3DXVECTOR3 d = p - *center;
        *radius = std::max(*radius, D3DXVec3Length(&d));
    }
    return D3D_OK;
}

HRESULT D3DXFrameRegisterNamedMatrices(D3DXFRAME* root, ID3DXAnimationController* controller)
{
    if (!controller)
        return D3DERR_INVALIDCALL;
    RegisterNamed(root, controller);
    return D3D_OK;
}

UINT D3DXFrameNumNamedMatrices(const D3DXFRAME* root)
{
    // The cast drops const, but without a controller the walk hands out no matrix and changes no
    // frame.
    return RegisterNamed(const_cast<D3DXFRAME*>(root), nullptr);
}
