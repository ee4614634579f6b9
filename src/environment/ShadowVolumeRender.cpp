// The shadow pass: counting each volume into the stencil buffer for the sun
// and for every shadow-casting placed light, and darkening what is marked.
#include "environment/ShadowVolume.h"

#include "environment/Light.h"
#include "environment/Lighting.h"
#include "environment/ViewMode.h"
#include "platform/gfx/effects/D3DXEffect.h"
#include "platform/win/MessageBox.h"
#include "scene/markers/Ellipsoid.h"
#include "scene/math/MathUtil.h"
#include "scene/render/ShaderParameters.h"
#include "view/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Draws the shadows of one light source at a time in two steps: volumes are counted into the
// stencil buffer, then a screen quad darkens the pixels whose count is high enough. DrawVolume
// decides whether a volume takes part, has an outdated extrusion rebuilt and passes it to Submit.
// The stencil buffer carries the result from one step to the next, so nothing else may write to it
// in between. The quad and the viewport it was made for are shared by all volumes.
IDirect3DVertexBuffer9* CShadowVolume::s_pQuadVB = nullptr;
D3DVIEWPORT9 CShadowVolume::s_QuadViewport{};

namespace {

// Field order and size (16 bytes of position, 4 of colour) must agree with kQuadFVF, which
// describes this layout to the device.
struct QUADVERTEX {
    float x, y, z, w;
    D3DCOLOR color;
};
constexpr DWORD kQuadFVF = D3DFVF_XYZW | D3DFVF_DIFFUSE;

// A light casts in the view it lights: view-mode-1 lights in view mode 1,
// the others in the normal view; none in the sensor views.
bool LightCastsInViewMode(const CLight& light, int nViewMode)
{
    if (!(light.GetFlags() & CLight::kFlagShadows))
        return false;
    return (nViewMode == 1 && light.GetViewModeOneOnly()) || (nViewMode == 0 && !light.GetViewModeOneOnly());
}

// Whether a caster's sphere reaches into the light's sphere and, for a
// spotlight, into its cone.
bool LightReaches(CLight& light, const D3DXVECTOR3& at, float fRadius)
{
    const D3DXMATRIX& w = *light.GetWorldMatrix();
    D3DXVECTOR3 toCaster = at - MatrixRow(w, 3);
    const float fDistance = D3DXVec3Length(&toCaster);
    // Range 20 and radius 3 reach a caster 22 away but not one at 23. Written as a negation, the
    // test also turns away a distance that is not a number.
    if (!(fDistance < light.GetRange() + fRadius))
        return false;
    // A caster exactly at the light has no direction to measure, and the division below would be
    // by zero.
    if (light.GetKind() != CLight::kKindSpot || fDistance <= 0)
        return true;
    D3DXVECTOR3 axis = MatrixRow(w, 2);
    D3DXVec3Normalize(&axis, &axis);
    toCaster /= fDistance;
    // Rounding can push the dot product of two unit vectors just past 1, where acos has no result;
    // the clamp prevents that.
    const float a = std::acos(std::clamp(D3DXVec3Dot(&axis, &toCaster), -1.0f, 1.0f));
    const float e = a - light.GetConeAngle() / 2;
    // e is the angle by which the centre lies outside the cone, and sin(e) times the distance is
    // how far it stands from the cone's side. With a full cone of 60 degrees, a centre 50 degrees
    // off the axis and 10 away has e = 20 degrees and stands 3.42 outside: radius 4 reaches,
    // radius 3 does not.
    return e <= 0 || std::sin(e) * fDistance <= fRadius;
}

} // namespace

void CShadowVolume::RenderAll(IDirect3DDevice9* pDevice)
{
    if (!pDevice)
        return;
    const int nViewMode = CurrentViewMode();
    if (nViewMode == 0)
        RenderSun(pDevice);
    for (CLight* pLight = CLight::GetFirstLight(); pLight; pLight = pLight->GetNext())
        if (LightCastsInViewMode(*pLight, nViewMode))
            RenderLight(pDevice, pLight);
}

