// Clouds and plumes of puffs. A static cloud is a ball of still puffs made
// once at a height above the ground; a plume is a source on the ground that
// emits a new puff every period, each living by the plume's VoxelDesc. The
// cloud owns its puffs (CCloudVoxel) and draws nothing itself; only plumes
// are written to scene files, as the element "Plume".
//
// Clouds are made by the "Create new cloud" dialog (CloudDialog.cpp), which
// the "Plume..." command opens at the pivot, and by the scene loader. The
// planner's map shows them as icons 237 and 238 (CloudMap.cpp).
#pragma once

#include "app/xml/XmlDocument.h"
#include "environment/VoxelDesc.h"
#include "platform/win/Windows.h"
#include "scene/objects/GameObject.h"

class CCloudVoxel;
class CMission;
class QPainter;

class CCloud : public CGameObject {
public:
    static constexpr int kStaticCloud = 0;
    static constexpr int kPlume = 1;
    static constexpr int kIconNormal = 237;
    static constexpr int kIconSelected = 238;
    // A plume read without a usable period gets the dialog's smallest.
    static constexpr float kMinimumPeriod = 0.1f;

    // A static cloud of puffs within radius of the centre.
    CCloud(const D3DXVECTOR3* pCenter, int nPuffs, float fRadius);
    // A plume at the base point; the description is copied.
    CCloud(const D3DXVECTOR3* pBase, float fPeriod, const VoxelDesc* pDesc);
    ~CCloud() override;

    static void DeleteAll();
    static void LoadFromFile(CXmlDocument* pDoc, XMLNODE element);
    static CCloud* GetFirst() { return s_pFirst; }
    CCloud* GetNextCloud() const { return m_pNextCloud; }
    static int GetCount() { return s_nCount; }
    // Plants count plumes along the mission's route, on the ground.
    static void CreatePlumesAlongMission(CMission* pMission, int nCount);

    // The "Create new cloud" dialog for a point (CloudDialog.cpp); nothing
    // while it is open.
    static void ShowCreateDialog(HWND hParent, const D3DXVECTOR3* pPoint);
    static void CloseCreateDialog();
    static bool IsCreateDialogOpen();

    // The planner map (CloudMap.cpp); view is the world rectangle left,
    // top, right, bottom.
    static void DrawAllOnMap(QPainter* pPainter, const int size[2], const int view[4]);
    void DrawMapIcon(QPainter* pPainter, const int size[2], const int view[4]);
    POINT GetMapIconPosition() const { return m_ptIcon; }

    D3DXVECTOR3* GetCoords(D3DXVECTOR3* pOut);
    void AddVoxel(CCloudVoxel* pVoxel);
    void RemoveVoxel(CCloudVoxel* pVoxel);
    CCloudVoxel* GetFirstVoxel() const { return m_pFirstVoxel; }
    int GetVoxelCount() const { return m_nVoxelCount; }
    int GetKind() const { return m_nKind; }
    float GetPeriod() const { return m_fPeriod; }
    float GetLastEmission() const { return m_fLastEmission; }
    const VoxelDesc& GetDescription() const { return m_Desc; }

    void FrameMove() override;
    void RotateAndRaise(float fAngle, float fDz) override;
    int GetEditFlags() override;
    float Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir) override;
    void MoveTo(float x, float y) override;
    OBJECTTYPE GetType() override { return OBJTYPE_CLOUD; }
    int GetName(char* buf, int size) override;
    bool HitTest(const POINT* pPixel, const D3DXVECTOR2* pWorldPoint) override;
    void SaveToFile(CXmlDocument* pDoc, XMLNODE parent) override;
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }
    void InvalidateDeviceObjects() override {}
    void DeleteDeviceObjects() override {}

private:
    void Link();
    void EmitPuff();
    static bool LoadIcons();
    static void DestroyIcons();

    CCloud* m_pPrevCloud = nullptr;
    CCloud* m_pNextCloud = nullptr;
    CCloudVoxel* m_pFirstVoxel = nullptr;
    CCloudVoxel* m_pLastVoxel = nullptr;
    int m_nVoxelCount = 0;
    int m_nKind = kStaticCloud;
    float m_fPeriod = 0;
    float m_fLastEmission = 0;
    float m_fMaxRandomSpeed = 0;
    VoxelDesc m_Desc;
    POINT m_ptIcon{0, 0};

    static CCloud* s_pFirst;
    static CCloud* s_pLast;
    static int s_nCount;
    static HICON s_hIcon;
    static HICON s_hSelectedIcon;
};
