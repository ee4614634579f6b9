/*
 * Checks a GLSL shader text without a device and wraps it up as code the device can build later.
 * The profile picks the stage, the text is checked against it, and EffectSource::ReadParameters
 * then lifts out the uniforms and their initialisers. A short main function calling the caller's
 * entry point is added, and the result goes into the code buffer, the uniforms into the constant
 * table. The file variant reads the text from disk and hands it to the in-memory one.
 */
#include "platform/gfx/effects/D3DXShader.h"

#include "platform/fs/Path.h"
#include "platform/fs/ReadFile.h"
#include "platform/fs/TextLines.h"
#include "platform/gfx/D3D9Types.h"
#include "platform/gfx/effects/EffectSource.h"

#include <regex>
#include <sstream>

namespace {

using platform::gfx::ShaderStage;

// The whole profile must match: "vs_2_0" gives Vertex and "ps_2_x" Pixel, while "vs_4_0" gives
// None, which Check reports as an error.
ShaderStage StageOfProfile(const std::string& profile)
{
    static const std::regex known(R"((vs|ps)_[1-3]_[0-9x])");
    std::smatch m;
    if (!std::regex_match(profile, m, known))
        return ShaderStage::None;
    return m[1] == "vs" ? ShaderStage::Vertex : ShaderStage::Pixel;
}

bool BracesBalance(const std::string& text)
{
    int depth = 0;
    for (char c : text) {
        depth += c == '{' ? 1 : c == '}' ? -1 : 0;
        // A closing brace ahead of its opening one fails at once: "}{" would otherwise end at
        // depth 0 and pass.
        if (depth < 0)
            return false;
    }
    return depth == 0;
}

// Why the text cannot be the stage's program, or empty when it can.
std::string Check(const std::string& text, ShaderStage stage, const std::string& entry)
{
    if (stage == ShaderStage::None)
        return "unknown shader profile";
    // The name goes into a regular expression below and later into the program text, so only a
    // plain identifier may pass.
    if (!std::regex_match(entry, std::regex(R"([A-Za-z_]\w*)")))
        return "bad entry point name";
    const std::string result = stage == ShaderStage::Vertex ? "void" : "vec4";
    // The opening brace is part of the pattern, so a mere prototype such as "vec4 Glow();" does
    // not count as the entry point.
    if (!std::regex_search(text, std::regex("\\b" + result + "\\s+" + entry + "\\s*\\(\\s*\\)\\s*\\{")))
        return "entry point " + result + " " + entry + "() not found";
    if (!BracesBalance(text))
        return "unbalanced braces";
    return {};
}

// Returns the failure code so that callers can end with it; a caller without an errors buffer
// loses the message.
HRESULT Fail(const std::string& message, LPD3DXBUFFER* errors)
{
    if (errors)
        *errors = new ID3DXBuffer(message);
    return E_FAIL;
}

} // namespace

HRESULT D3DXCompileShader(const char* source, UINT length, const void*, void*, const char* entry,
    const char* profile, DWORD, LPD3DXBUFFER* code, LPD3DXBUFFER* errors, LPD3DXCONSTANTTABLE* table)
{
    // The outputs are cleared before the arguments are checked, so a failed call leaves no old
    // pointer behind in them.
    if (code)
        *code = nullptr;
    if (errors)
        *errors = nullptr;
    if (table)
        *table = nullptr;
    if (!source || !entry || !profile || !code)
        return D3DERR_INVALIDCALL;
    const std::string text(source, length);
    const ShaderStage stage = StageOfProfile(profile);
    std::string error = Check(text, stage, entry);
    std::vector<platform::gfx::EffectParameter> uniforms;
    std::string body;
    // ReadParameters can fail too and reports through the same string, hence the second test after
    // it.
    if (error.empty())
        platform::gfx::EffectSource::ReadParameters(text, uniforms, body, error);
    if (!error.empty())
        return Fail(error, errors);
    // The wrapper follows the text because GLSL needs a function declared before its call. Entry
    // "Glow" in a pixel shader adds "vec4 PixelMain() { return Glow(); }".
    body += stage == ShaderStage::Vertex ? "\nvoid VertexMain() { " + std::string(entry) + "(); }\n"
                                         : "\nvec4 PixelMain() { return " + std::string(entry) + "(); }\n";
    *code = new ID3DXBuffer(platform::gfx::GlslShader::CompiledText(stage, body));
    if (table)
        *table = new ID3DXConstantTable(stage, uniforms);
    return D3D_OK;
}

HRESULT D3DXCompileShaderFromFileA(const char* file, const void* defines, void* include, const char* entry,
    const char* profile, DWORD flags, LPD3DXBUFFER* code, LPD3DXBUFFER* errors, LPD3DXCONSTANTTABLE* table)
{
    // Done here as well, because the returns below come before D3DXCompileShader could do it.
    if (code)
        *code = nullptr;
    if (!file)
        return D3DERR_INVALIDCALL;
    std::string source;
    std::string reason;
    if (!platform::fs::ReadWholeFile(file, &source, platform::fs::FileKind::kShader, &reason))
        return Fail(std::string("cannot open ") + file + ": " + reason, errors);
    // Saved by any editor: a byte-order mark is no program text.
    source = platform::fs::WithPlainLineEnds(source);
    return D3DXCompileShader(source.data(), UINT(source.size()), defines, include, entry, profile, flags, code,
        errors, table);
}
