// Drawing: the program (fixed-function emulation or an effect pass), its
// uniforms, the render states and the vertex attributes.
#include "platform/gfx/gl/GlBackend.h"

#include "platform/gfx/DeviceTestHooks.h"
#include "platform/gfx/Direct3DDevice9.h"
#include "platform/gfx/EffectPassBinding.h"
#include "platform/gfx/VertexLayout.h"
#include "platform/gfx/gl/GlFixedFunctionKey.h"
#include "platform/gfx/gl/GlShaderSources.h"
#include "platform/math/D3DXMath.h"

#include <QOpenGLFunctions_3_3_Core>

#include <cmath>

namespace platform::gfx {

namespace {

// Turns the Direct3D 9 device state into OpenGL state and issues one draw. Draw derives a key from
// the state and hands it to Issue, which looks up or builds a program, binds the target, sets
// render states, uniforms and textures, binds the vertices and draws. Programs stay in m_programs
// under a name made of their stages and the state built into them, so a compile happens only for a
// new name. BindTarget has to come before the render states and uniforms, which read m_intoWindow,
// and glUseProgram before the uniforms, which go to the current program.
GLenum Compare(DWORD func)
{
    // Indexed by the D3DCMPFUNC value, which starts at 1: D3DCMP_LESSEQUAL is 4 and gives
    // GL_LEQUAL. Entry 0 only fills the gap, so the order of the entries matters.
    static const GLenum table[] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL,
        GL_GEQUAL, GL_ALWAYS};
    return func < 9 ? table[func] : GL_ALWAYS;
}

// Looks a D3DBLEND factor up by its number: D3DBLEND_SRCALPHA is 5 and gives GL_SRC_ALPHA. Zero
// and numbers past the table give GL_ONE.
GLenum Blend(DWORD blend)
{
    static const GLenum table[] = {GL_ONE, GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA,
        GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR};
    return blend < 11 ? table[blend] : GL_ONE;
}

GLenum StencilOp(DWORD op)
{
    // The names cross over: GL_INCR and GL_DECR clamp, so they stand for D3DSTENCILOP_INCRSAT (4)
    // and DECRSAT (5), while the wrapping D3DSTENCILOP_INCR (7) and DECR (8) need the _WRAP forms.
    static const GLenum table[] = {GL_KEEP, GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT,
        GL_INCR_WRAP, GL_DECR_WRAP};
    return op < 9 ? table[op] : GL_KEEP;
}

GLenum BlendOp(DWORD op)
{
    switch (op) {
    case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN: return GL_MIN;
    case D3DBLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

// No pass, or a pass with a pixel shader alone: the vertices go through the
// fixed-function vertex stage.
bool FixedVertexStage(const DeviceState& state)
{
    // An empty vertexKey marks a pass without a vertex shader. Program choice, uniforms and
    // statistics all ask here, so that they agree on the stage in use.
    return !state.effectPass || state.effectPass->vertexKey.empty();
}

// Unpacks 0xAARRGGBB into red, green, blue, alpha from 0 to 1: 0x80FF4000 gives 1.0, 0.251, 0,
// 0.502.
void ColorValue(D3DCOLOR color, float out[4])
{
    out[0] = ((color >> 16) & 0xFF) / 255.0f;
    out[1] = ((color >> 8) & 0xFF) / 255.0f;
    out[2] = (color & 0xFF) / 255.0f;
    out[3] = (color >> 24) / 255.0f;
}

} // namespace

// Returns the program for this state, building it on first use, or null when it does not build.
// m_programs keeps ownership, so callers must not delete the result.
GlProgram* GlBackend::ProgramFor(const DeviceState& state, const GlFixedFunctionKey& key)
{
    const DeviceTestHooks& hooks = DeviceTestHooks::Get();
    const bool single = hooks.singleFixedFunctionProgram;
    const bool flat = state.rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT;
    const EffectPassBinding* pass = state.effectPass;
    const bool fixedVertex = FixedVertexStage(state);
    const bool fixedPixel = !pass || pass->pixelKey.empty();
    // A pass's own programs depend on the state only through the epilogue.
    const std::string keyName = single ? std::string("single")
        : fixedVertex || fixedPixel   ? key.Id()
                                      : key.EpilogueId();
    // Whatever changes the generated source has to show in this name, or two states would share a
    // wrong program. Flat shading without a pass gives "ff|ff|", the key's Id and "|flat".
    const std::string name = (fixedVertex ? std::string("ff") : pass->vertexKey) + "|" +
        (fixedPixel ? std::string("ff") : pass->pixelKey) + "|" + keyName + (flat ? "|flat" : "") +
        (hooks.flatPixelPrograms ? "|floor" : "");
    auto found = m_programs.find(name);
    if (found == m_programs.end()) {
        // A null key asks for the single program, which reads its state from uniforms; otherwise
        // the key's values are compiled in as constants.
        const GlFixedFunctionKey* keyed = single ? nullptr : &key;
        const std::string vertex = GlShaderSources::Vertex(
            fixedVertex ? GlShaderSources::FixedFunctionVertex(keyed) : pass->vertexSource, flat,
            fixedVertex && keyed ? key.VertexConstants() : std::string());
        // A fixed-function pixel stage needs the constants of the whole pixel side, a pass's own
        // shader only those of the epilogue.
        std::string pixelConstants;
        if (keyed)
            pixelConstants = fixedPixel ? key.PixelConstants() : key.EpilogueConstants();
        const std::string pixel = hooks.flatPixelPrograms ? GlShaderSources::FlatPixel()
            : GlShaderSources::Pixel(fixedPixel ? GlShaderSources::FixedFunctionPixel(keyed) : pass->pixelSource,
                  flat, pixelConstants);
        auto program = std::make_unique<GlProgram>(m_gl, vertex, pixel);
        ++m_programBuilds;
        // The log is written only here, at build time; finding a failed program again in the map
        // leaves it alone.
        if (!program->IsValid())
            m_lastProgramLog = program->Log();
        // Failed programs are stored too, so that a broken one is not compiled again on each draw;
        // the return below turns them into null.
        found = m_programs.emplace(name, std::move(program)).first;
    }
    return found->second->IsValid() ? found->second.get() : nullptr;
}

// Builds a pass's program ahead of drawing, with an otherwise default state. The result goes into
// the same map, so a later draw whose name matches reuses it.
bool GlBackend::BuildsProgram(const EffectPassBinding& pass)
{
    // Without OpenGL functions nothing can be compiled, and the pass is not reported as failing.
    if (!m_gl)
        return true;
    m_context->MakeCurrent();
    DeviceState state;
    state.effectPass = &pass;
    state.rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    return ProgramFor(state, GlFixedFunctionKey::From(state, state.Layout())) != nullptr;
}

// Sets the stencil test for both faces. While it is off, draws neither test nor write stencil, so
// the other settings may keep their old values.
void GlBackend::ApplyStencil(const DeviceState& state)
{
    const auto& rs = state.rs;
    if (!rs[D3DRS_STENCILENABLE]) {
        m_gl->glDisable(GL_STENCIL_TEST);
        return;
    }
    m_gl->glEnable(GL_STENCIL_TEST);
    const GLint ref = GLint(rs[D3DRS_STENCILREF] & 0xFF);
    const GLuint mask = rs[D3DRS_STENCILMASK] & 0xFF;
    m_gl->glStencilMask(rs[D3DRS_STENCILWRITEMASK] & 0xFF);
    // The target's clockwise faces are OpenGL's front faces (glFrontFace).
    m_gl->glStencilFuncSeparate(GL_FRONT, Compare(rs[D3DRS_STENCILFUNC]), ref, mask);
    m_gl->glStencilOpSeparate(GL_FRONT, StencilOp(rs[D3DRS_STENCILFAIL]), StencilOp(rs[D3DRS_STENCILZFAIL]),
        StencilOp(rs[D3DRS_STENCILPASS]));
    // With two-sided mode off, the back faces get the same function and operations as the front
    // ones. Reference and masks are shared by both faces in either mode.
    const bool twoSided = rs[D3DRS_TWOSIDEDSTENCILMODE] != 0;
    m_gl->glStencilFuncSeparate(GL_BACK, Compare(rs[twoSided ? D3DRS_CCW_STENCILFUNC : D3DRS_STENCILFUNC]), ref,
        mask);
    m_gl->glStencilOpSeparate(GL_BACK, StencilOp(rs[twoSided ? D3DRS_CCW_STENCILFAIL : D3DRS_STENCILFAIL]),
        StencilOp(rs[twoSided ? D3DRS_CCW_STENCILZFAIL : D3DRS_STENCILZFAIL]),
        StencilOp(rs[twoSided ? D3DRS_CCW_STENCILPASS : D3DRS_STENCILPASS]));
}

// Sets the whole render state anew for each draw instead of tracking changes. It must follow
// BindTarget, since the winding depends on the target.
void GlBackend::ApplyRenderStates(const DeviceState& state)
{
    const auto& rs = state.rs;
    if (rs[D3DRS_ZENABLE]) {
        m_gl->glEnable(GL_DEPTH_TEST);
        m_gl->glDepthFunc(Compare(rs[D3DRS_ZFUNC]));
    } else {
        m_gl->glDisable(GL_DEPTH_TEST);
    }
    // OpenGL writes no depth while the depth test is disabled, so this mask only matters with
    // D3DRS_ZENABLE set.
    m_gl->glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    if (rs[D3DRS_ALPHABLENDENABLE]) {
        m_gl->glEnable(GL_BLEND);
        m_gl->glBlendFunc(Blend(rs[D3DRS_SRCBLEND]), Blend(rs[D3DRS_DESTBLEND]));
        m_gl->glBlendEquation(BlendOp(rs[D3DRS_BLENDOP]));
    } else {
        m_gl->glDisable(GL_BLEND);
    }
    // Our framebuffers hold the picture upside down, which turns the
    // target's clockwise faces counter-clockwise; the window's does not.
    m_gl->glFrontFace(m_intoWindow ? GL_CW : GL_CCW);
    if (rs[D3DRS_CULLMODE] == D3DCULL_NONE) {
        m_gl->glDisable(GL_CULL_FACE);
    } else {
        m_gl->glEnable(GL_CULL_FACE);
        // Front faces are Direct3D's clockwise ones on either target, so D3DCULL_CCW removes
        // GL_BACK and D3DCULL_CW removes GL_FRONT.
        m_gl->glCullFace(rs[D3DRS_CULLMODE] == D3DCULL_CCW ? GL_BACK : GL_FRONT);
    }
    m_gl->glPolygonMode(GL_FRONT_AND_BACK, rs[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
            : rs[D3DRS_FILLMODE] == D3DFILL_POINT                                  ? GL_POINT
                                                                                   : GL_FILL);
    // Bits 0 to 3 are red, green, blue and alpha: a value of 7 writes colour and leaves the
    // target's alpha alone.
    const DWORD write = rs[D3DRS_COLORWRITEENABLE];
    m_gl->glColorMask(write & 1, (write >> 1) & 1, (write >> 2) & 1, (write >> 3) & 1);
    if (rs[D3DRS_MULTISAMPLEANTIALIAS])
        m_gl->glEnable(GL_MULTISAMPLE);
    else
        m_gl->glDisable(GL_MULTISAMPLE);
    ApplyStencil(state);
}

// Gives each stage the texture unit and sampler object of its own number. Filtering and addressing
// go to the sampler object, which overrides the texture's settings, so one texture can be read
// differently by two stages.
void GlBackend::BindTextures(const DeviceState& state, GlProgram& program)
{
    for (DWORD stage = 0; stage < D3DMAXSTAGES; ++stage) {
        const StageState& s = state.stages[stage];
        m_gl->glActiveTexture(GL_TEXTURE0 + stage);
        const IDirect3DTexture9* texture = s.texture.Get();
        // TextureName is evaluated before the bind, so this stage's texture ends up bound even if
        // an upload binds something meanwhile. A stage without a texture gets the white one.
        m_gl->glBindTexture(GL_TEXTURE_2D, texture ? TextureName(texture) : m_whiteTexture);
        const unsigned sampler = m_samplers[stage];
        // A texture with a single level must not get a mipmap filter: OpenGL would treat it as
        // incomplete when the lower levels are expected.
        const bool mip = s.samp[D3DSAMP_MIPFILTER] != D3DTEXF_NONE && texture && texture->GetLevelCount() > 1;
        // Filters above D3DTEXF_LINEAR, such as anisotropic, count as linear.
        const bool linearMin = s.samp[D3DSAMP_MINFILTER] >= D3DTEXF_LINEAR;
        const bool linearMip = s.samp[D3DSAMP_MIPFILTER] >= D3DTEXF_LINEAR;
        GLint minFilter = linearMin ? GL_LINEAR : GL_NEAREST;
        if (mip)
            minFilter = linearMin ? (linearMip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                                  : (linearMip ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
        m_gl->glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
        m_gl->glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
            s.samp[D3DSAMP_MAGFILTER] >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
        auto wrap = [](DWORD address) {
            switch (address) {
            case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
            case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
            case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
            default: return GL_REPEAT;
            }
        };
        m_gl->glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap(s.samp[D3DSAMP_ADDRESSU]));
        m_gl->glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap(s.samp[D3DSAMP_ADDRESSV]));
        m_gl->glBindSampler(stage, sampler);
        const std::string name = "samp" + std::to_string(stage);
        m_gl->glUniform1i(program.Location(name), GLint(stage));
    }
}

// Moves the eight lights into view space and sends them as flat arrays. Values of light i start at
// i * 4, or i * 3 for position and direction: light 2 has its position at 6 to 8.
void GlBackend::SetLightUniforms(const DeviceState& state, GlProgram& program)
{
    GLint types[8];
    float diffuse[32], specular[32], ambient[32], position[24], direction[24], atten[32], spot[32];
    const D3DXMATRIX view(&state.view._11);
    for (int i = 0; i < 8; ++i) {
        const D3DLIGHT9& light = state.lights[i];
        // Type 0 is no D3DLIGHTTYPE and marks a light as off; its other values are still filled
        // in, so no array element stays uninitialised.
        types[i] = state.lightEnabled[i] ? GLint(light.Type) : 0;
        auto copy = [i](const D3DCOLORVALUE& c, float* out) {
            out[i * 4] = c.r; out[i * 4 + 1] = c.g; out[i * 4 + 2] = c.b; out[i * 4 + 3] = c.a;
        };
        copy(light.Diffuse, diffuse);
        copy(light.Specular, specular);
        copy(light.Ambient, ambient);
        D3DXVECTOR3 p, d;
        D3DXVECTOR3 worldPosition(light.Position), worldDirection(light.Direction);
        // A position takes the view's translation, a direction must not. The direction is
        // normalised afterwards because the view may scale.
        D3DXVec3TransformCoord(&p, &worldPosition, &view);
        D3DXVec3TransformNormal(&d, &worldDirection, &view);
        D3DXVec3Normalize(&d, &d);
        for (int k = 0; k < 3; ++k) {
            position[i * 3 + k] = (&p.x)[k];
            direction[i * 3 + k] = (&d.x)[k];
        }
        atten[i * 4] = light.Attenuation0; atten[i * 4 + 1] = light.Attenuation1;
        atten[i * 4 + 2] = light.Attenuation2; atten[i * 4 + 3] = light.Range;
        // Theta and Phi are full cone angles, so half of each is the angle from the axis. A Theta
        // of 60 degrees gives cos 30, or 0.866.
        spot[i * 4] = std::cos(light.Theta / 2); spot[i * 4 + 1] = std::cos(light.Phi / 2);
        spot[i * 4 + 2] = light.Falloff; spot[i * 4 + 3] = 0;
    }
    m_gl->glUniform1iv(program.Location("ff_lightType"), 8, types);
    m_gl->glUniform4fv(program.Location("ff_lightDiffuse"), 8, diffuse);
    m_gl->glUniform4fv(program.Location("ff_lightSpecular"), 8, specular);
    m_gl->glUniform4fv(program.Location("ff_lightAmbient"), 8, ambient);
    m_gl->glUniform3fv(program.Location("ff_lightPosition"), 8, position);
    m_gl->glUniform3fv(program.Location("ff_lightDirection"), 8, direction);
    m_gl->glUniform4fv(program.Location("ff_lightAtten"), 8, atten);
    m_gl->glUniform4fv(program.Location("ff_lightSpot"), 8, spot);
}

// Sends the uniforms shared by all programs, then, for the single program, the key itself. Names
// that a program lacks do no harm, since OpenGL ignores location -1.
void GlBackend::SetFixedFunctionUniforms(const DeviceState& state, GlProgram& program, const GlFixedFunctionKey& key)
{
    const auto& rs = state.rs;
    auto u1i = [&](const char* name, int value) { m_gl->glUniform1i(program.Location(name), value); };
    auto u1f = [&](const char* name, float value) { m_gl->glUniform1f(program.Location(name), value); };
    auto u4f = [&](const char* name, const float* value) { m_gl->glUniform4fv(program.Location(name), 1, value); };
    float color[4];
    u1i("dev_intoWindow", m_intoWindow ? 1 : 0);
    // What the pixel epilogue needs, for every program.
    ColorValue(rs[D3DRS_FOGCOLOR], color);
    u4f("dev_fogColor", color);
    // The reference stays on the 0 to 255 scale of the render state.
    u1f("dev_alphaRef", float(rs[D3DRS_ALPHAREF] & 0xFF));
    // Points are at least one pixel and at most what the backend supports: a state maximum of 256
    // with m_maxPointSize 64 gives 64. A pass with its own vertex shader is bound by
    // m_maxPointSize alone.
    u1f("dev_pointSizeMin", std::max(state.RenderStateFloat(D3DRS_POINTSIZE_MIN), 1.0f));
    u1f("dev_pointSizeMax", std::min(state.RenderStateFloat(D3DRS_POINTSIZE_MAX), m_maxPointSize));
    if (!FixedVertexStage(state))
        u1f("dev_pointSizeMax", m_maxPointSize);
    ColorValue(rs[D3DRS_TEXTUREFACTOR], color);
    u4f("ff_textureFactor", color);
    // The single program is shared by all states and keeps its uniforms between draws, so from
    // here on each value is sent every time, even when zero.
    if (!DeviceTestHooks::Get().singleFixedFunctionProgram)
        return;
    // The single program reads the state that a key's programs have as
    // constants.
    u1i("dev_pointSprite", key.pointSprite);
    u1i("dev_fogEnable", key.fogEnable);
    u1i("dev_alphaTest", key.alphaTest);
    u1i("dev_alphaFunc", key.alphaFunc);
    m_gl->glUniform4iv(program.Location("ff_colorOp"), 1, key.colorOp);
    m_gl->glUniform4iv(program.Location("ff_colorArg1"), 1, key.colorArg1);
    m_gl->glUniform4iv(program.Location("ff_colorArg2"), 1, key.colorArg2);
    m_gl->glUniform4iv(program.Location("ff_alphaOp"), 1, key.alphaOp);
    m_gl->glUniform4iv(program.Location("ff_alphaArg1"), 1, key.alphaArg1);
    m_gl->glUniform4iv(program.Location("ff_alphaArg2"), 1, key.alphaArg2);
    m_gl->glUniform4iv(program.Location("ff_hasTexture"), 1, key.hasTexture);
    u1i("ff_addSpecular", key.addSpecular);
    u1i("ff_pretransformed", key.pretransformed);
    u1i("ff_lighting", key.lighting);
    u1i("ff_normalize", key.normalize);
    u1i("ff_localViewer", key.localViewer);
    u1i("ff_specularEnable", key.specularEnable);
    m_gl->glUniform4iv(program.Location("ff_materialSource"), 1, key.materialSource);
    // In a draw with the fixed vertex stage, SetLightUniforms runs later and writes this array
    // again from the state.
    m_gl->glUniform1iv(program.Location("ff_lightType"), 8, key.lightType);
    u1i("ff_fogMode", key.fogMode);
    u1i("ff_rangeFog", key.rangeFog);
    m_gl->glUniform4iv(program.Location("ff_texIndex"), 1, key.texIndex);
    u1i("ff_hasPointSize", key.hasPointSize);
    u1i("ff_pointScale", key.pointScale);
}

bool GlBackend::Counting()
{
    return bool(DeviceTestHooks::Get().drawStatistics);
}

// Makes the context current before anything touches OpenGL, then issues the draw, wrapped in
// statistics when the test hook asks for them.
void GlBackend::Draw(const DeviceState& state, const DrawCall& call)
{
    m_context->MakeCurrent();
    const GlFixedFunctionKey key = GlFixedFunctionKey::From(state, state.Layout());
    if (!Counting()) {
        Issue(state, call, key);
        return;
    }
    // Begin and End stay paired even when Issue gives up early, since Issue returns here in every
    // case.
    m_statistics.Begin();
    Issue(state, call, key);
    DrawStatistics statistics;
    statistics.program = FixedVertexStage(state) ? std::string("ff") : state.effectPass->vertexKey;
    statistics.pretransformed = key.pretransformed != 0;
    statistics.blended = state.rs[D3DRS_ALPHABLENDENABLE] != 0;
    // With MinZ at 1 the whole depth range of the viewport lies on the far plane.
    statistics.atFarDepth = state.viewport.MinZ >= 1.0f;
    m_statistics.End(statistics);
}

void GlBackend::Issue(const DeviceState& state, const DrawCall& call, const GlFixedFunctionKey& key)
{
    // Checked first, so that a program that does not build drops the draw before any target or
    // state is changed.
    GlProgram* program = ProgramFor(state, key);
    if (!program)
        return;
    BindTarget(state);
    ApplyRenderStates(state);
    m_gl->glUseProgram(program->Name());
    SetFixedFunctionUniforms(state, *program, key);
    // Effect samplers use the units from D3DMAXSTAGES up and BindTextures those below, so neither
    // disturbs the other. BindTextures runs last and has the final say on the samp uniforms.
    if (state.effectPass)
        SetEffectUniforms(*state.effectPass, *program);
    if (FixedVertexStage(state))
        SetVertexUniforms(state, *program);
    BindTextures(state, *program);
    if (!BindVertices(state, call))
        return;
    // With the hook set, the vertex stage runs but no pixels are produced. It is switched on after
    // the last early return and off right after the draw, as it would also suppress later draws
    // and clears.
    const bool discard = DeviceTestHooks::Get().discardRasterisation;
    if (discard)
        m_gl->glEnable(GL_RASTERIZER_DISCARD);
    DrawElements(state, call);
    if (discard)
        m_gl->glDisable(GL_RASTERIZER_DISCARD);
}

} // namespace platform::gfx
