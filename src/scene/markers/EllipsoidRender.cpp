// Drawing the markers: queued by distance in the opaque pass, drawn
// translucent in the transparent pass, and the light ranges' stencil.
#include "scene/markers/Ellipsoid.h"

#include "aircraft/DroneAircraft.h"
#include "platform/gfx/effects/D3DXConstantTable.h"
#include "scene/render/ShaderParameters.h"
#include "scene/render/StencilVolumeDraw.h"

#include <algorithm>

namespace {

// Builds a lit material with a white specular highlight of power 50 and no glow of its own. The
// specular alpha defaults to 1, and the pivot marker passes its fade value instead, so the
// highlight fades along with the rest.
D3DMATERIAL9 Material(D3DCOLORVALUE diffuse, D3DCOLORVALUE ambient, float fSpecularAlpha = 1)
{
    D3DMATERIAL9 m{};
    m.Diffuse = diffuse;
    m.Ambient = ambient;
    m.Specular = {1, 1, 1, fSpecularAlpha};
    m.Emissive = {0, 0, 0, 0};
    m.Power = 50;
    return m;
}

const D3DMATERIAL9 kVolume = Material({1, 1, 0, 0.4f}, {0, 0.5f, 0, 0.4f});
const D3DMATERIAL9 kFootprint = Material({1, 1, 1, 0.4f}, {1, 0, 0, 0.4f});
const D3DMATERIAL9 kAircraft = Material({1, 1, 1, 0.7f}, {1, 0.5f, 0, 0.7f});
const D3DMATERIAL9 kSelectedAircraft = Material({1, 1, 0.6f, 1}, {1, 1, 0.6f, 1});

// How long the pivot marker takes to fade out after it shows, in seconds.
constexpr float kPivotFade = 1.0f;

} // namespace

// Returns by value because the pivot's material is worked out anew from the clock on each call.
// The owner is tested for null first, so a marker without an owner does not match when no aircraft
// is selected.
D3DMATERIAL9 CEllipsoid::KindMaterial() const
{
    switch (m_nKind) {
    case kKindVolume: return kVolume;
    case kKindFootprint: return kFootprint;
    case kKindAircraft:
        return m_pOwner && m_pOwner == CDroneAircraft::GetSelectedAircraft() ? kSelectedAircraft : kAircraft;
    case kKindPivot: {
        // A quarter of a second after m_fStartTime this gives 1 - 0.25 = 0.75, and after a full
        // second 0. The upper limit holds alpha at 1 if the start time lies ahead of the clock.
        const float a = std::min(1.0f, 1.0f - (GetTime() - m_fStartTime) / kPivotFade);
        return Material({1, 1, 1, a}, {1, 1, 1, a}, a);
    }
    default: return kSelectedAircraft;
    }
}

// Draws nothing itself: it drops markers that are disabled or out of view and queues the others
// with a sort distance. The device calls are in RenderTransparent().
void CEllipsoid::Render(IDirect3DDevice9*)
{
    if ((m_nKind == kKindPivot && s_nShowPivot != 1) || m_nKind == kKindLightRange || !m_nEnabled)
        return;
    const D3DXMATRIX* world = GetWorldMatrix();
    D3DXVECTOR3 centre(world->_41, world->_42, world->_43);
    // The largest radius gives a sphere around the ellipsoid however it is turned, so the view
    // test needs no orientation.
    const float largest = std::max({m_vRadii.x, m_vRadii.y, m_vRadii.z});
    if (!IsSphereInView(&centre, largest))
        return;
    // Sorted by the near surface; from inside, by the far one.
    const float mean = (m_vRadii.x + m_vRadii.y + m_vRadii.z) / 3;
    // With radii 2, 3 and 4 the mean is 3: a camera 10 away sorts at 7, while one 1 away would
    // give -2 and so sorts at 1 + 3 = 4.
    float distance = GetDistanceToCamera() - mean;
    if (distance < 0)
        distance = GetDistanceToCamera() + mean;
    QueueTransparent(distance);
}

// A slice has vertices of its own, since its angles are baked into them, but both shapes share one
// index buffer. FillIndices() writes the sphere's 576 triangles first and the 26 of the cut faces
// last, so a whole sphere can use just the front of the list.
void CEllipsoid::BindGeometry(IDirect3DDevice9* pDevice) const
{
    pDevice->SetIndices(s_pIB);
    pDevice->SetStreamSource(0, m_nSlice ? m_pSliceVB : s_pVB, 0, sizeof(VERTEX));
}

// Draws from whatever buffers are bound, so BindGeometry() has to come first with the same
// m_nSlice.
void CEllipsoid::DrawShape(IDirect3DDevice9* pDevice) const
{
    if (m_nSlice)
        pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kSliceVertices, 0, kSliceTriangles);
    else
        pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kSphereVertices, 0, kSphereTriangles);
}

