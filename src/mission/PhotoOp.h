// Photo opportunities: places on the ground that aircraft photograph.
//
// First version: what the photo shot asks of one: its identifier, its
// magnification factor and its position; and a photo-op owned by a face of
// another object (a building face), with its placement, settings and red
// flags. Its markers, properties, scene file element and the rest come with
// the missions work.
#pragma once

#include "scene/GameObject.h"

class CPhotoOpOwner;

class CPhotoOp : public CGameObject {
public:
    // Flags bits 0xF0 mark a photo-op owned by a face; 16 a building face.
    static constexpr int kOwnedMask = 0xF0;
    static constexpr int kBuildingFace = 16;

    CPhotoOp(const D3DXVECTOR3* pPosition, float fMagnification);
    // On face nIndex of its owner: the face's world matrix, its size and
    // distance threshold (width, height, threshold) and the angles.
    CPhotoOp(CPhotoOpOwner* pOwner, int nIndex, int nFlags, const D3DXMATRIX* pWorld,
             const D3DXVECTOR3* pSizeAndThreshold, const D3DXVECTOR2* pAngles, float fMagnification);
    ~CPhotoOp() override;

    CPhotoOpOwner* GetOwner() const { return m_pOwner; }
    int GetOwnerIndex() const { return m_nOwnerIndex; }
    int GetFlags() const { return m_nFlags; }
    const D3DXVECTOR2& GetFaceSize() const { return m_vFaceSize; }
    void GetSettings(int* pFlags, float* pXAngle, float* pYAngle, float* pDistanceThreshold,
                     float* pMagnification) const;
    // Moves the photo-op onto its rebuilt face.
    void UpdatePlacement(const D3DXMATRIX* pWorld, const D3DXVECTOR2* pSize);
    // One red flag more (bUp) or less, never below 0; the owner is told.
    void ChangeRedFlagCount(bool bUp);
    bool IsRedFlagged() const { return m_nRedFlags > 0; }
    static bool IsAnyRedFlaggedOn(const CPhotoOpOwner* pOwner);

    int GetId() const { return m_nId; }
    float GetMagnificationFactor() const { return m_fMagnification; }

    // The scene element "PhotoOp". Photo-ops are not read yet: the element
    // is skipped (the scene file logs that once per load).
    static void LoadFromXml(CXmlDocument* pDoc, XMLNODE element);
    // Free-standing photo-ops only: owned ones go with their owners.
    static void DeleteAll();

    OBJECTTYPE GetType() override { return OBJTYPE_PHOTOOP; }
    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }

private:
    int m_nId;
    float m_fMagnification;
    CPhotoOpOwner* m_pOwner = nullptr;
    int m_nOwnerIndex = 0;
    int m_nFlags = 0;
    D3DXVECTOR2 m_vFaceSize{0, 0};
    float m_fDistanceThreshold = 0;
    float m_fXAngle = 0;
    float m_fYAngle = 0;
    int m_nRedFlags = 0;

    static int s_nNextId;
};
