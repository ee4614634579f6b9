/*
 * Puts a line naming the stage before a shader's body, checks and removes it again on reading, and
 * gives each new shader a key.
 */
#include "platform/gfx/Direct3DShader9.h"

#include <cstring>

namespace platform::gfx {

namespace {

const char* StageLine(ShaderStage stage)
{
    return stage == ShaderStage::Vertex ? "//! vertex shader\n" : "//! pixel shader\n";
}

} // namespace

GlslShader::GlslShader(ShaderStage stage, std::string source, std::vector<EffectParameter> uniforms)
    : m_stage(stage), m_source(std::move(source)), m_uniforms(std::move(uniforms))
{
    // Both stages share the count, so a vertex shader followed by a pixel shader get `vs:1` and
    // `ps:2`.
    static unsigned serial = 0;
    m_key = std::string(stage == ShaderStage::Vertex ? "vs:" : "ps:") + std::to_string(++serial);
}

std::string GlslShader::CompiledText(ShaderStage stage, const std::string& body)
{
    return StageLine(stage) + body;
}

bool GlslShader::ReadCompiled(const char* text, ShaderStage stage, std::string& body)
{
    if (!text)
        return false;
    const char* line = StageLine(stage);
    if (std::strncmp(text, line, std::strlen(line)) != 0)
        return false;
    body = text + std::strlen(line);
    return true;
}

} // namespace platform::gfx
