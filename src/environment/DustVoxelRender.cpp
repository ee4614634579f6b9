// Drawing a dust voxel: the square faces the camera, and where it reaches
// into the ground a mask texture, run down the square from its highest
// corner, hides the part below the ground line.
#include "environment/DustVoxel.h"

#include "environment/VoxelDrawing.h"
#include "platform/gfx/effects/D3DXEffect.h"
#include "scene/math/MathUtil.h"
#include "scene/render/ShaderParameters.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"
#include "view/TargetSight.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// A square with half side r has its corners at r times this from its centre, for example 2.83 for
// a half side of 2.
constexpr float kSqrt2 = 1.41421356f;

} // namespace

// Black smoke is settled first and has no variants for colour or shader version, so those two
// flags count for dust alone.
const char* CDustVoxel::ChooseTechnique(bool bBlackSmoke, bool bHasColor, bool bVertexShader20, bool bMasked)
{
    if (bBlackSmoke)
        return bMasked ? "SmokeVoxelMask" : "SmokeVoxel";
    static const char* const kTechniques[2][2][2] = {
        // [colour][shader 2.0][masked]
        {{"DustVoxelNoColor_1_1", "DustVoxelMaskNoColor_1_1"}, {"DustVoxelNoColor_2_0", "DustVoxelMaskNoColor_2_0"}},
        {{"DustVoxel_1_1", "DustVoxelMask_1_1"}, {"DustVoxel_2_0", "DustVoxelMask_2_0"}},
    };
    // The flags index the table as 0 or 1. With a colour picture, no 2.0 shaders and a mask,
    // [1][0][1] gives "DustVoxelMask_1_1".
    return kTechniques[bHasColor][bVertexShader20][bMasked];
}

// The actual drawing is in RenderTransparent. The sight test takes half the diagonal as its
// radius, so that its sphere encloses the square however it is turned.
void CDustVoxel::Render(IDirect3DDevice9*)
{
    // A puff raised behind a vehicle and blown toward its chase camera is
    // left out while it stands before the vehicle.
    if (!targetsight::HidesTheTarget(MatrixPosition(*GetWorldMatrix()), kSqrt2 * m_fRadius))
        voxel::QueueSquare(this, m_fRadius);
}

// Reads the corners from the world matrix, which must therefore already face the camera and carry
// the spin. The three mask members belong together only when the result is true: the early return
// leaves them as they were, and the later one has set the top corner alone.
bool CDustVoxel::ComputeMask()
{
    const D3DXMATRIX* w = GetWorldMatrix();
    // A cheap test before the four corner lookups: if the centre is at least half a diagonal above
    // or below the ground under it, no mask is worked out. On level ground no corner could then
    // cross the surface.
    const float fGround = CTerrain::GetElevation(w->_41, w->_42);
    if (!(kSqrt2 * m_fRadius > std::fabs(w->_43 - fGround)))
        return false;
    // The corners in the order of the square's vertices.
    const float r = m_fRadius;
    const D3DXVECTOR3 local[4] = {{-r, r, 0}, {r, r, 0}, {r, -r, 0}, {-r, -r, 0}};
    float depth[4];
    float fLargest = 0, fHighest = -FLT_MAX, fLowest = FLT_MAX;
    bool bMasked = false;
    for (int i = 0; i < 4; ++i) {
        D3DXVECTOR3 corner;
        D3DXVec3TransformCoord(&corner, &local[i], w);
        const float g = CTerrain::GetElevation(corner.x, corner.y);
        // A positive depth means that the corner lies under the ground at its own x and y, so
        // slopes are taken into account. One such corner is enough to call for the mask.
        bMasked = bMasked || g > corner.z;
        depth[i] = g - corner.z;
        fLargest = std::max(fLargest, std::fabs(depth[i]));
        fHighest = std::max(fHighest, corner.z);
        fLowest = std::min(fLowest, corner.z);
    }
    m_fTopCorner = fHighest;
    if (!bMasked)
        return false;
    float fLeast = FLT_MAX, fGreatest = -FLT_MAX;
    for (float d : depth) {
        // Maps depths from -fLargest..fLargest to 0..1, which puts the ground line at 0.5. With
        // corner depths of -1, -1, 3 and 3 the results are 1/3 and 1. The divisor cannot be zero,
        // since a masked square has at least one corner with a positive depth.
        const float n = (d + fLargest) / (2 * fLargest);
        fLeast = std::min(fLeast, n);
        fGreatest = std::max(fGreatest, n);
    }
    m_fLeastMask = fLeast;
    // A square lying flat has no slope to run the mask down.
    const float fSpan = fHighest - fLowest;
    // The change of the mask value per unit of height. In the same example over level ground the
    // corners span 4 units, so the slope is (1 - 1/3) / 4 = 1/6. One unit below the highest
    // corner, at the ground, the value is 1/3 + 1/6 = 0.5.
    m_fMaskSlope = fSpan > 0 ? (fGreatest - fLeast) / fSpan : 0.0f;
    return true;
}

