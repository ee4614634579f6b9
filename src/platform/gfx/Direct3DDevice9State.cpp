// The device's state setters and getters. Out-of-range states, stages and
// lights are refused rather than written past the tables.
#include "platform/gfx/Direct3DDevice9.h"

namespace {

// State 0 is no render state, so the valid range starts at 1 and ends just below the table's size.
bool ValidRenderState(D3DRENDERSTATETYPE state)
{
    return state > 0 && state < D3DRS_COUNT;
}

// Serves samplers as well as texture stages, since the texture, the stage states and the sampler
// states of one number share an entry in `m_state.stages`.
bool ValidStage(DWORD stage)
{
    return stage < D3DMAXSTAGES;
}

// Finds the matrix that a transform type names inside the given state, so that setter and getter
// share one mapping. The result points into `state`; a type with no matrix here gives null, which
// both callers turn into an error.
D3DMATRIX* TransformSlot(platform::gfx::DeviceState& state, D3DTRANSFORMSTATETYPE type)
{
    switch (type) {
    case D3DTS_WORLD: return &state.world;
    case D3DTS_VIEW: return &state.view;
    case D3DTS_PROJECTION: return &state.projection;
    case D3DTS_TEXTURE0:
    case D3DTS_TEXTURE1:
    case D3DTS_TEXTURE2:
    // The texture types are consecutive, so the difference is the index: D3DTS_TEXTURE2 gives
    // `textureTransform[2]`.
    case D3DTS_TEXTURE3: return &state.textureTransform[type - D3DTS_TEXTURE0];
    }
    return nullptr;
}

} // namespace

