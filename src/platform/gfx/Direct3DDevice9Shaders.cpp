// Shaders set outside effects: making them, and binding them with their
// stages' constants as a pass of their own.
#include "platform/gfx/Direct3DDevice9.h"

#include "platform/gfx/effects/EffectSource.h"
#include "platform/gfx/gl/GlBackend.h"

namespace {

using platform::gfx::EffectParameter;
using platform::gfx::GlslShader;
using platform::gfx::ShaderStage;

// Both create calls go through here: the text is checked for its stage, its uniforms are read, and
// the new shader is handed over only once `builds` accepts it. After the null check on `shader`,
// each failure leaves `*shader` null.
template <class Shader>
HRESULT MakeShader(IDirect3DDevice9* device, const DWORD* function, ShaderStage stage, Shader** shader,
    bool (IDirect3DDevice9::*builds)(const GlslShader&))
{
    if (!shader)
        return D3DERR_INVALIDCALL;
    *shader = nullptr;
    std::string body;
    // `function` is read as text that starts with its stage's line. A null pointer, or a pixel
    // shader's text given for the vertex stage, ends here.
    if (!GlslShader::ReadCompiled(reinterpret_cast<const char*>(function), stage, body))
        return D3DERR_INVALIDCALL;
    std::vector<EffectParameter> uniforms;
    std::string stripped, error;
    // The shader is made from the text this call gives back in `stripped`, not from `body`; the
    // error text is not passed on.
    if (!platform::gfx::EffectSource::ReadParameters(body, uniforms, stripped, error))
        return D3DERR_INVALIDCALL;
    auto* made = new Shader(stage, stripped, uniforms);
    if (!(device->*builds)(*made)) {
        made->Release();
        return E_FAIL;
    }
    *shader = made;
    return D3D_OK;
}

// The uniforms of a shader that its stage's constants give a whole value.
void AddSetUniforms(const GlslShader& shader, const std::map<std::string, std::vector<float>>& constants,
    std::vector<EffectParameter>& parameters)
{
    for (const EffectParameter& uniform : shader.Uniforms()) {
        // Samplers take no values from the float constants.
        if (uniform.type == platform::gfx::ParameterType::Sampler)
            continue;
        const auto found = constants.find(uniform.name);
        // The count is in floats: an array of 4 elements of 4 floats needs 16, so 12 stored floats
        // leave the uniform out and 20 give it their first 16.
        const std::size_t needed = std::size_t(uniform.elements * uniform.floatsPerElement);
        if (found == constants.end() || found->second.size() < needed)
            continue;
        // Works on a copy, so the shader's own uniform list stays as it was made and can be bound
        // again with other values.
        EffectParameter parameter = uniform;
        parameter.values.assign(found->second.begin(), found->second.begin() + std::ptrdiff_t(needed));
        parameters.push_back(std::move(parameter));
    }
}

} // namespace

// Tries the shader in a pass of its own, so a text that does not build is refused at creation
// rather than at the first draw. A backend other than OpenGL accepts any shader.
bool IDirect3DDevice9::BuildsShader(const GlslShader& shader)
{
    auto* gl = dynamic_cast<platform::gfx::GlBackend*>(m_backend.get());
    if (!gl)
        return true;
    platform::gfx::EffectPassBinding pass;
    if (shader.Stage() == ShaderStage::Vertex) {
        pass.vertexKey = shader.Key();
        pass.vertexSource = shader.Source();
    } else {
        // Built with the fixed-function vertex stage, which feeds it when no
        // vertex shader is set.
        pass.pixelKey = shader.Key();
        pass.pixelSource = shader.Source();
    }
    return gl->BuildsProgram(pass);
}

HRESULT IDirect3DDevice9::CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader)
{
    return MakeShader(this, function, ShaderStage::Vertex, shader, &IDirect3DDevice9::BuildsShader);
}

HRESULT IDirect3DDevice9::CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader)
{
    return MakeShader(this, function, ShaderStage::Pixel, shader, &IDirect3DDevice9::BuildsShader);
}

// Refills the shared pass from the bound shaders and the device's constants. The parameters are
// gathered anew on each call, because constants can change while the shaders stay the same.
void IDirect3DDevice9::BindShaders()
{
    const IDirect3DVertexShader9* vertex = m_state.vertexShader.Get();
    const IDirect3DPixelShader9* pixel = m_state.pixelShader.Get();
    m_shaderParameters.clear();
    if (vertex)
        AddSetUniforms(*vertex, m_vertexConstants, m_shaderParameters);
    if (pixel)
        AddSetUniforms(*pixel, m_pixelConstants, m_shaderParameters);
    // The texts are copied only when the shaders change; an empty key leaves
    // the stage to the fixed function.
    const std::string vertexKey = vertex ? vertex->Key() : std::string();
    if (m_shaderPass.vertexKey != vertexKey) {
        m_shaderPass.vertexKey = vertexKey;
        m_shaderPass.vertexSource = vertex ? vertex->Source() : std::string();
    }
    const std::string pixelKey = pixel ? pixel->Key() : std::string();
    if (m_shaderPass.pixelKey != pixelKey) {
        m_shaderPass.pixelKey = pixelKey;
        m_shaderPass.pixelSource = pixel ? pixel->Source() : std::string();
    }
    // The pass only points at the device's own list, so clearing or refilling that list changes
    // what the pass sees.
    m_shaderPass.parameters = &m_shaderParameters;
}
