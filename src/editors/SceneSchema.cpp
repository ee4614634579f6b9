// The schema's life: creation from the scene's extent, the settings kept
// in the registry, the single instance and its window's place on screen.
#include "editors/SceneSchema.h"

#include "app/Timer.h"
#include "scene/RegistrySettings.h"
#include "terrain/Terrain.h"

#include <algorithm>
#include <cmath>

namespace {

const char kSection[] = "Scene schema";
const char kFootprintsValue[] = "Show snapshot footprints";
const char kRolloverValue[] = "Show rollover names";
// The longer side of the schema texture.
constexpr int kTextureSide = 1024;

} // namespace

CSceneSchema* CSceneSchema::s_pInstance = nullptr;
bool CSceneSchema::s_bShowSnapshotFootprints = true;
bool CSceneSchema::s_bShowRolloverNames = false;

void CSceneSchema::Create(HWND hParent)
{
    CTimer::StopMaster();
    if (!s_pInstance) {
        auto* pSchema = new CSceneSchema(hParent);
        // An empty scene has nothing to show.
        if (!pSchema->m_nTextureWidth)
            delete pSchema;
    }
    CTimer::StartMaster();
}

void CSceneSchema::Destroy()
{
    delete s_pInstance;
}

CSceneSchema::CSceneSchema(HWND hParent)
    : CGameObject(0xFFFFFFFF), m_hParent(hParent)
{
    s_bShowSnapshotFootprints = ReadRegistryDword(kSection, kFootprintsValue, 1) != 0;
    s_bShowRolloverNames = ReadRegistryDword(kSection, kRolloverValue, 0) != 0;
    if (!ComputeExtent())
        return;
    s_pInstance = this;
}

CSceneSchema::~CSceneSchema()
{
    if (s_pInstance == this) {
        s_pInstance = nullptr;
        WriteRegistryDword(kSection, kFootprintsValue, s_bShowSnapshotFootprints ? 1 : 0);
        WriteRegistryDword(kSection, kRolloverValue, s_bShowRolloverNames ? 1 : 0);
    }
    DeleteDeviceObjects();
}

bool CSceneSchema::ComputeExtent()
{
    float minX, maxX, minY, maxY;
    if (!GetSceneExtent(&minX, &maxX, &minY, &maxY))
        return false;
    const float margin = 0.05f * std::min(maxX - minX, maxY - minY);
    m_Full = {minX - margin, maxX + margin, minY - margin, maxY + margin};
    m_View = m_Full;
    m_CornerHeights[0] = CTerrain::GetElevation(m_Full.left, m_Full.top);
    m_CornerHeights[1] = CTerrain::GetElevation(m_Full.left, m_Full.bottom);
    m_CornerHeights[2] = CTerrain::GetElevation(m_Full.right, m_Full.bottom);
    m_CornerHeights[3] = CTerrain::GetElevation(m_Full.right, m_Full.top);
    const float aspect = m_Full.Width() / m_Full.Height();
    if (aspect >= 1.0f) {
        m_nTextureWidth = kTextureSide;
        m_nTextureHeight = int(float(kTextureSide) / aspect);
    } else {
        m_nTextureHeight = kTextureSide;
        m_nTextureWidth = int(float(kTextureSide) * aspect);
    }
    return m_nTextureWidth > 0 && m_nTextureHeight > 0;
}

bool CSceneSchema::GetScreenRect(RECT* pRect) const
{
    if (pRect) {
        POINT topLeft{m_rcFull.left, m_rcFull.top};
        POINT bottomRight{m_rcFull.right, m_rcFull.bottom};
        ClientToScreen(m_hParent, &topLeft);
        ClientToScreen(m_hParent, &bottomRight);
        *pRect = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    }
    return m_bMaximized;
}

void CSceneSchema::SetMaximized(bool bMaximized)
{
    m_bMaximized = bMaximized;
}

bool CSceneSchema::IsWindowShown() const
{
    return false;
}

void CSceneSchema::UpdateSchemaTexture(IDirect3DDevice9*) {}
void CSceneSchema::RenderInstance(IDirect3DDevice9*) {}
void CSceneSchema::DeleteDeviceObjects() {}
void CSceneSchema::InvalidateDeviceObjects() {}
HRESULT CSceneSchema::RestoreDeviceObjects(IDirect3DDevice9*) { return S_OK; }

LRESULT CSceneSchema::StaticWindowProc(HWND, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_pInstance ? s_pInstance->WindowProc(uMsg, wParam, lParam) : 0;
}

LRESULT CSceneSchema::WindowProc(UINT, WPARAM, LPARAM) { return 0; }
