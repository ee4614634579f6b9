// The render states every symbol list on the scene schema draws under:
// symbols blend over the map and drop their clear texels, and the schema's
// other drawing expects blending and the alpha test off again afterwards.
#pragma once

#include "platform/gfx/D3D9.h"

class CSchemaBlendScope {
public:
    explicit CSchemaBlendScope(IDirect3DDevice9* pDevice) : m_pDevice(pDevice)
    {
        m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        m_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        m_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        m_pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    }
    ~CSchemaBlendScope()
    {
        m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        m_pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    }
    CSchemaBlendScope(const CSchemaBlendScope&) = delete;
    CSchemaBlendScope& operator=(const CSchemaBlendScope&) = delete;

private:
    IDirect3DDevice9* m_pDevice;
};
