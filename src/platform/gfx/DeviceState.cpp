/*
 * Gives a device its starting state and reads values back from the record in the form a draw
 * needs. SetDefaults overwrites render states, stages, transforms, lights, material and viewport
 * and lets go of the bound buffers, textures and shaders. It leaves renderTarget and depthStencil
 * as they are, so whoever resets the device has to deal with those two itself.
 */
#include "platform/gfx/DeviceState.h"

#include "platform/gfx/Direct3DIndexBuffer9.h"
#include "platform/gfx/Direct3DSurface9.h"
#include "platform/gfx/Direct3DTexture9.h"
#include "platform/gfx/Direct3DVertexBuffer9.h"
#include "platform/gfx/Direct3DVertexDeclaration9.h"

#include <cstring>

namespace platform::gfx {

// Copies the bits and converts nothing: 1.0f becomes 0x3F800000, where a cast would give 1. Going
// through memcpy avoids reading a float through a DWORD pointer, which the language leaves
// undefined.
DWORD FloatBits(float value)
{
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float BitsFloat(DWORD bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

float DeviceState::RenderStateFloat(D3DRENDERSTATETYPE state) const
{
    // Makes sense only for a state stored through FloatBits, such as D3DRS_FOGEND; a state holding
    // a plain integer would come out as an unrelated number. The index is not checked against the
    // array's size.
    return BitsFloat(rs[state]);
}

VertexLayout DeviceState::Layout() const
{
    // A bound declaration wins even when fvf is not 0.
    return declaration ? declaration->Layout() : VertexLayout::FromFVF(fvf);
}

namespace {

void SetRenderStateDefaults(std::array<DWORD, D3DRS_COUNT>& rs)
{
    // Every state not named below stays 0, which is also FALSE and the bits of 0.0f.
    rs.fill(0);
    rs[D3DRS_ZENABLE] = D3DZB_TRUE;
    rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
    rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRS_ZWRITEENABLE] = TRUE;
    rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_FOGEND] = FloatBits(1.0f);
    rs[D3DRS_FOGDENSITY] = FloatBits(1.0f);
    rs[D3DRS_STENCILFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILZFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_STENCILMASK] = 0xFFFFFFFFu;
    rs[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFFu;
    rs[D3DRS_CCW_STENCILFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_CCW_STENCILZFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_CCW_STENCILPASS] = D3DSTENCILOP_KEEP;
    rs[D3DRS_CCW_STENCILFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
    rs[D3DRS_LIGHTING] = TRUE;
    rs[D3DRS_COLORVERTEX] = TRUE;
    rs[D3DRS_LOCALVIEWER] = TRUE;
    rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    rs[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
    rs[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
    rs[D3DRS_POINTSIZE] = FloatBits(1.0f);
    rs[D3DRS_POINTSIZE_MIN] = FloatBits(1.0f);
    rs[D3DRS_POINTSIZE_MAX] = FloatBits(64.0f);
    rs[D3DRS_POINTSCALE_A] = FloatBits(1.0f);
    rs[D3DRS_MULTISAMPLEANTIALIAS] = TRUE;
    // One bit each for red, green, blue and alpha: all four are written.
    rs[D3DRS_COLORWRITEENABLE] = 0xF;
    rs[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    rs[D3DRS_CLIPPING] = TRUE;
    rs[D3DRS_LASTPIXEL] = TRUE;
    rs[D3DRS_DITHERENABLE] = FALSE;
}

void SetStageDefaults(StageState& stage, DWORD index)
{
    stage.tss.fill(0);
    // Stage 0 modulates the texture with the diffuse colour; the others are
    // off until the program switches them on.
    stage.tss[D3DTSS_COLOROP] = index == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    // Stage 0 takes its alpha from the texture alone; the diffuse alpha does not enter.
    stage.tss[D3DTSS_ALPHAOP] = index == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    stage.tss[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    // In stage 0 no earlier stage has made a current colour, so this stands for the diffuse one.
    stage.tss[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    stage.tss[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    stage.tss[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    // Stage 2 reads texture coordinate set 2, and so on.
    stage.tss[D3DTSS_TEXCOORDINDEX] = index;
    stage.samp.fill(0);
    stage.samp[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
    stage.samp[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
    stage.samp[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
    stage.samp[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
    stage.samp[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    stage.samp[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
    stage.texture.Reset(nullptr);
}

D3DMATRIX Identity()
{
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

} // namespace

void DeviceState::SetDefaults(UINT width, UINT height)
{
    SetRenderStateDefaults(rs);
    for (DWORD i = 0; i < stages.size(); ++i)
        SetStageDefaults(stages[i], i);
    world = view = projection = Identity();
    textureTransform.fill(Identity());
    lights.fill(D3DLIGHT9{});
    for (auto& light : lights) {
        // Zero is no valid light type, so the cleared records need one.
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {1, 1, 1, 0};
        light.Direction = {0, 0, 1};
    }
    lightEnabled.fill(false);
    material = D3DMATERIAL9{};
    viewport = {0, 0, width, height, 0.0f, 1.0f};
    fvf = 0;
    declaration.Reset(nullptr);
    streamSource.Reset(nullptr);
    streamOffset = streamStride = 0;
    indices.Reset(nullptr);
    // A plain pointer that owns nothing: left set, it could outlive the pass it points to.
    effectPass = nullptr;
    vertexShader.Reset(nullptr);
    pixelShader.Reset(nullptr);
}

} // namespace platform::gfx