// Sets up blending, picks shader or fixed function for each stage separately, draws one or two
// passes, then puts the device back to fixed defaults rather than to the states it found. Only the
// pivot's texture stage is saved and restored.
void CEllipsoid::RenderTransparent(IDirect3DDevice9* pDevice)
{
    // A slice whose vertices could not be made would show as a whole
    // ellipsoid: it waits for the next restore instead.
    if (!s_pVB || !s_pIB || (m_nSlice && !m_pSliceVB))
        return;
    // The radii stay in a matrix of their own because the shader path takes scale and world
    // separately; the fixed function path multiplies them together below.
    D3DXMATRIX scale;
    D3DXMatrixScaling(&scale, m_vRadii.x, m_vRadii.y, m_vRadii.z);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Without depth writes, the translucent surface cannot hide what is drawn behind it later,
    // including its own other side.
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_MATERIAL);
    // Scaling the unit sphere by the radii changes the length of its normals, which would upset
    // the lighting if they were not renormalised.
    pDevice->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, DWORD(GetMipFilter()));
    BindGeometry(pDevice);
    pDevice->SetTexture(0, nullptr);

    const bool vertexShader = s_pConstantTable && s_nUseVertexShader == 1;
    const D3DMATERIAL9 material = KindMaterial();
    if (vertexShader) {
        pDevice->SetVertexShader(s_pVertexShader);
        pDevice->SetVertexDeclaration(GetVertexDeclaration());
        SetShaderParameters(&material, GetWorldMatrix(), &scale, s_pConstantTable, nullptr, 0, nullptr);
    } else {
        D3DXMATRIX world;
        // Scale comes first in row vector order, so the radii run along the marker's own axes
        // before it is turned and placed.
        D3DXMatrixMultiply(&world, &scale, GetWorldMatrix());
        pDevice->SetFVF(kFVF);
        pDevice->SetTransform(D3DTS_WORLD, &world);
        pDevice->SetVertexShader(nullptr);
        pDevice->SetMaterial(&material);
    }
    const bool pixelShader = s_pPixelShader && s_nUsePixelShader == 1;
    pDevice->SetPixelShader(pixelShader ? s_pPixelShader : nullptr);
    // The pixel shader's own table takes the same values, so loading one
    // leaves the vertex stage's matrices as they were.
    if (pixelShader && s_pPixelConstantTable)
        SetShaderParameters(&material, GetWorldMatrix(), &scale, s_pPixelConstantTable, nullptr, 0, nullptr);
    // The pivot's fade is its material's alpha: the texture is modulated
    // by the lit colour in alpha too, whatever the stage was left at.
    const DWORD stageStates[] = {D3DTSS_COLOROP, D3DTSS_COLORARG1, D3DTSS_COLORARG2, D3DTSS_ALPHAOP,
        D3DTSS_ALPHAARG1, D3DTSS_ALPHAARG2};
    const DWORD pivotStage[] = {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TEXTURE,
        D3DTA_DIFFUSE};
    DWORD savedStage[6] = {};
    if (m_nKind == kKindPivot) {
        pDevice->SetTexture(0, s_pPivotTexture);
        for (int i = 0; i < 6; ++i) {
            pDevice->GetTextureStageState(0, D3DTEXTURESTAGESTATETYPE(stageStates[i]), &savedStage[i]);
            pDevice->SetTextureStageState(0, D3DTEXTURESTAGESTATETYPE(stageStates[i]), pivotStage[i]);
        }
    }

    // These two kinds show both sides of the surface: the first pass draws the faces that the
    // second culls. As depth is not written, the order decides the blending, and the second pass
    // lies on top. Other kinds get the second pass alone.
    if (m_nKind == kKindFootprint || m_nKind == kKindPivot) {
        pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
        DrawShape(pDevice);
    }
    pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    DrawShape(pDevice);
    if (m_nKind == kKindPivot)
        for (int i = 0; i < 6; ++i)
            pDevice->SetTextureStageState(0, D3DTEXTURESTAGESTATETYPE(stageStates[i]), savedStage[i]);

    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_NORMALIZENORMALS, FALSE);
    // Fog follows the current setting, unlike the fixed values around it.
    pDevice->SetRenderState(D3DRS_FOGENABLE, IsDistanceFogOn() ? TRUE : FALSE);
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    pDevice->SetTexture(0, nullptr);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetPixelShader(nullptr);
}

// Uses the fixed function transform and does not look at the kind. Render() leaves light ranges
// out of the transparent queue, so this is their way to the screen.
void CEllipsoid::RenderStencilVolume()
{
    IDirect3DDevice9* pDevice = GetDevice();
    if (!pDevice || !s_pVB || !s_pIB || (m_nSlice && !m_pSliceVB))
        return;
    D3DXMATRIX world;
    D3DXMatrixScaling(&world, m_vRadii.x, m_vRadii.y, m_vRadii.z);
    D3DXMatrixMultiply(&world, &world, GetWorldMatrix());
    pDevice->SetFVF(kFVF);
    BindGeometry(pDevice);
    pDevice->SetMaterial(&kSelectedAircraft);
    pDevice->SetTexture(0, nullptr);
    pDevice->SetTransform(D3DTS_WORLD, &world);
    // The shape is passed as a callback that issues just the draw call, so buffers, format and
    // world matrix must all be set before this line.
    DrawStencilVolume(pDevice, [&] { DrawShape(pDevice); });
}
