/*
 * Keeps a parsed effect together with its parameter values and leads the device through the passes
 * of a technique. The calls go Begin, BeginPass, draws, EndPass, End; a call out of turn fails and
 * changes nothing, except that End closes a pass still open. Setters and getters resolve a name
 * through Find to a range of floats inside the parameter. The binding given to the device points
 * at those same parameters, so values set during a pass need no new binding.
 */
#include "platform/gfx/effects/D3DXEffect.h"

#include "platform/gfx/DeviceTestHooks.h"
#include "platform/gfx/GfxBackend.h"
#include "platform/gfx/gl/GlBackend.h"

#include <cstdlib>
#include <cstring>

using platform::gfx::EffectParameter;
using platform::gfx::EffectPassBinding;
using platform::gfx::EffectPassSource;
using platform::gfx::EffectTechniqueSource;
using platform::gfx::ParameterType;

// The first technique is current until another is chosen. m_technique points into m_source, so the
// list of techniques must not be changed or moved afterwards.
ID3DXEffect::ID3DXEffect(IDirect3DDevice9* device, platform::gfx::EffectSource source)
    : m_device(device), m_source(std::move(source))
{
    m_device->AddRef();
    if (!m_source.techniques.empty())
        m_technique = &m_source.techniques.front();
}

ID3DXEffect::~ID3DXEffect()
{
    // Open work is closed while the device reference is still held. EndPass also takes back the
    // address of m_pass, which is about to vanish with this object.
    if (m_inPass)
        EndPass();
    if (m_begun)
        End();
    m_device->Release();
}

// Handles are compared by their text, not by address, so a plain technique name works wherever a
// handle is asked for.
const EffectTechniqueSource* ID3DXEffect::Technique(D3DXHANDLE name) const
{
    if (!name)
        return nullptr;
    for (const auto& technique : m_source.techniques)
        if (technique.name == name)
            return &technique;
    return nullptr;
}

// The handle points at the effect's own string and is good for as long as the effect lives.
D3DXHANDLE ID3DXEffect::GetTechniqueByName(const char* name) const
{
    const EffectTechniqueSource* technique = Technique(name);
    return technique ? technique->name.c_str() : nullptr;
}

// Hands back the caller's own pointer, so the handle lasts as long as that string does. An element
// such as "name[3]" is accepted if the array has it.
D3DXHANDLE ID3DXEffect::GetParameterByName(D3DXHANDLE parent, const char* name) const
{
    return Find(name).parameter ? name : nullptr;
}

HRESULT ID3DXEffect::SetTechnique(D3DXHANDLE name)
{
    const EffectTechniqueSource* technique = Technique(name);
    if (!technique)
        return D3DERR_INVALIDCALL;
    m_technique = technique;
    return D3D_OK;
}

D3DXHANDLE ID3DXEffect::GetCurrentTechnique() const
{
    return m_technique ? m_technique->name.c_str() : nullptr;
}

EffectPassBinding ID3DXEffect::Binding(const EffectTechniqueSource& technique, const EffectPassSource& pass) const
{
    EffectPassBinding binding;
    binding.effectName = m_source.name;
    binding.techniqueName = technique.name;
    binding.passName = pass.name;
    std::string defines;
    // The defines go in front of the shared code and the program, so both see them. They are also
    // part of the key, which keeps one program built with different defines apart.
    for (const auto& [name, value] : pass.defines)
        defines += "#define " + name + " " + value + "\n";
    binding.vertexKey = m_source.name + ":" + pass.vertex + ":" + defines;
    // The pass must name a program that the source holds, as at() throws for an unknown one. A
    // pass without a pixel program leaves the pixel key and source empty.
    binding.vertexSource = defines + m_source.common + m_source.vertexPrograms.at(pass.vertex);
    if (!pass.pixel.empty()) {
        binding.pixelKey = m_source.name + ":" + pass.pixel + ":" + defines;
        binding.pixelSource = defines + m_source.common + m_source.pixelPrograms.at(pass.pixel);
    }
    binding.parameters = &m_source.parameters;
    return binding;
}