void CDustVoxel::RenderTransparent(IDirect3DDevice9* pDevice)
{
    D3DXMATRIX* world = GetWorldMatrix();
    voxel::FaceCamera(world);
    // The order matters: the spin is applied to the square already turned to the camera, and
    // ComputeMask below needs the corners as they will be drawn.
    MatrixRotateLocalAxes(world, m_fSpinAngle, 0, 0);
    pDevice->SetMaterial(GetMaterial());
    const bool bMasked = ComputeMask();
    const bool bBlack = (m_Desc.Flags & kBlackSmokeFlag) != 0;
    pDevice->SetTexture(0, s_pPuffTexture);
    pDevice->SetTexture(2, s_pDustColorTexture);
    voxel::SetBlending(pDevice);
    pDevice->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    // Subtracting takes the diffuse colour away from the texture and so darkens it, while
    // modulating tints the texture by multiplying the two.
    pDevice->SetTextureStageState(0, D3DTSS_COLOROP, bBlack ? D3DTOP_SUBTRACT : D3DTOP_MODULATE);
    pDevice->SetStreamSource(0, s_pVB, 0, sizeof(voxel::QUADVERTEX));
    ID3DXEffect* pNightVision = GetNightVisionEffect();
    // Night vision comes before the dust effect and does not use the mask result. With neither
    // effect at hand the fixed pipeline draws the puff.
    if (voxel::CurrentViewMode() == CCamera::kViewModeNightVision && pNightVision) {
        SetShaderParameters(GetMaterial(), world, GetScaleMatrix(), nullptr, pNightVision, 0, nullptr);
        pDevice->SetVertexDeclaration(GetVertexDeclaration());
        voxel::DrawPasses(pNightVision, pDevice, voxel::NightVisionTransparency(pDevice), D3DPT_TRIANGLEFAN, 2);
    } else if (s_pEffect) {
        DrawWithDustEffect(pDevice, bMasked);
    } else {
        DrawFixedFunction(pDevice);
    }
    voxel::RestoreBlending(pDevice);
    pDevice->SetRenderState(D3DRS_NORMALIZENORMALS, FALSE);
    // Shaders, textures and stage states stay set on the device after a draw, so they are cleared
    // here, or they would carry over into whatever is drawn next.
    pDevice->SetVertexShader(nullptr);
    pDevice->SetPixelShader(nullptr);
    pDevice->SetTexture(1, nullptr);
    pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    pDevice->SetTexture(2, nullptr);
}

void CDustVoxel::DrawWithDustEffect(IDirect3DDevice9* pDevice, bool bMasked)
{
    const bool bBlack = (m_Desc.Flags & kBlackSmokeFlag) != 0;
    pDevice->SetTexture(1, bMasked ? s_pMaskTexture : nullptr);
    pDevice->SetTextureStageState(1, D3DTSS_COLOROP, bBlack ? D3DTOP_SUBTRACT : D3DTOP_MODULATE);
    pDevice->SetVertexDeclaration(GetVertexDeclaration());
    SetShaderParameters(GetMaterial(), GetWorldMatrix(), GetScaleMatrix(), nullptr, s_pEffect, 0, nullptr);
    const D3DXVECTOR4 uv(m_fDustU, m_fDustV, 0, 0);
    // The order is top corner, least mask value, slope. The values are fresh only if bMasked is
    // true; otherwise ChooseTechnique picks a name without Mask.
    const D3DXVECTOR4 masking(m_fTopCorner, m_fLeastMask, m_fMaskSlope, 0);
    s_pEffect->SetVector("fDustUV", &uv);
    s_pEffect->SetVector("fMaskingConstants", &masking);
    const char* pszTechnique =
        ChooseTechnique(bBlack, s_pDustColorTexture != nullptr, voxel::HasVertexShader20(pDevice), bMasked);
    voxel::DrawPasses(s_pEffect, pDevice, pszTechnique, D3DPT_TRIANGLEFAN, 2);
}

void CDustVoxel::DrawFixedFunction(IDirect3DDevice9* pDevice)
{
    // The puff texture alone: the colour picture needs the effect.
    pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetFVF(voxel::kQuadFVF);
    D3DXMATRIX transform;
    // D3DX multiplies row vectors from the left, so the scale acts in the square's own axes before
    // the world matrix turns and places it.
    D3DXMatrixMultiply(&transform, GetScaleMatrix(), GetWorldMatrix());
    pDevice->SetTransform(D3DTS_WORLD, &transform);
    pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
}
