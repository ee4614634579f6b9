// The animated figure a scene author places by hand: it plays one chosen
// animation of its record, walks straight ahead at a settable speed while
// the editor asks it to, keeps its height above the ground when moved, and
// is saved in scene files as the element "GenericAnimatedMesh" (Name of the
// record, Animation, Matrix). The planner makes one from the record chosen
// in the animated-mesh selection dialog.
#pragma once

#include "app/xml/XmlDocument.h"
#include "scene/animated/AnimatedMeshObject.h"

class CGenericAnimatedMesh : public CAnimatedMeshObject {
public:
    // Stands 0.2 above a street, else on the given point.
    static constexpr float kStreetHeight = 0.2f;

    CGenericAnimatedMesh(const D3DXVECTOR3* pPosition, CAnimatedMeshProperties* pProperties);
    // From a scene file's element.
    CGenericAnimatedMesh(CXmlDocument* pDoc, XMLNODE element, CAnimatedMeshProperties* pProperties);
    ~CGenericAnimatedMesh() override;

    // Null, with a log line, when the figure cannot be loaded.
    static CGenericAnimatedMesh* Create(const D3DXVECTOR3* pPosition, CAnimatedMeshProperties* pProperties);
    // The scene-file reader: an element without a known record is skipped.
    static void LoadFromFile(CXmlDocument* pDoc, XMLNODE element);
    void SaveToFile(CXmlDocument* pDoc, XMLNODE parent) override;

    void RotateAndRaise(float fAngle, float fDz) override;
    int GetEditFlags() override;
    void MoveTo(float x, float y) override;
    void FrameMove() override;
    void Render(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;
    QWidget* CreateInstancePage(QWidget* pParent) override;

    // What the Instance page changes.
    // Plays the entry's set from its start; its speed factor becomes the figure's.
    void SelectAnimation(const CAnimationProperties* pEntry);
    void SetWalking(bool bWalking) { m_bWalking = bWalking; }
    bool IsWalking() const { return m_bWalking; }
    float GetSpeedFactor() const { return m_fSpeedFactor; }
    void SetSpeedFactor(float fSpeedFactor) { m_fSpeedFactor = fSpeedFactor; }
    // Turns the figure about the world's z axis.
    void Turn(float fAngle);

    const char* GetAnimationName() const { return m_pszAnimationName; }
    double GetAnimationTime() const { return m_dAnimationTime; }
    float GetHeightAboveGround() const { return m_fHeightAboveGround; }
    HRESULT GetRestoreResult() const { return m_hrRestore; }

private:
    void PlayAnimation(int nSetIndex, double dTime);

    char* m_pszAnimationName = nullptr;
    double m_dAnimationTime = 0;
    float m_fSpeedFactor = 1.0f;
    float m_fHeightAboveGround = 0;
    bool m_bWalking = false;
    HRESULT m_hrRestore = D3D_OK;
};
