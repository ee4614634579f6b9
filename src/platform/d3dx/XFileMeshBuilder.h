// Turns the meshes of a read X file into one device mesh: every mesh placed
// by its frames, faces grouped by material. Shared by the two loaders.
#pragma once

#include "platform/d3dx/D3DXMesh.h"
#include "platform/d3dx/XFileReader.h"
#include "platform/d3dx/XFileScene.h"
#include "platform/gfx/effects/D3DXBuffer.h"

namespace platform::d3dx {

// adjacency may be null. D3DXERR_INVALIDDATA when the scene has no faces or
// names vertices it does not have.
HRESULT BuildMeshFromScene(const XFileScene& scene, DWORD options, IDirect3DDevice9* device,
                           ID3DXBuffer** adjacency, ID3DXMesh** mesh);

// What a loader returns for a file the reader refused: E_OUTOFMEMORY for
// one that would expand past the limit, so that the caller can say so.
inline HRESULT LoadFailure(XFileRefusal why)
{
    return why == XFileRefusal::kTooLarge ? E_OUTOFMEMORY : D3DXERR_INVALIDDATA;
}

} // namespace platform::d3dx
