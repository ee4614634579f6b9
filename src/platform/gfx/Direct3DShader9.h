// Vertex and pixel shaders made from GLSL text of ours (made by
// D3DXCompileShader). A vertex shader is a program body with
// `void VertexMain()` writing the device's outputs (SetClipPosition, oD0,
// oD1, oT0 to oT3, oFog); a pixel shader one with `vec4 PixelMain()` reading
// them, and the stages' textures as samp0 to samp3. Either one runs with
// the fixed-function emulation of the other stage, which writes and reads
// the same outputs. Their uniforms take the values that constant tables set
// on the device by name.
#pragma once

#include "platform/gfx/EffectPassBinding.h"
#include "platform/gfx/RefCounted.h"

#include <string>
#include <vector>

namespace platform::gfx {

enum class ShaderStage { None, Vertex, Pixel };

class GlslShader : public RefCounted {
public:
    GlslShader(ShaderStage stage, std::string source, std::vector<EffectParameter> uniforms);

    ShaderStage Stage() const { return m_stage; }
    const std::string& Source() const { return m_source; }
    // Different for every shader made: the backend's programs are keyed on it.
    const std::string& Key() const { return m_key; }
    const std::vector<EffectParameter>& Uniforms() const { return m_uniforms; }

    // The text a compiled shader carries: a first line naming its stage,
    // then the program body.
    static std::string CompiledText(ShaderStage stage, const std::string& body);
    // Reads compiled text; false when it is not one of the stage's.
    static bool ReadCompiled(const char* text, ShaderStage stage, std::string& body);

protected:
    ~GlslShader() override = default;

private:
    ShaderStage m_stage;
    std::string m_source;
    std::string m_key;
    std::vector<EffectParameter> m_uniforms;
};

} // namespace platform::gfx

class IDirect3DVertexShader9 : public platform::gfx::GlslShader {
public:
    using GlslShader::GlslShader;
};

class IDirect3DPixelShader9 : public platform::gfx::GlslShader {
public:
    using GlslShader::GlslShader;
};