HRESULT IDirect3DDevice9::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    if (!ValidRenderState(state))
        return D3DERR_INVALIDCALL;
    // The value is stored as it comes; only the state's number is checked.
    m_state.rs[state] = value;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) const
{
    if (!ValidRenderState(state) || !value)
        return D3DERR_INVALIDCALL;
    *value = m_state.rs[state];
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    // Both ends of the type are checked because it indexes `tss` directly: 0 is not a stage state
    // and D3DTSS_COUNT is one past the last.
    if (!ValidStage(stage) || type == 0 || type >= D3DTSS_COUNT)
        return D3DERR_INVALIDCALL;
    m_state.stages[stage].tss[type] = value;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) const
{
    if (!ValidStage(stage) || type == 0 || type >= D3DTSS_COUNT || !value)
        return D3DERR_INVALIDCALL;
    *value = m_state.stages[stage].tss[type];
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value)
{
    // The sampler number is a stage number, so samplers past the last texture stage are refused
    // too.
    if (!ValidStage(sampler) || type == 0 || type >= D3DSAMP_COUNT)
        return D3DERR_INVALIDCALL;
    m_state.stages[sampler].samp[type] = value;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) const
{
    if (!ValidStage(sampler) || type == 0 || type >= D3DSAMP_COUNT || !value)
        return D3DERR_INVALIDCALL;
    *value = m_state.stages[sampler].samp[type];
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTexture(DWORD stage, IDirect3DTexture9* texture)
{
    if (!ValidStage(stage))
        return D3DERR_INVALIDCALL;
    // A null texture is accepted and leaves the stage without one.
    m_state.stages[stage].texture.Reset(texture);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetTexture(DWORD stage, IDirect3DTexture9** texture) const
{
    if (!ValidStage(stage) || !texture)
        return D3DERR_INVALIDCALL;
    *texture = m_state.stages[stage].texture.Get();
    // The caller gets a reference of its own and must release it. An empty stage gives null and
    // still counts as success.
    if (*texture)
        (*texture)->AddRef();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix)
{
    D3DMATRIX* slot = TransformSlot(m_state, type);
    // The slot is checked before the copy, so an unknown type or a null matrix leaves the state
    // unchanged.
    if (!slot || !matrix)
        return D3DERR_INVALIDCALL;
    *slot = *matrix;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) const
{
    // The cast only lets the const getter share the lookup; the matrix is read through the
    // pointer, not written.
    D3DMATRIX* slot = TransformSlot(const_cast<platform::gfx::DeviceState&>(m_state), type);
    if (!slot || !matrix)
        return D3DERR_INVALIDCALL;
    *matrix = *slot;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetViewport(const D3DVIEWPORT9* viewport)
{
    // A viewport with no area is refused and the earlier one stays in force.
    if (!viewport || viewport->Width == 0 || viewport->Height == 0)
        return D3DERR_INVALIDCALL;
    m_state.viewport = *viewport;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetViewport(D3DVIEWPORT9* viewport) const
{
    if (!viewport)
        return D3DERR_INVALIDCALL;
    *viewport = m_state.viewport;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetMaterial(const D3DMATERIAL9* material)
{
    if (!material)
        return D3DERR_INVALIDCALL;
    m_state.material = *material;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetMaterial(D3DMATERIAL9* material) const
{
    if (!material)
        return D3DERR_INVALIDCALL;
    *material = m_state.material;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetLight(DWORD index, const D3DLIGHT9* light)
{
    if (index >= D3DMAXLIGHTS || !light)
        return D3DERR_INVALIDCALL;
    // Storing a light does not switch it on; LightEnable keeps that in a separate table, so the
    // two calls may come in either order.
    m_state.lights[index] = *light;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetLight(DWORD index, D3DLIGHT9* light) const
{
    if (index >= D3DMAXLIGHTS || !light)
        return D3DERR_INVALIDCALL;
    *light = m_state.lights[index];
    return D3D_OK;
}

HRESULT IDirect3DDevice9::LightEnable(DWORD index, BOOL enable)
{
    if (index >= D3DMAXLIGHTS)
        return D3DERR_INVALIDCALL;
    // Any nonzero value counts as on, so enabling with 2 reads back as TRUE.
    m_state.lightEnabled[index] = enable != FALSE;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetLightEnable(DWORD index, BOOL* enable) const
{
    if (index >= D3DMAXLIGHTS || !enable)
        return D3DERR_INVALIDCALL;
    *enable = m_state.lightEnabled[index] ? TRUE : FALSE;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetFVF(DWORD fvf)
{
    // A vertex format and a declaration are two ways to describe the same vertices, so setting the
    // format drops the declaration, even when `fvf` is 0.
    m_state.fvf = fvf;
    m_state.declaration.Reset(nullptr);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetFVF(DWORD* fvf) const
{
    if (!fvf)
        return D3DERR_INVALIDCALL;
    *fvf = m_state.fvf;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration)
{
    // A declaration clears the vertex format, and GetFVF then gives 0. A null one removes only the
    // declaration and leaves the format as it was.
    m_state.declaration.Reset(declaration);
    if (declaration)
        m_state.fvf = 0;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride)
{
    // The state holds a single vertex stream, so a number other than 0 is refused before anything
    // is changed.
    if (stream != 0)
        return D3DERR_INVALIDCALL;
    // Buffer, offset and stride are replaced together; a null buffer is accepted and still sets
    // the other two.
    m_state.streamSource.Reset(buffer);
    m_state.streamOffset = offset;
    m_state.streamStride = stride;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetIndices(IDirect3DIndexBuffer9* indices)
{
    m_state.indices.Reset(indices);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetVertexShader(IDirect3DVertexShader9* shader)
{
    // Only the binding changes here; the shader's text and constants reach the pass in
    // BindShaders. Null leaves the vertex stage to the fixed function.
    m_state.vertexShader.Reset(shader);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetPixelShader(IDirect3DPixelShader9* shader)
{
    // As with the vertex shader, null leaves the stage to the fixed function, and BindShaders does
    // the rest.
    m_state.pixelShader.Reset(shader);
    return D3D_OK;
}

void IDirect3DDevice9::SetShaderConstant(platform::gfx::ShaderStage stage, const std::string& name,
    const std::vector<float>& values)
{
    // Constants belong to the device and not to a shader, so they outlast a change of shader and
    // reach any later one with a uniform of that name. The whole vector is replaced: 4 floats set
    // after 16 leave 4. ShaderStage::None is ignored.
    if (stage == platform::gfx::ShaderStage::Vertex)
        m_vertexConstants[name] = values;
    else if (stage == platform::gfx::ShaderStage::Pixel)
        m_pixelConstants[name] = values;
}