HRESULT ID3DXEffect::ValidateTechnique(D3DXHANDLE name)
{
    const EffectTechniqueSource* technique = Technique(name);
    if (!technique)
        return D3DERR_INVALIDCALL;
    const DWORD shader = platform::gfx::DeviceTestHooks::Get().shaderVersion;
    // Programs are test-built only on the GL backend; with another backend the cast gives null and
    // the shader version alone decides. The current technique is not touched.
    auto* gl = dynamic_cast<platform::gfx::GlBackend*>(&m_device->Backend());
    for (const auto& pass : technique->passes) {
        if (pass.shaderVersion > shader)
            return E_FAIL;
        if (gl && !gl->BuildsProgram(Binding(*technique, pass)))
            return E_FAIL;
    }
    return D3D_OK;
}

HRESULT ID3DXEffect::Begin(UINT* passes, DWORD flags)
{
    if (!m_technique || m_begun)
        return D3DERR_INVALIDCALL;
    m_begun = true;
    m_restoreStates = (flags & D3DXFX_DONOTSAVESTATE) == 0;
    m_savedStates.clear();
    // The states of all passes are saved here, before the first pass changes one. A state used by
    // two passes is saved twice with the same value, which does no harm. Without saving, the list
    // stays empty and End has nothing to restore.
    if (m_restoreStates)
        for (const auto& pass : m_technique->passes)
            for (const auto& [state, value] : pass.states)
                m_savedStates.emplace_back(state, m_device->State().rs[state]);
    if (passes)
        *passes = UINT(m_technique->passes.size());
    return D3D_OK;
}

HRESULT ID3DXEffect::BeginPass(UINT index)
{
    if (!m_begun || m_inPass || index >= m_technique->passes.size())
        return D3DERR_INVALIDCALL;
    const EffectPassSource& pass = m_technique->passes[index];
    for (const auto& [state, value] : pass.states)
        m_device->SetRenderState(D3DRENDERSTATETYPE(state), value);
    // The binding is kept in a member because the device is given its address, which has to stay
    // good after this call returns.
    m_pass = Binding(*m_technique, pass);
    m_device->SetEffectPass(&m_pass);
    m_inPass = true;
    return D3D_OK;
}