// Does not clear the stencil buffer, unlike RenderLight, so it must hold 0 when RenderAll starts,
// or leftovers would be darkened as shadow.
void CShadowVolume::RenderSun(IDirect3DDevice9* pDevice)
{
    const D3DXVECTOR3 sun = MatrixRow(*GetLightDirectionMatrix(), 2);
    for (CShadowVolume* p = s_pFirst; p; p = p->m_pNextVolume) {
        // The light point moves along with each volume, so the direction is the same for all of
        // them, as for parallel light. With the sun along (0,0,-1), a volume at (5,5,0) gets L =
        // (5,5,1000). A moving caster thereby changes its L too and is rebuilt.
        const D3DXVECTOR3 L = MatrixRow(*p->GetWorldMatrix(), 3) - kSunDistance * sun;
        p->DrawVolume(D3DXVECTOR4(L.x, L.y, L.z, 1));
    }
    DrawDarkening(pDevice, true);
}

void CShadowVolume::RenderLight(IDirect3DDevice9* pDevice, CLight* pLight)
{
    // Wipes the counts of the sun or the previous light; the depth values stay, as the counting
    // tests against them.
    pDevice->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0);
    // Marks the pixels this light can affect, and must come before the counting. If neither branch
    // draws, the stencil stays 0, Submit's test rejects every pixel and nothing is darkened.
    if (pLight->GetKind() == CLight::kKindSpot)
        pLight->DrawLightVolume(pDevice);
    else if (pLight->GetKind() != CLight::kKindCameraPosition && pLight->GetRangeMarker())
        pLight->GetRangeMarker()->RenderStencilVolume();
    const D3DXVECTOR3 at = MatrixRow(*pLight->GetWorldMatrix(), 3);
    for (CShadowVolume* p = s_pFirst; p; p = p->m_pNextVolume)
        if (LightReaches(*pLight, MatrixRow(*p->GetWorldMatrix(), 3), p->m_fRadius))
            p->DrawVolume(D3DXVECTOR4(at.x, at.y, at.z, 0));
    DrawDarkening(pDevice, false);
}

// Encloses the shadow in one sphere, with the first vertex standing for the whole caster. The
// centre lies midway between that vertex and its extruded copy. At scale 1 and radius 4 the span
// is 100, so the sphere's radius is 2 + 50 = 52. Needs at least one vertex, which DrawVolume
// checks beforehand.
bool CShadowVolume::IsOutOfView(const D3DXVECTOR3& p)
{
    const D3DXMATRIX& w = *GetWorldMatrix();
    D3DXVECTOR3 q, s;
    const D3DXVECTOR3 beyond = m_vertices[0] - kExtrusion * p;
    D3DXVec3TransformCoord(&q, &m_vertices[0], &w);
    D3DXVec3TransformCoord(&s, &beyond, &w);
    const D3DXVECTOR3 centre = (q + s) / 2, span = s - q;
    return !IsSphereInView(&centre, m_fRadius / 2 + D3DXVec3Length(&span) / 2);
}

void CShadowVolume::DrawVolume(const D3DXVECTOR4& L4)
{
    // A light point with negative z casts nothing. If the sun's direction has z = 0.5, a volume at
    // height 10 gets L.z = 10 - 500 = -490 and is left out.
    if (!m_bReady || m_vertices.empty() || !IsCastInViewMode(CurrentViewMode()) || L4.z < 0)
        return;
    const D3DXVECTOR3 L(L4.x, L4.y, L4.z);
    const D3DXVECTOR3 p = DirectionToLight(L);
    // The view test starts after the first draw, so a new or restored volume gets past it once
    // wherever it stands.
    if (m_bDrawn && IsOutOfView(p))
        return;
    if (!m_nCasting)
        return;
    // One volume holds one extrusion at a time. A caster reached by the sun and by a placed light
    // is therefore rebuilt for each of them in every frame, even while nothing moves.
    if (L != m_vBuildLight || std::memcmp(&m_matBuild, GetWorldMatrix(), sizeof(D3DXMATRIX)) != 0)
        Build(p, L);
    if (IDirect3DDevice9* pDevice = GetDevice())
        Submit(pDevice, L4.w != 0);
    m_bDrawn = true;
}

