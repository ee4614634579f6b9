// Photo opportunities: places on the ground that aircraft photograph.
//
// First version: what the photo shot asks of one (its identifier, its
// magnification factor and its position) and what streets and buildings
// ask of the ones lying on their pieces and faces (their settings, placement
// and red-flag count, with owners told of flags and deletion); markers,
// properties, the scene file element and the rest come with the missions
// work.
#pragma once

#include "scene/GameObject.h"

class CPhotoOp : public CGameObject {
public:
    // Bits of 0xF0 in the flags mark a photo-op lying on a face of its owner.
    static constexpr DWORD kOwnedMask = 0xF0;
    // The owned kind of a photo-op on a building face.
    static constexpr DWORD kBuildingFace = 16;

    CPhotoOp(const D3DXVECTOR3* pPosition, float fMagnification);
    // Lying on face or piece nIndex of pOwner, placed by pWorld; pSize holds
    // the face's width and height and the distance threshold, pAngles the
    // x and y angles.
    CPhotoOp(CGameObject* pOwner, int nIndex, DWORD dwFlags, const D3DXMATRIX* pWorld, const D3DXVECTOR3* pSize,
             const D3DXVECTOR2* pAngles, float fMagnification);
    // An owner that is a CPhotoOpOwner hears of the deletion.
    ~CPhotoOp() override;

    int GetId() const { return m_nId; }
    float GetMagnificationFactor() const { return m_fMagnification; }
    CGameObject* GetOwner() const { return m_pOwner; }
    int GetOwnerIndex() const { return m_nOwnerIndex; }
    void GetSettings(DWORD* pFlags, float* pXAngle, float* pYAngle, float* pDistanceThreshold,
                     float* pMagnification) const;
    // +1 or -1, never below 0; an owner that is a CPhotoOpOwner hears of it.
    void ChangeRedFlagCount(bool bUp);
    bool IsRedFlagged() const { return m_nRedFlags > 0; }
    static bool IsAnyRedFlaggedOn(const CGameObject* pOwner);
    // Moves the photo-op onto its rebuilt face.
    void UpdatePlacement(const D3DXMATRIX* pWorld, const D3DXVECTOR2* pSize);
    const D3DXVECTOR2& GetFaceSize() const { return m_vFaceSize; }
    // The properties dialog comes with the missions work.
    void ShowPropertiesDialog() {}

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
    CGameObject* m_pOwner = nullptr;
    int m_nOwnerIndex = -1;
    DWORD m_dwFlags = 0;
    float m_fXAngle = 0;
    float m_fYAngle = 0;
    float m_fDistanceThreshold = 0;
    D3DXVECTOR2 m_vFaceSize{0, 0};
    int m_nRedFlags = 0;

    static int s_nNextId;
};
