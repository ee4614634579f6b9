// Photo opportunities: places on the ground that aircraft photograph.
//
// First version: what the photo shot asks of one: its identifier, its
// magnification factor and its position; its markers, properties, scene
// file element and the rest come with the missions work.
#pragma once

#include "scene/GameObject.h"

class CPhotoOp : public CGameObject {
public:
    CPhotoOp(const D3DXVECTOR3* pPosition, float fMagnification);
    ~CPhotoOp() override;

    int GetId() const { return m_nId; }
    float GetMagnificationFactor() const { return m_fMagnification; }

    // The scene element "PhotoOp". Photo-ops are not read yet: the element
    // is skipped (the scene file logs that once per load).
    static void LoadFromXml(CXmlDocument* pDoc, XMLNODE element);
    static void DeleteAll();

    OBJECTTYPE GetType() override { return OBJTYPE_PHOTOOP; }
    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }

private:
    int m_nId;
    float m_fMagnification;

    static int s_nNextId;
};
