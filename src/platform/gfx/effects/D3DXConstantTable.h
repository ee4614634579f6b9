// The named constants of an assembled shader: values set by name for a
// device, as the program's shader binding does.
//
// First version: the device runs no assembled shaders yet, so a table only
// keeps the values of the constants it declares (given when it is made), for
// the shader that will read them. A name the table does not declare is
// refused with a failure result and no message.
#pragma once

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

    HRESULT SetFloat(IDirect3DDevice9* device, D3DXHANDLE name, float value);
    HRESULT SetVector(IDirect3DDevice9* device, D3DXHANDLE name, const D3DXVECTOR4* value);
    HRESULT SetMatrix(IDirect3DDevice9* device, D3DXHANDLE name, const D3DXMATRIX* value);

    // The floats last set for the constant, or null when it was never set
    // or is not declared.
    const std::vector<float>* Find(D3DXHANDLE name) const;

protected:
    ~ID3DXConstantTable() override = default;

private:
    HRESULT Write(D3DXHANDLE name, const float* values, std::size_t count);

    // Declared constants; an empty vector until the first value is set.
    std::map<std::string, std::vector<float>> m_values;
};

using LPD3DXCONSTANTTABLE = ID3DXConstantTable*;