void CShadowVolume::Submit(IDirect3DDevice9* pDevice, bool bSun)
{
    pDevice->SetTransform(D3DTS_WORLD, GetWorldMatrix());
    pDevice->SetTexture(0, nullptr);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetFVF(D3DFVF_XYZ);
    pDevice->SetRenderState(D3DRS_FILLMODE, GetShowWireframe() ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
    // Depth is tested but not written: the counting needs the scene's depth, and a volume that
    // wrote its own would disturb the volumes after it.
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    // Zero times the source plus one times the target leaves the picture unchanged, so the volume
    // shows up in the stencil buffer alone.
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    pDevice->SetRenderState(D3DRS_STENCILENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_STENCILMASK, 0xFFFFFFFF);
    pDevice->SetRenderState(D3DRS_STENCILWRITEMASK, 0xFFFFFFFF);
    pDevice->SetRenderState(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP);
    pDevice->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
    // A placed light counts only where its own volume marked 1.
    pDevice->SetRenderState(D3DRS_STENCILFUNC, bSun ? D3DCMP_ALWAYS : D3DCMP_LESSEQUAL);
    pDevice->SetRenderState(D3DRS_STENCILREF, bSun ? 0 : 1);

    ID3DXEffect* pEffect = GetLightsEffect();
    if (pEffect) {
        SetShaderParameters(GetMaterial(), GetWorldMatrix(), GetScaleMatrix(), nullptr, pEffect, 0, nullptr);
        if (const CCamera* pCamera = CCamera::GetCurrentCamera())
            pEffect->SetMatrix("matProj", pCamera->GetProjectionMatrix());
        pEffect->SetTechnique("Shadow_1_1");
        UINT nPasses = 0;
        pEffect->Begin(&nPasses, 0);
        pEffect->BeginPass(0);
    }
    // Both parts are needed: depth-fail counting works on a closed volume, and without the caps
    // the hidden surfaces would not balance.
    const std::pair<IDirect3DVertexBuffer9*, int> parts[2] = {{m_pSideVB, m_nSideCount}, {m_pCapVB, m_nCapCount}};
    for (const auto& part : parts) {
        if (part.second == 0)
            continue;
        pDevice->SetStreamSource(0, part.first, 0, sizeof(D3DXVECTOR3));
        // Surfaces hidden behind the scene count: one winding adds 1, the other takes 1 away, and
        // a pixel in shadow is left above its start. Adding comes first for a reason: a placed
        // light's pixel starts at 1, and taking away first would make it 0, where the stencil test
        // rejects the later addition.
        pDevice->SetRenderState(D3DRS_STENCILZFAIL, D3DSTENCILOP_INCR);
        pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
        if (pEffect)
            pEffect->CommitChanges();
        pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, UINT(part.second / 3));
        pDevice->SetRenderState(D3DRS_STENCILZFAIL, D3DSTENCILOP_DECR);
        pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        if (pEffect)
            pEffect->CommitChanges();
        pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, UINT(part.second / 3));
    }
    if (pEffect) {
        pEffect->EndPass();
        pEffect->End();
    }

    // These are fixed values, not the ones found on entry. A caller that had set other states has
    // to set them again.
    pDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    pDevice->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    pDevice->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_STENCILREF, 0);
    pDevice->SetRenderState(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
    pDevice->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
    pDevice->SetRenderState(D3DRS_CCW_STENCILPASS, D3DSTENCILOP_KEEP);
    pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    pDevice->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    pDevice->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
}

