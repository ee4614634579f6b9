/*
 * Reduces the device state and a vertex layout to small integers, then turns these into names and
 * GLSL text. From() starts with a key of zeros and fills in only what the draw reads, leaving
 * early for pretransformed vertices. Id() and EpilogueId() spell the values out as strings, while
 * the constant writers declare them for the shader text and define DEV_KEYED, which drops the
 * uniforms of the same names. A new field has to reach both Id() and the constants, or two
 * different programs would go by one name.
 */
#include "platform/gfx/gl/GlFixedFunctionKey.h"

#include "platform/gfx/DeviceState.h"
#include "platform/gfx/VertexLayout.h"

#include <sstream>

namespace platform::gfx {

namespace {

int MaterialSource(const DeviceState& state, const VertexLayout& layout, D3DRENDERSTATETYPE which)
{
    // A colour source the vertex does not carry falls back to the material.
    const DWORD source = state.rs[which];
    // With vertex colours off the four source states mean nothing, so they all map to 0 and cannot
    // split the key.
    if (!state.rs[D3DRS_COLORVERTEX])
        return 0;
    if (source == D3DMCS_COLOR1 && layout.Has(kDiffuse))
        return 1;
    if (source == D3DMCS_COLOR2 && layout.Has(kSpecular))
        return 2;
    return 0;
}

void FillStages(GlFixedFunctionKey& key, const DeviceState& state)
{
    // The first disabled stage ends the cascade: what follows it is never read.
    for (int i = 0; i < 4; ++i) {
        const auto& tss = state.stages[i].tss;
        // The comparison catches an operation of 0 as well as D3DTOP_DISABLE, which is 1.
        // Operations 4, 1, 7, 7 thus become 4, 1, 1, 1, and the unread arguments of the last three
        // stages stay zero.
        if (tss[D3DTSS_COLOROP] <= D3DTOP_DISABLE) {
            for (int rest = i; rest < 4; ++rest)
                key.colorOp[rest] = int(D3DTOP_DISABLE);
            return;
        }
        key.colorOp[i] = int(tss[D3DTSS_COLOROP]);
        key.colorArg1[i] = int(tss[D3DTSS_COLORARG1]);
        key.colorArg2[i] = int(tss[D3DTSS_COLORARG2]);
        const bool alphaRuns = tss[D3DTSS_ALPHAOP] > D3DTOP_DISABLE;
        // The shader keeps the current alpha for an operation of 1 or less, so arguments nobody
        // reads are left at zero below.
        key.alphaOp[i] = alphaRuns ? int(tss[D3DTSS_ALPHAOP]) : int(D3DTOP_DISABLE);
        if (alphaRuns) {
            key.alphaArg1[i] = int(tss[D3DTSS_ALPHAARG1]);
            key.alphaArg2[i] = int(tss[D3DTSS_ALPHAARG2]);
        }
        // Only the presence of a texture counts, so changing from one texture to another keeps the
        // same key.
        key.hasTexture[i] = state.stages[i].texture ? 1 : 0;
        // The mask keeps the two low bits, which picks one of four coordinate sets and drops flags
        // in the high bits: 0x10001 gives 1.
        key.texIndex[i] = int(tss[D3DTSS_TEXCOORDINDEX] & 3);
    }
}

// Runs only for lit vertices that are not pretransformed; in other keys these fields keep their
// zeros.
void FillLighting(GlFixedFunctionKey& key, const DeviceState& state, const VertexLayout& layout)
{
    const auto& rs = state.rs;
    key.lighting = 1;
    key.normalize = rs[D3DRS_NORMALIZENORMALS] ? 1 : 0;
    key.localViewer = rs[D3DRS_LOCALVIEWER] ? 1 : 0;
    key.specularEnable = rs[D3DRS_SPECULARENABLE] ? 1 : 0;
    key.materialSource[0] = MaterialSource(state, layout, D3DRS_DIFFUSEMATERIALSOURCE);
    key.materialSource[1] = MaterialSource(state, layout, D3DRS_SPECULARMATERIALSOURCE);
    key.materialSource[2] = MaterialSource(state, layout, D3DRS_AMBIENTMATERIALSOURCE);
    key.materialSource[3] = MaterialSource(state, layout, D3DRS_EMISSIVEMATERIALSOURCE);
    // A light keeps its own slot, because the shader's light uniforms are indexed by it. A point
    // light in slot 0 and a directional one in slot 2 give 1,0,3 and then zeros.
    for (int i = 0; i < 8; ++i)
        key.lightType[i] = state.lightEnabled[i] ? int(state.lights[i].Type) : 0;
}

// Commas go between values only, so the text serves as GLSL arguments and keeps 1,12 apart from
// 11,2 in a name.
void Append(std::ostringstream& out, const int* values, int count)
{
    for (int i = 0; i < count; ++i)
        out << values[i] << (i + 1 < count ? "," : "");
}

void Constant(std::ostringstream& out, const char* name, int value)
{
    out << "const int " << name << " = " << value << ";\n";
}

void Constant4(std::ostringstream& out, const char* name, const int* values)
{
    out << "const ivec4 " << name << " = ivec4(";
    Append(out, values, 4);
    out << ");\n";
}

} // namespace

GlFixedFunctionKey GlFixedFunctionKey::From(const DeviceState& state, const VertexLayout& layout)
{
    const auto& rs = state.rs;
    GlFixedFunctionKey key;
    key.pretransformed = layout.pretransformed ? 1 : 0;
    key.pointSprite = rs[D3DRS_POINTSPRITEENABLE] ? 1 : 0;
    key.fogEnable = rs[D3DRS_FOGENABLE] && !layout.pretransformed ? 1 : 0;
    key.alphaTest = rs[D3DRS_ALPHATESTENABLE] ? 1 : 0;
    // The function is recorded only while the test is on; otherwise a leftover function would make
    // a new key for the same picture.
    key.alphaFunc = key.alphaTest ? int(rs[D3DRS_ALPHAFUNC]) : 0;
    FillStages(key, state);
    key.addSpecular = rs[D3DRS_SPECULARENABLE] ? 1 : 0;
    // The shader's pretransformed branch reads no lighting, vertex fog or point size, so those
    // fields stay zero. The stages and the specular addition are already filled in, as the pixel
    // side needs them for such vertices too.
    if (layout.pretransformed)
        return key;
    if (rs[D3DRS_LIGHTING])
        FillLighting(key, state, layout);
    // Vertex fog is only read where the pixel applies it.
    const bool linearFog = rs[D3DRS_FOGVERTEXMODE] == D3DFOG_LINEAR || rs[D3DRS_FOGTABLEMODE] == D3DFOG_LINEAR;
    // The vertex shader compares its fog mode with 3. The range flag is read only inside that
    // branch, so it is set only here.
    if (key.fogEnable && linearFog) {
        key.fogMode = 3;
        key.rangeFog = rs[D3DRS_RANGEFOGENABLE] ? 1 : 0;
    }
    key.hasPointSize = layout.Has(kPointSize) ? 1 : 0;
    key.pointScale = rs[D3DRS_POINTSCALEENABLE] ? 1 : 0;
    return key;
}

std::string GlFixedFunctionKey::EpilogueId() const
{
    std::ostringstream out;
    // The first three values are single digits, 0 or 1, and the function comes last, so no
    // separators are needed: fog and alpha test on with function 5 gives e0115.
    out << "e" << pointSprite << fogEnable << alphaTest << alphaFunc;
    return out.str();
}

std::string GlFixedFunctionKey::Id() const
{
    std::ostringstream out;
    out << EpilogueId();
    // Each array named here must have four entries, the count passed to Append().
    for (const int* stage : {colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2, hasTexture, texIndex}) {
        out << ";";
        Append(out, stage, 4);
    }
    out << ";s" << addSpecular << ";v" << pretransformed << lighting << normalize << localViewer << specularEnable;
    out << ";m";
    Append(out, materialSource, 4);
    out << ";l";
    Append(out, lightType, 8);
    out << ";f" << fogMode << rangeFog << ";p" << hasPointSize << pointScale;
    return out.str();
}

std::string GlFixedFunctionKey::EpilogueConstants() const
{
    std::ostringstream out;
    out << "#define DEV_KEYED 1\n";
    Constant(out, "dev_pointSprite", pointSprite);
    Constant(out, "dev_fogEnable", fogEnable);
    Constant(out, "dev_alphaTest", alphaTest);
    Constant(out, "dev_alphaFunc", alphaFunc);
    return out.str();
}

std::string GlFixedFunctionKey::VertexConstants() const
{
    std::ostringstream out;
    out << "#define DEV_KEYED 1\n";
    Constant(out, "ff_pretransformed", pretransformed);
    Constant(out, "ff_lighting", lighting);
    Constant(out, "ff_normalize", normalize);
    Constant(out, "ff_localViewer", localViewer);
    Constant(out, "ff_specularEnable", specularEnable);
    Constant4(out, "ff_materialSource", materialSource);
    out << "const int ff_lightType[8] = int[8](";
    Append(out, lightType, 8);
    out << ");\n";
    Constant(out, "ff_fogMode", fogMode);
    Constant(out, "ff_rangeFog", rangeFog);
    Constant4(out, "ff_texIndex", texIndex);
    Constant(out, "ff_hasPointSize", hasPointSize);
    Constant(out, "ff_pointScale", pointScale);
    return out.str();
}

std::string GlFixedFunctionKey::PixelConstants() const
{
    std::ostringstream out;
    // This brings in DEV_KEYED along with the epilogue values, so the define is not repeated here.
    out << EpilogueConstants();
    Constant4(out, "ff_colorOp", colorOp);
    Constant4(out, "ff_colorArg1", colorArg1);
    Constant4(out, "ff_colorArg2", colorArg2);
    Constant4(out, "ff_alphaOp", alphaOp);
    Constant4(out, "ff_alphaArg1", alphaArg1);
    Constant4(out, "ff_alphaArg2", alphaArg2);
    Constant4(out, "ff_hasTexture", hasTexture);
    Constant(out, "ff_addSpecular", addSpecular);
    return out.str();
}

} // namespace platform::gfx
