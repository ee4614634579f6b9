/*
 * Stores the values of named shader constants and, for a table tied to a shader stage, passes each
 * new value on to the device. The constructors fix the set of names, and the setters turn their
 * argument into floats and go through Write, which refuses names outside that set.
 */
#include "platform/gfx/effects/D3DXConstantTable.h"

#include "platform/gfx/D3D9Types.h"
#include "platform/gfx/Direct3DDevice9.h"

ID3DXConstantTable::ID3DXConstantTable(const std::vector<std::string>& declared)
{
    // Indexing the map creates the entry with an empty vector, which marks a constant as declared
    // but not yet set. A repeated name ends up as one entry.
    for (const std::string& name : declared)
        m_values[name];
}

ID3DXConstantTable::ID3DXConstantTable(platform::gfx::ShaderStage stage,
    const std::vector<platform::gfx::EffectParameter>& declared)
    : m_stage(stage)
{
    for (const auto& parameter : declared)
        m_values[parameter.name];
}

HRESULT ID3DXConstantTable::SetFloat(IDirect3DDevice9* device, D3DXHANDLE name, float value)
{
    return Write(device, name, &value, 1);
}

HRESULT ID3DXConstantTable::SetVector(IDirect3DDevice9* device, D3DXHANDLE name, const D3DXVECTOR4* value)
{
    if (!value)
        return D3DERR_INVALIDCALL;
    const float values[4] = {value->x, value->y, value->z, value->w};
    return Write(device, name, values, 4);
}

HRESULT ID3DXConstantTable::SetMatrix(IDirect3DDevice9* device, D3DXHANDLE name, const D3DXMATRIX* value)
{
    if (!value)
        return D3DERR_INVALIDCALL;
    return Write(device, name, &value->_11, 16);
}

HRESULT ID3DXConstantTable::Write(IDirect3DDevice9* device, D3DXHANDLE name, const float* values, std::size_t count)
{
    if (!name)
        return D3DERR_INVALIDCALL;
    const auto found = m_values.find(name);
    if (found == m_values.end())
        return D3DERR_INVALIDCALL;
    // The old value is replaced whole, length included: a float set after a vector leaves one
    // float. It is stored even without a device, so Find sees it either way.
    found->second.assign(values, values + count);
    if (device && m_stage != platform::gfx::ShaderStage::None)
        device->SetShaderConstant(m_stage, found->first, found->second);
    return D3D_OK;
}

const std::vector<float>* ID3DXConstantTable::Find(D3DXHANDLE name) const
{
    const auto found = name ? m_values.find(name) : m_values.end();
    if (found == m_values.end() || found->second.empty())
        return nullptr;
    return &found->second;
}
