// Meshes from X files, and the computations the program runs on them.
//
// D3DXLoadMeshFromXA merges every mesh of the file into one, each placed by
// its frames, with one subset per material in the file's material order
// (materials referenced by name must be listed in the order they are
// declared). The materials come back as D3DXMATERIAL records with their
// texture names; a file without materials gives none.
// D3DXLoadMeshHierarchyFromXA keeps the frames and puts each frame's meshes
// in mesh containers, with the skin of their bones when they have one; the
// file's animation sets come back in a controller (two tracks) whose
// outputs are the named frames' matrices, or null when the file has none. Failures: D3DXERR_INVALIDDATA for a missing file and
// for one that is not a well-formed X file, E_OUTOFMEMORY for a compressed one that would expand past
// platform::d3dx::kMaxExpandedXFileBytes; nothing logged.
#pragma once

#include "platform/d3dx/D3DXFrame.h"
#include "platform/gfx/effects/D3DXBuffer.h"

#include <cstddef>

HRESULT D3DXLoadMeshFromXA(const char* file, DWORD options, IDirect3DDevice9* device, ID3DXBuffer** adjacency,
    ID3DXBuffer** materials, ID3DXBuffer** effectInstances, DWORD* numMaterials, ID3DXMesh** mesh);
HRESULT D3DXLoadMeshFromXInMemory(const void* data, DWORD size, DWORD options, IDirect3DDevice9* device,
    ID3DXBuffer** adjacency, ID3DXBuffer** materials, ID3DXBuffer** effectInstances, DWORD* numMaterials,
    ID3DXMesh** mesh);

HRESULT D3DXLoadMeshHierarchyFromXA(const char* file, DWORD options, IDirect3DDevice9* device,
    ID3DXAllocateHierarchy* allocator, void* userDataLoader, D3DXFRAME** rootFrame,
    ID3DXAnimationController** animationController);
HRESULT D3DXFrameDestroy(D3DXFRAME* rootFrame, ID3DXAllocateHierarchy* allocator);

// Vertex normals: the area-weighted normals of the faces that share each
// vertex, for clockwise front faces. The mesh needs a 3-float normal.
HRESULT D3DXComputeNormals(ID3DXMesh* mesh, const DWORD* adjacency);
// Tangents and binormals from texture set texStage into the TANGENT and
// BINORMAL elements of those indices (each may be absent).
HRESULT D3DXComputeTangent(ID3DXMesh* mesh, DWORD texStage, DWORD tangentIndex, DWORD binormalIndex,
    DWORD wrap, const DWORD* adjacency);
