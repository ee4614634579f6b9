// Drawing a cloud puff: the shared square turned to face the camera and
// spun about the line of sight, blended over the scene without writing
// depth; black puffs subtract their lit colour from the texture.
#include "environment/CloudVoxel.h"

#include "environment/VoxelDrawing.h"
#include "platform/win/MessageBox.h"
#include "resources/VoxelTextures.h"
#include "scene/math/MathUtil.h"
#include "scene/render/ShaderParameters.h"
#include "view/Camera.h"

namespace {

constexpr const char* kRestoreCaption = "CCloudVoxel::RestoreDeviceObjects()";
constexpr int kBlackVoxelFlag = 0x1;

} // namespace

// Draws nothing itself: the puff is handed over with its side, and the drawing is done in
// RenderTransparent.
void CCloudVoxel::Render(IDirect3DDevice9*) { voxel::QueueSquare(this, m_fSize); }

void CCloudVoxel::RenderTransparent(IDirect3DDevice9* pDevice)
{
    D3DXMATRIX* world = GetWorldMatrix();
    voxel::FaceCamera(world);
    // The spin turns about the puff's own axes, so it must come after FaceCamera has set them. The
    // whole accumulated angle is applied at each drawing, not just the last frame's step.
    MatrixRotateLocalAxes(world, m_fSpinAngle, 0, 0);
    const bool bBlack = (m_Desc.Flags & kBlackVoxelFlag) != 0;
    const D3DMATERIAL9* pMaterial = bBlack ? &m_BlackMaterial : GetMaterial();
    voxel::SetBlending(pDevice);
    // The black material's Emissive of 1 makes the lit colour full, so a texel of 0.8 becomes 0.8
    // - 1, clamped to 0. The alpha still carries the puff's opacity.
    pDevice->SetTextureStageState(0, D3DTSS_COLOROP, bBlack ? D3DTOP_SUBTRACT : D3DTOP_MODULATE);
    pDevice->SetStreamSource(0, s_pVB, 0, sizeof(voxel::QUADVERTEX));
    pDevice->SetTexture(0, s_pTexture);
    const int nViewMode = voxel::CurrentViewMode();
    ID3DXEffect* pEffect = GetNightVisionEffect();
    // Without an effect, even the night vision and infrared modes fall through to the
    // fixed-function drawing below.
    if ((nViewMode == CCamera::kViewModeNightVision || nViewMode == CCamera::kViewModeInfrared) && pEffect) {
        pDevice->SetVertexDeclaration(GetVertexDeclaration());
        SetShaderParameters(pMaterial, world, GetScaleMatrix(), nullptr, pEffect, 0, nullptr);
        const char* pszTechnique = nViewMode == CCamera::kViewModeInfrared ? "ExplosionInfrared"
                                                                           : voxel::NightVisionTransparency(pDevice);
        voxel::DrawPasses(pEffect, pDevice, pszTechnique, D3DPT_TRIANGLEFAN, 2);
    } else {
        pDevice->SetMaterial(pMaterial);
        D3DXMATRIX transform;
        // Scale comes first, so the square is sized about its own centre and the position in world
        // is not scaled. The effect path passes the two matrices separately instead.
        D3DXMatrixMultiply(&transform, GetScaleMatrix(), world);
        pDevice->SetTransform(D3DTS_WORLD, &transform);
        pDevice->SetFVF(voxel::kQuadFVF);
        // A vertex shader left set by earlier drawing would bypass the transform and material set
        // above.
        pDevice->SetVertexShader(nullptr);
        pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
    }
    // Both paths must reach this, as the blending set above would otherwise stay on the device for
    // later drawing.
    voxel::RestoreBlending(pDevice);
}

HRESULT CCloudVoxel::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    // Each puff calls this when it is made, so only what is missing is created; a failed texture
    // returns before the square is tried.
    if (!s_pTexture) {
        const HRESULT hr = voxel::CreateTexture(pDevice, CloudPuffResource(), &s_pTexture);
        if (FAILED(hr)) {
            MessageBox(nullptr, "Failed to create cloud voxel texture", kRestoreCaption, MB_OK);
            return hr;
        }
    }
    if (!s_pVB)
        return voxel::CreateSquare(pDevice, &s_pVB, "Failed to create vertex buffer", kRestoreCaption,
                                   "Failed to lock vertex buffer", kRestoreCaption);
    return S_OK;
}

// These objects are static, so one puff's InvalidateDeviceObjects drops them for every puff.
void CCloudVoxel::DeleteDeviceObjects()
{
    voxel::Release(s_pVB);
    voxel::Release(s_pTexture);
}
