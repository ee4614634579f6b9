/*
 * Sets the operation and both arguments for colour and for alpha, because a stage keeps whatever
 * an earlier draw left in it; at stage 0 D3DTA_CURRENT reads the diffuse colour.
 */
#include "view/TextureStageDefaults.h"

#include "platform/gfx/D3D9.h"

void ModulateTextureByVertexColour(IDirect3DDevice9* pDevice)
{
    pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
}
