// The frames and containers of a loaded hierarchy as the loader gives them:
// plain records, each container keeping its mesh and skin (one reference
// each); destroyed frames are counted.
#pragma once

#include "platform/d3dx/D3DX.h"

#include <cstring>

namespace nulltest {

class TestAllocator : public ID3DXAllocateHierarchy {
public:
    HRESULT CreateFrame(const char* name, D3DXFRAME** frame) override
    {
        *frame = new D3DXFRAME{};
        (*frame)->Name = new char[std::strlen(name) + 1];
        std::strcpy((*frame)->Name, name);
        return S_OK;
    }
    HRESULT CreateMeshContainer(const char*, const D3DXMESHDATA* data, const D3DXMATERIAL*, const D3DXEFFECTINSTANCE*,
        DWORD materials, const DWORD*, ID3DXSkinInfo* skin, D3DXMESHCONTAINER** container) override
    {
        *container = new D3DXMESHCONTAINER{};
        (*container)->MeshData = *data;
        (*container)->NumMaterials = materials;
        data->pMesh->AddRef();
        (*container)->pSkinInfo = skin;
        if (skin)
            skin->AddRef();
        return S_OK;
    }
    HRESULT DestroyFrame(D3DXFRAME* frame) override
    {
        delete[] frame->Name;
        delete frame;
        ++destroyed;
        return S_OK;
    }
    HRESULT DestroyMeshContainer(D3DXMESHCONTAINER* container) override
    {
        container->MeshData.pMesh->Release();
        if (container->pSkinInfo)
            container->pSkinInfo->Release();
        delete container;
        return S_OK;
    }
    int destroyed = 0;
};

} // namespace nulltest
