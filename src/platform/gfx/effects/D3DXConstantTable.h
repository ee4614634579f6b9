// The named constants of a compiled shader, set by name for a device as the
// program's shader binding does. A table made by D3DXCompileShader hands
// each value to the device for its stage, where the shader's uniform of
// that name reads it at the next draw; a table made from names alone only
// keeps the values. A name the table does not declare is refused with a
// failure result and no message.
#pragma once

#include "platform/gfx/Direct3DShader9.h"
#include "platform/gfx/RefCounted.h"
#include "platform/math/D3DXMath.h"

#include <map>
#include <string>
#include <vector>

class IDirect3DDevice9;

using D3DXHANDLE = const char*;

class ID3DXConstantTable : public platform::gfx::RefCounted {
public:
    explicit ID3DXConstantTable(const std::vector<std::string>& declared);
    ID3DXConstantTable(platform::gfx::ShaderStage stage, const std::vector<platform::gfx::EffectParameter>& declared);

    HRESULT SetFloat(IDirect3DDevice9* device, D3DXHANDLE name, float value);
    HRESULT SetVector(IDirect3DDevice9* device, D3DXHANDLE name, const D3DXVECTOR4* value);
    HRESULT SetMatrix(IDirect3DDevice9* device, D3DXHANDLE name, const D3DXMATRIX* value);

    // The floats last set for the constant, or null when it was never set
    // or is not declared.
    const std::vector<float>* Find(D3DXHANDLE name) const;
    platform::gfx::ShaderStage Stage() const { return m_stage; }

protected:
    ~ID3DXConstantTable() override = default;

private:
    HRESULT Write(IDirect3DDevice9* device, D3DXHANDLE name, const float* values, std::size_t count);

    platform::gfx::ShaderStage m_stage = platform::gfx::ShaderStage::None;
    // Declared constants; an empty vector until the first value is set.
    std::map<std::string, std::vector<float>> m_values;
};

using LPD3DXCONSTANTTABLE = ID3DXConstantTable*;
