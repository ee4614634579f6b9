// Particle systems: one running particle effect of a loaded type at a place
// in the world. A system holds no particles of its own: it draws its type's
// shared vertex buffer as point sprites through a vertex program that moves,
// fades and sizes every particle from the system's age. A non-cyclical
// system deletes itself after its type's MaxLifespan; a cyclical one runs
// until somebody deletes it.
//
// The class also owns the types' lifecycle (ParticleSystemFile.cpp: the
// ".par" files, the textures and particle buffers, rebuilt at every device
// restore) and the particle editor (ParticleSystemEditor.cpp), which edits
// the type of one preview system live.
#pragma once

#include "app/xml/XmlDocument.h"
#include "environment/ParticleSystemType.h"
#include "platform/win/Windows.h"
#include "scene/objects/GameObject.h"

#include <string>

class CParticleSystem : public CGameObject {
public:
    static constexpr int kIconNormal = 570;
    static constexpr int kIconSelected = 571;

    // fUnused: every caller passes 1.0, which has no effect.
    CParticleSystem(const D3DXVECTOR3* pPosition, const D3DXVECTOR3* pVelocity, float fUnused,
                    const char* pszTypeName);
    ~CParticleSystem() override;

    // The scene element "ParticleSystem": "Matrix" and "Filename".
    static void LoadFromFile(CXmlDocument* pDoc, XMLNODE element);
    static void DeleteAll();
    static CParticleSystem* GetFirstParticleSystem() { return s_pHead; }
    CParticleSystem* GetNextParticleSystem() const { return m_pNextSystem; }
    static int GetCount() { return s_nCount; }

    CParticleSystemType* GetParticleType() const { return m_pType; }
    const char* GetTypeName() const { return m_szTypeName; }
    float GetBirthTime() const { return m_fBirthTime; }
    const D3DXVECTOR4& GetRandomVelocity() const { return m_vRandomVelocity; }
    float GetGroundOffset() const { return m_fGroundOffset; }
    // Where the icon was last drawn on the planner map.
    POINT GetMapIconPosition() const { return m_ptMapIcon; }

    // Types and their files (ParticleSystemFile.cpp).
    static int RestoreStaticDeviceObjects(IDirect3DDevice9* pDevice);
    static void InvalidateStaticDeviceObjects();
    // A null path asks for the file (the editor's Load).
    static int CreateFromFile(CParticleSystemType* pType, const char* pszPath);
    static void SaveTypeToFile();
    // A null path asks for the file (the editor's Texture).
    static CTextureCache* LoadTypeTexture(CParticleSystemType* pType, const char* pszPath);
    static void CreateTypeVertexBuffer(CParticleSystemType* pType);
    // Draws every particle of the type at random into pVertices.
    static void FillParticles(const CParticleSystemType* pType, PARTICLEVERTEX* pVertices);
    static void ReadType(CXmlDocument* pDoc, XMLNODE root, CParticleSystemType* pType);
    static void WriteType(CXmlDocument* pDoc, XMLNODE root, const CParticleSystemType* pType);
    static void WriteTypeFile(const CParticleSystemType* pType, const char* pszPath);
    // The program path of the "Particle" folder under the working directory.
    static std::string GetParticleFolder();
    static IDirect3DVertexDeclaration9* GetParticleDeclaration() { return s_pDeclaration; }

    // The particle editor (ParticleSystemEditor.cpp).
    static void ShowEditorDialog();
    static void CloseEditorDialog();
    static void UpdateEditorControls();
    static bool IsEditorOpen();
    static CParticleSystem* GetPreview() { return s_pPreview; }
    static const char* GetSaveFileName() { return s_szSaveFileName; }

    void RotateAndRaise(float fAngle, float fDz) override;
    int GetEditFlags() override;
    float Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir) override;
    void DeleteDeviceObjects() override;
    void MoveTo(float x, float y) override;
    void DrawOnMap(QPainter* pPainter, const int size[2], const float view[4]) override;
    void FrameMove() override;
    OBJECTTYPE GetType() override { return OBJTYPE_PARTICLESYSTEM; }
    bool HitTest(const POINT* pPixel, const D3DXVECTOR2* pWorldPoint) override;
    void InvalidateDeviceObjects() override;
    void Render(IDirect3DDevice9* pDevice) override;
    void RenderTransparent(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;
    void SaveToFile(CXmlDocument* pDoc, XMLNODE parent) override;

    // The culling sphere's radius: how far the fastest particle gets.
    float GetCullingRadius() const;

private:
    // The view mode of the camera being drawn; 0 without one.
    static int CurrentViewMode();
    void LinkAtTail();
    void UnlinkSystem();
    static bool LoadIcons();
    static void RebindInstances();
    static void CreateDeclaration(IDirect3DDevice9* pDevice);
    static void LoadAllTypes();
    static std::string AskForFile(bool bSave, const char* pszTitle, const char* pszFilter, const char* pszDefExt,
                                  const char* pszInitialName);
    void SetDrawingStates(IDirect3DDevice9* pDevice);
    void SetEffectParameters(ID3DXEffect* pEffect);
    static void RestoreDrawingStates(IDirect3DDevice9* pDevice);
    void ReplaceAsPreview();

    CParticleSystem* m_pPrevSystem = nullptr;
    CParticleSystem* m_pNextSystem = nullptr;
    char m_szTypeName[CParticleSystemType::kNameSize] = "";
    CParticleSystemType* m_pType = nullptr;
    D3DXVECTOR4 m_vRandomVelocity{0, 0, 0, 1};
    int m_nViewportHeight = 0;
    float m_fBirthTime = 0;
    float m_fGroundOffset = 0;
    POINT m_ptMapIcon{0, 0};

    static CParticleSystem* s_pHead;
    static CParticleSystem* s_pTail;
    static int s_nCount;
    static HICON s_hIcon;
    static HICON s_hSelectedIcon;
    static IDirect3DVertexDeclaration9* s_pDeclaration;
    static CParticleSystem* s_pPreview;
    static char s_szSaveFileName[CParticleSystemType::kNameSize];
};
