#include "platform/gfx/effects/D3DXConstantTable.h"

#include "platform/gfx/D3D9Types.h"

ID3DXConstantTable::ID3DXConstantTable(const std::vector<std::string>& declared)
{
    for (const std::string& name : declared)
        m_values[name];
}

HRESULT ID3DXConstantTable::SetFloat(IDirect3DDevice9*, D3DXHANDLE name, float value)
{
    return Write(name, &value, 1);
}

HRESULT ID3DXConstantTable::SetVector(IDirect3DDevice9*, D3DXHANDLE name, const D3DXVECTOR4* value)
{
    if (!value)
        return D3DERR_INVALIDCALL;
    const float values[4] = {value->x, value->y, value->z, value->w};
    return Write(name, values, 4);
}

HRESULT ID3DXConstantTable::SetMatrix(IDirect3DDevice9*, D3DXHANDLE name, const D3DXMATRIX* value)
{
    if (!value)
        return D3DERR_INVALIDCALL;
    return Write(name, &value->_11, 16);
}

HRESULT ID3DXConstantTable::Write(D3DXHANDLE name, const float* values, std::size_t count)
{
    if (!name)
        return D3DERR_INVALIDCALL;
    const auto found = m_values.find(name);
    if (found == m_values.end())
        return D3DERR_INVALIDCALL;
    found->second.assign(values, values + count);
    return D3D_OK;
}

const std::vector<float>* ID3DXConstantTable::Find(D3DXHANDLE name) const
{
    const auto found = name ? m_values.find(name) : m_values.end();
    if (found == m_values.end() || found->second.empty())
        return nullptr;
    return &found->second;
}