void CShadowVolume::DrawDarkening(IDirect3DDevice9* pDevice, bool bSun)
{
    // The quad covers the target being drawn, whatever its size.
    D3DVIEWPORT9 viewport{};
    pDevice->GetViewport(&viewport);
    // The comparison covers the whole viewport, so a change of position or depth range also
    // remakes the quad.
    if (s_pQuadVB && std::memcmp(&viewport, &s_QuadViewport, sizeof(viewport)) != 0) {
        s_pQuadVB->Release();
        s_pQuadVB = nullptr;
    }
    if (!s_pQuadVB) {
        if (FAILED(pDevice->CreateVertexBuffer(4 * sizeof(QUADVERTEX), D3DUSAGE_WRITEONLY, kQuadFVF, D3DPOOL_DEFAULT,
                                               &s_pQuadVB, nullptr))) {
            s_pQuadVB = nullptr;
            MessageBox(GetMainWindow(), "Failed to create shadow vertex buffer.",
                       "CMeshObject::AllocateShadowVolumeResources()", MB_OK);
            return;
        }
        const float x0 = float(viewport.X), y0 = float(viewport.Y);
        const float x1 = x0 + float(viewport.Width), y1 = y0 + float(viewport.Height);
        const QUADVERTEX quad[4] = {{x0, y0, 0, 1, kDarkeningColor}, {x1, y0, 0, 1, kDarkeningColor},
                                    {x1, y1, 0, 1, kDarkeningColor}, {x0, y1, 0, 1, kDarkeningColor}};
        void* data = nullptr;
        // The unfilled buffer is thrown away; if it were kept, the next call would take it for a
        // finished quad and draw its undefined contents.
        if (FAILED(s_pQuadVB->Lock(0, 0, &data, 0))) {
            s_pQuadVB->Release();
            s_pQuadVB = nullptr;
            MessageBox(GetMainWindow(), "Failed to lock vertex buffer", "CMesh::AllocateShadowVolumeResources()",
                       MB_OK);
            return;
        }
        std::memcpy(data, quad, sizeof(quad));
        s_pQuadVB->Unlock();
        s_QuadViewport = viewport;
    }

    // Stage 0 is saved because the quad overrides it. The starting values apply if the device does
    // not report its state.
    DWORD colorOp = D3DTOP_MODULATE, alphaOp = D3DTOP_SELECTARG1, colorArg = D3DTA_CURRENT, alphaArg = D3DTA_CURRENT;
    pDevice->GetTextureStageState(0, D3DTSS_COLOROP, &colorOp);
    pDevice->GetTextureStageState(0, D3DTSS_ALPHAOP, &alphaOp);
    pDevice->GetTextureStageState(0, D3DTSS_COLORARG2, &colorArg);
    pDevice->GetTextureStageState(0, D3DTSS_ALPHAARG2, &alphaArg);
    // Fog would tint the black quad, and a depth test could drop pixels that the stencil has
    // marked.
    pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_STENCILENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    // At alpha 80/255 a pixel keeps 175/255, about 69 percent of its brightness. Sources darken
    // one after the other, so a pixel in the shadow of two keeps about 47 percent.
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // The quad's own colour and alpha, whatever texture stage 0 held:
    // black at 80/255 over every marked pixel.
    pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    // The sun darkens where the count is above 0; a light where it is above
    // 1 (inside its volume and in shadow).
    pDevice->SetRenderState(D3DRS_STENCILREF, bSun ? 0 : 1);
    // The reference stands on the left of the test: for a light, 1 < 0 and 1 < 1 fail, while 1 < 2
    // passes.
    pDevice->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_LESS);
    pDevice->SetTexture(0, nullptr);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetFVF(kQuadFVF);
    pDevice->SetStreamSource(0, s_pQuadVB, 0, sizeof(QUADVERTEX));
    pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);

    pDevice->SetTextureStageState(0, D3DTSS_COLOROP, colorOp);
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, alphaOp);
    pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, colorArg);
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, alphaArg);
    pDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    // Fog follows the current setting, while the neighbouring render states go back to fixed
    // values.
    pDevice->SetRenderState(D3DRS_FOGENABLE, IsDistanceFogOn() ? TRUE : FALSE);
    pDevice->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    pDevice->SetRenderState(D3DRS_STENCILREF, 0);
}

// The quad belongs to no single volume, so releasing the volumes does not free it. It lives in the
// default pool and must be gone before a device reset; the next DrawDarkening makes it anew.
void CShadowVolume::InvalidateStaticDeviceObjects()
{
    if (s_pQuadVB)
        s_pQuadVB->Release();
    s_pQuadVB = nullptr;
    s_QuadViewport = D3DVIEWPORT9{};
}