// There is nothing to send, since the binding refers to the live parameters; the call just checks
// that a pass is open.
HRESULT ID3DXEffect::CommitChanges()
{
    return m_inPass ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT ID3DXEffect::EndPass()
{
    if (!m_inPass)
        return D3DERR_INVALIDCALL;
    // Render states set by the pass stay in force until End, so a following pass starts from them.
    m_device->SetEffectPass(nullptr);
    m_inPass = false;
    return D3D_OK;
}

HRESULT ID3DXEffect::End()
{
    if (!m_begun)
        return D3DERR_INVALIDCALL;
    if (m_inPass)
        EndPass();
    // Goes backwards, so that the value saved first for a state is the one written last.
    for (auto it = m_savedStates.rbegin(); it != m_savedStates.rend(); ++it)
        m_device->SetRenderState(D3DRENDERSTATETYPE(it->first), it->second);
    m_begun = false;
    return D3D_OK;
}

// ---------------------------------------------------------------------------
// Parameters

ID3DXEffect::Slot ID3DXEffect::Find(D3DXHANDLE name) const
{
    // An empty slot, with a null parameter, is the answer for a missing name, a malformed index or
    // an element out of range. For 8 elements of 4 floats, "name[3]" gives offset 12 and 4 floats,
    // while the bare name gives offset 0 and all 32.
    Slot slot;
    if (!name)
        return slot;
    std::string base = name;
    long index = -1;
    // "name[3]" addresses one element of an array.
    if (const auto open = base.find('['); open != std::string::npos) {
        char* end = nullptr;
        index = std::strtol(base.c_str() + open + 1, &end, 10);
        // Refuses "a[]", "a[x]", "a[1]b" and negative indices: digits must be followed by the
        // closing bracket and then the end of the string.
        if (end == base.c_str() + open + 1 || *end != ']' || end[1] != '\0' || index < 0)
            return slot;
        base.resize(open);
    }
    for (const EffectParameter& parameter : m_source.parameters) {
        if (parameter.name != base)
            continue;
        if (index >= parameter.elements)
            return slot;
        // The cast lets const getters and the setters share this lookup. Getters must only read
        // through the slot.
        auto* writable = const_cast<EffectParameter*>(&parameter);
        slot.parameter = writable;
        slot.floats = std::size_t(parameter.floatsPerElement) * (index < 0 ? parameter.elements : 1);
        slot.offset = index < 0 ? 0 : std::size_t(index) * parameter.floatsPerElement;
        return slot;
    }
    return slot;
}

HRESULT ID3DXEffect::Write(D3DXHANDLE name, const float* values, std::size_t count)
{
    const Slot slot = Find(name);
    if (!slot.parameter || slot.parameter->type == ParameterType::Sampler)
        return D3DERR_INVALIDCALL;
    // Extra floats are dropped: a vec3 parameter keeps x, y, z of a vector.
    const std::size_t n = std::min(count, slot.floats);
    // The slot bounds the copy, so a write to "name[3]" cannot spill into element 4. With fewer
    // floats than the slot holds, the rest keep their old values.
    std::copy(values, values + n, slot.parameter->values.begin() + std::ptrdiff_t(slot.offset));
    return D3D_OK;
}

HRESULT ID3DXEffect::SetFloat(D3DXHANDLE name, float value)
{
    return Write(name, &value, 1);
}

HRESULT ID3DXEffect::SetFloatArray(D3DXHANDLE name, const float* values, UINT count)
{
    return values ? Write(name, values, count) : D3DERR_INVALIDCALL;
}

// Values are stored as floats whatever the declared type, so integers beyond 16777216 may be
// rounded.
HRESULT ID3DXEffect::SetInt(D3DXHANDLE name, int value)
{
    const float f = float(value);
    return Write(name, &f, 1);
}

HRESULT ID3DXEffect::SetBool(D3DXHANDLE name, BOOL value)
{
    return SetInt(name, value ? 1 : 0);
}

HRESULT ID3DXEffect::SetVector(D3DXHANDLE name, const D3DXVECTOR4* value)
{
    // Looked up here for the component count, then again in Write. With a bare array name only the
    // first element changes.
    const Slot slot = Find(name);
    if (!value || !slot.parameter)
        return D3DERR_INVALIDCALL;
    // Each element takes as many components as it has, from one vector.
    return Write(name, &value->x, std::min<std::size_t>(4, std::size_t(slot.parameter->floatsPerElement)));
}

HRESULT ID3DXEffect::SetVectorArray(D3DXHANDLE name, const D3DXVECTOR4* values, UINT count)
{
    const Slot slot = Find(name);
    if (!values || !slot.parameter || slot.parameter->type != ParameterType::Vector)
        return D3DERR_INVALIDCALL;
    const std::size_t per = std::size_t(slot.parameter->floatsPerElement);
    // The source advances by four floats and the target by the element's own size, so one block
    // copy would not do: for three-component elements, vector 1 is written from float 3. Vectors
    // past the end of the slot are dropped and the call still succeeds.
    for (UINT i = 0; i < count && (i + 1) * per <= slot.floats; ++i)
        std::copy(&values[i].x, &values[i].x + per,
            slot.parameter->values.begin() + std::ptrdiff_t(slot.offset + i * per));
    return D3D_OK;
}

HRESULT ID3DXEffect::SetMatrix(D3DXHANDLE name, const D3DXMATRIX* value)
{
    return value ? Write(name, &value->_11, 16) : D3DERR_INVALIDCALL;
}

// Copies all matrices as one run of floats, which relies on each being 16 floats with no padding
// between them. Those that do not fit are dropped by Write.
HRESULT ID3DXEffect::SetMatrixArray(D3DXHANDLE name, const D3DXMATRIX* values, UINT count)
{
    return values ? Write(name, &values->_11, std::size_t(count) * 16) : D3DERR_INVALIDCALL;
}

HRESULT ID3DXEffect::SetValue(D3DXHANDLE name, const void* data, UINT bytes)
{
    if (!data)
        return D3DERR_INVALIDCALL;
    const Slot slot = Find(name);
    // An unknown name skips this branch and a sampler enters it; Write refuses both.
    if (slot.parameter && slot.parameter->type != ParameterType::Float && slot.parameter->type != ParameterType::Vector
        && slot.parameter->type != ParameterType::Matrix) {
        // Integers and booleans arrive as 32-bit integers.
        std::vector<float> values(bytes / 4);
        // Copied byte by byte into an integer, as the caller's data need not be aligned. Bytes
        // left over after the last group of four are ignored: 10 bytes give two values.
        for (std::size_t i = 0; i < values.size(); ++i) {
            std::int32_t v;
            std::memcpy(&v, static_cast<const BYTE*>(data) + i * 4, 4);
            values[i] = float(v);
        }
        return Write(name, values.data(), values.size());
    }
    std::vector<float> values(bytes / 4);
    std::memcpy(values.data(), data, values.size() * 4);
    return Write(name, values.data(), values.size());
}

HRESULT ID3DXEffect::SetTexture(D3DXHANDLE name, IDirect3DTexture9* texture)
{
    const Slot slot = Find(name);
    if (!slot.parameter || slot.parameter->type != ParameterType::Sampler)
        return D3DERR_INVALIDCALL;
    // Null is accepted and leaves the sampler without a texture.
    slot.parameter->texture = texture;
    return D3D_OK;
}

HRESULT ID3DXEffect::GetFloat(D3DXHANDLE name, float* value) const
{
    const Slot slot = Find(name);
    if (!value || !slot.parameter || slot.floats == 0)
        return D3DERR_INVALIDCALL;
    *value = slot.parameter->values[slot.offset];
    return D3D_OK;
}

// The fraction is cut off towards zero, so 2.7 reads as 2. On failure the caller's value is left
// as it was.
HRESULT ID3DXEffect::GetInt(D3DXHANDLE name, int* value) const
{
    float f = 0;
    const HRESULT hr = GetFloat(name, &f);
    if (SUCCEEDED(hr))
        *value = int(f);
    return hr;
}

HRESULT ID3DXEffect::GetVector(D3DXHANDLE name, D3DXVECTOR4* value) const
{
    const Slot slot = Find(name);
    if (!value || !slot.parameter || slot.parameter->type != ParameterType::Vector)
        return D3DERR_INVALIDCALL;
    *value = D3DXVECTOR4(0, 0, 0, 0);
    // Components the parameter lacks stay zero, so a three-component vector reads back with w at
    // 0.
    for (int i = 0; i < slot.parameter->floatsPerElement && i < 4; ++i)
        (&value->x)[i] = slot.parameter->values[slot.offset + std::size_t(i)];
    return D3D_OK;
}

HRESULT ID3DXEffect::GetMatrix(D3DXHANDLE name, D3DXMATRIX* value) const
{
    const Slot slot = Find(name);
    if (!value || !slot.parameter || slot.parameter->type != ParameterType::Matrix)
        return D3DERR_INVALIDCALL;
    // Starts at the slot's offset, so a bare array name yields the first matrix and "name[2]" the
    // third.
    std::copy(slot.parameter->values.begin() + std::ptrdiff_t(slot.offset),
        slot.parameter->values.begin() + std::ptrdiff_t(slot.offset + 16), &value->_11);
    return D3D_OK;
}
