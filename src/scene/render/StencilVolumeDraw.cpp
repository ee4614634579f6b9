/*
 * Draws the shape twice with blending that cancels its colour, so that failed depth tests change
 * the stencil buffer and nothing else, then sets the render states to fixed values instead of
 * those it found.
 */
#include "scene/render/StencilVolumeDraw.h"

#include "platform/gfx/D3D9.h"

void DrawStencilVolume(IDirect3DDevice9* pDevice, const std::function<void()>& drawShape)
{
    // The source counts for nothing: only the stencil changes.
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    // The first pass must leave the depth buffer alone, since the second compares against the same
    // scene depths.
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    // Nothing is cleared here: the counts add to what the stencil already holds.
    pDevice->SetRenderState(D3DRS_STENCILENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    // INCR and DECR wrap instead of clamping, so the two passes still cancel when a count leaves
    // the buffer's range.
    pDevice->SetRenderState(D3DRS_STENCILZFAIL, D3DSTENCILOP_INCR);
    pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    drawShape();
    pDevice->SetRenderState(D3DRS_STENCILZFAIL, D3DSTENCILOP_DECR);
    pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    drawShape();
    pDevice->SetRenderState(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
    pDevice->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_STENCILREF, 0);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
}
