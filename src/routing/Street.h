// Streets. So far a straight street between two map points with its width,
// and which placed lights light it.
#pragma once

#include "scene/GameObject.h"

class CStreet : public CGameObject {
public:
    CStreet(const D3DXVECTOR2* pStart, const D3DXVECTOR2* pEnd, float fWidth);

    // The scene element "Street". Streets are not read yet: the element is
    // skipped (the scene file logs that once per load).
    static void LoadFromFile(CXmlDocument* pDoc, XMLNODE element);
    static void DeleteAll();

    // Uses the light's x and y: true when they project onto the street's
    // axis no farther than fRange beyond either end and lie nearer to the
    // axis than fRange plus half the width.
    bool IsLitBy(const D3DXVECTOR3* pLightPosition, float fRange) const;

    OBJECTTYPE GetType() override { return OBJTYPE_STREET; }
    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9* pDevice) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override { return S_OK; }

private:
    D3DXVECTOR2 m_vStart;
    D3DXVECTOR2 m_vEnd;
    float m_fWidth;
};
