/*
 * Keeps the placed particle systems in one doubly linked static list and runs each from creation
 * to its end. The constructor links the system at the tail, looks up its loaded type by name and
 * stamps its birth time; FrameMove deletes it once that type's lifespan is over. Because FrameMove
 * and DeleteAll use delete, a system has to be created with new, and the list then holds it.
 * Render only culls and queues a system for the transparent pass. The preview pointer ties one
 * system to the editor, and the two map icons are shared by all systems and counted by s_nCount.
 */
#include "environment/ParticleSystem.h"

#include "app/log/Log.h"
#include "app/shell/SceneFile.h"
#include "platform/fs/RefusedNames.h"
#include "platform/win/MessageBox.h"
#include "scene/math/MathUtil.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr int kIconHalfSize = 16;
constexpr float kParticlePickRadius = 5.0f;
// Game mode 4 sorts every particle system as if it stood this far away.
constexpr float kGameModeFourDistance = 100.0f;
constexpr int kGameModeSortedAtDistance = 4;

} // namespace

int CParticleSystem::CurrentViewMode()
{
    const CCamera* pCamera = CCamera::GetCurrentCamera();
    return pCamera ? pCamera->GetViewMode() : 0;
}

CParticleSystem* CParticleSystem::s_pHead = nullptr;
CParticleSystem* CParticleSystem::s_pTail = nullptr;
int CParticleSystem::s_nCount = 0;
HICON CParticleSystem::s_hIcon = nullptr;
HICON CParticleSystem::s_hSelectedIcon = nullptr;
CParticleSystem* CParticleSystem::s_pPreview = nullptr;
char CParticleSystem::s_szSaveFileName[CParticleSystemType::kNameSize] = "\\Particle.par";

CParticleSystem::CParticleSystem(const D3DXVECTOR3* pPosition, const D3DXVECTOR3* pVelocity, float,
                                 const char* pszTypeName)
    : CGameObject(0xFFFFFFFF)
{
    LinkAtTail();
    D3DMATERIAL9* pMaterial = GetMaterial();
    *pMaterial = D3DMATERIAL9{};
    pMaterial->Emissive.a = 1.0f;

    std::snprintf(m_szTypeName, sizeof m_szTypeName, "%s", pszTypeName ? pszTypeName : "");
    // Stays null for an unknown name. Render, the map functions and the culling radius all test
    // for that, and the first FrameMove deletes such a system.
    m_pType = CParticleSystemType::FindByName(m_szTypeName);
    // A name the program could not hold was said where it was read.
    if (!m_pType && platform::fs::RefusedNameReason(m_szTypeName).empty())
        LogPrint((std::string("FAILURE: Cannot find particle system ") + m_szTypeName).c_str(), false);

    m_fBirthTime = GetTime();
    *GetVelocity() = *pVelocity;
    if (m_pType) {
        // Drawn once for the whole system, not per particle; w keeps its initial 1.
        m_vRandomVelocity.z = RandomRange(m_pType->MinRandomVelocity.z, m_pType->MaxRandomVelocity.z);
        m_vRandomVelocity.y = RandomRange(m_pType->MinRandomVelocity.y, m_pType->MaxRandomVelocity.y);
        m_vRandomVelocity.x = RandomRange(m_pType->MinRandomVelocity.x, m_pType->MaxRandomVelocity.x);
    }
    D3DXMatrixTranslation(GetWorldMatrix(), pPosition->x, pPosition->y, pPosition->z);
    // Positive when the system lies below the terrain: elevation 12 and z 10 give 2. It is taken
    // once, so MoveTo and RotateAndRaise leave it unchanged.
    m_fGroundOffset = CTerrain::GetElevation(pPosition->x, pPosition->y) - pPosition->z;
    RECT client{};
    if (GetMainWindow() && GetClientRect(GetMainWindow(), &client))
        m_nViewportHeight = int(client.bottom - client.top);
    else if (GetBackBufferDesc())
        m_nViewportHeight = int(GetBackBufferDesc()->Height); // no window yet: sized for the picture

    // The first system loads the icons; while one is missing every new
    // system tries again and says so.
    ++s_nCount;
    if (!s_hIcon || !s_hSelectedIcon)
        LoadIcons();
}

CParticleSystem::~CParticleSystem()
{
    // The last system to go drops the shared icons. Nulling the handles makes the next constructor
    // load them again.
    if (--s_nCount == 0) {
        DestroyIcon(s_hIcon);
        DestroyIcon(s_hSelectedIcon);
        s_hIcon = s_hSelectedIcon = nullptr;
    }
    UnlinkSystem();
    // Deleting the system being edited ends the editing. The pointer is cleared only after the
    // dialog has closed, so the preview can still be reached while it closes.
    if (s_pPreview == this) {
        CloseEditorDialog();
        s_pPreview = nullptr;
    }
}

bool CParticleSystem::LoadIcons()
{
    // Each handle is tested by itself, so a retry loads only the one still missing.
    if (!s_hIcon)
        s_hIcon = LoadIcon(nullptr, kIconNormal);
    if (!s_hSelectedIcon)
        s_hSelectedIcon = LoadIcon(nullptr, kIconSelected);
    if (s_hIcon && s_hSelectedIcon)
        return true;
    MessageBox(nullptr, "Error loading icon for Particle Systems", "CParticleSystem class constructor", MB_OK);
    return false;
}

void CParticleSystem::LinkAtTail()
{
    // With an empty list s_pTail is null, so the new system becomes head as well as tail.
    m_pPrevSystem = s_pTail;
    (s_pTail ? s_pTail->m_pNextSystem : s_pHead) = this;
    s_pTail = this;
}

void CParticleSystem::UnlinkSystem()
{
    (m_pPrevSystem ? m_pPrevSystem->m_pNextSystem : s_pHead) = m_pNextSystem;
    (m_pNextSystem ? m_pNextSystem->m_pPrevSystem : s_pTail) = m_pPrevSystem;
    m_pPrevSystem = m_pNextSystem = nullptr;
}

void CParticleSystem::DeleteAll()
{
    // Each destructor unlinks its system, which moves s_pHead on; without that the loop would not
    // end.
    while (s_pHead)
        delete s_pHead;
}

void CParticleSystem::LoadFromFile(CXmlDocument* pDoc, XMLNODE element)
{
    // The matrix's orientation is not applied: systems stand upright.
    const D3DXMATRIX m = pDoc->GetPlacementMatrixAttribute(element, "Matrix");
    const std::string name = pDoc->GetFileNameAttribute(element, "Filename").value_or("");
    const D3DXVECTOR3 position(m._41, m._42, m._43), still(0, 0, 0);
    // The pointer is not kept here, because the constructor has already put the system in the
    // list.
    new CParticleSystem(&position, &still, 1.0f, name.c_str());
}

void CParticleSystem::SaveToFile(CXmlDocument* pDoc, XMLNODE parent)
{
    XMLNODE element = pDoc->AddElement(parent, "ParticleSystem", nullptr);
    pDoc->SetMatrixAttribute(element, "Matrix", GetWorldMatrix());
    pDoc->SetAttribute(element, "Filename", m_szTypeName);
    pDoc->ReleaseNode(element);
}

void CParticleSystem::FrameMove()
{
    // After either delete the object is gone, so a caller walking the list must read the next
    // pointer before calling FrameMove.
    if (!m_pType) {
        delete this;
        return;
    }
    // A one-shot system born at 10 with a MaxLifespan of 2 is kept at 11.9 and ends at 12.
    if (m_pType->Cyclical || GetTime() - m_fBirthTime < m_pType->MaxLifespan)
        return;
    // The successor has to take over s_pPreview before the delete, or the destructor would close
    // the editor.
    if (s_pPreview == this)
        ReplaceAsPreview();
    delete this;
}

void CParticleSystem::ReplaceAsPreview()
{
    // The edited effect repeats while the editor is in use.
    const D3DXVECTOR3 position(GetWorldMatrix()->_41, GetWorldMatrix()->_42, GetWorldMatrix()->_43), still(0, 0, 0);
    s_pPreview = new CParticleSystem(&position, &still, 1.0f, m_pType->name);
    // A record not found by its name (the editor's fallback) stays the one edited.
    if (s_pPreview->m_pType != m_pType) {
        s_pPreview->m_pType = m_pType;
        std::snprintf(s_pPreview->m_szTypeName, sizeof s_pPreview->m_szTypeName, "%s", m_pType->name);
    }
}

// Takes the largest speed v and acceleration a found on a single axis, sign ignored, over the
// longest life T. Velocities from -10 to 4, an acceleration of 2 and a life of 3 give 10 * 3 + 2 *
// 9 = 48.
float CParticleSystem::GetCullingRadius() const
{
    if (!m_pType)
        return 0;
    const CParticleSystemType& t = *m_pType;
    const float T = t.MaxLifespan;
    const float v = std::max({std::max(std::fabs(t.MinVelocity.x), std::fabs(t.MaxVelocity.x)),
                              std::max(std::fabs(t.MinVelocity.y), std::fabs(t.MaxVelocity.y)),
                              std::max(std::fabs(t.MinVelocity.z), std::fabs(t.MaxVelocity.z))});
    const float a = std::max({std::fabs(t.Acceleration.x), std::fabs(t.Acceleration.y), std::fabs(t.Acceleration.z)});
    return v * T + a * T * T;
}

void CParticleSystem::Render(IDirect3DDevice9*)
{
    if (CurrentViewMode() == CCamera::kViewModeLowResolution || !m_pType)
        return;
    const D3DXVECTOR3 centre(GetWorldMatrix()->_41, GetWorldMatrix()->_42, GetWorldMatrix()->_43);
    if (!IsSphereInView(&centre, GetCullingRadius()))
        return;
    QueueTransparent(GetGameMode() == kGameModeSortedAtDistance ? kGameModeFourDistance : GetDistanceToCamera());
}

HRESULT CParticleSystem::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    // The device objects belong to the class, so restoring or releasing them through one system
    // does it for all.
    RestoreStaticDeviceObjects(pDevice);
    return S_OK;
}

void CParticleSystem::InvalidateDeviceObjects() { DeleteDeviceObjects(); }

void CParticleSystem::DeleteDeviceObjects() { InvalidateStaticDeviceObjects(); }

// Editing is offered only in view mode 0, the same test RotateAndRaise makes. Having no current
// camera counts as mode 0.
int CParticleSystem::GetEditFlags() { return CurrentViewMode() == 0 ? 3 : 0; }

void CParticleSystem::RotateAndRaise(float fAngle, float fDz)
{
    if (CurrentViewMode() != 0)
        return;
    MatrixRotateWorldAxes(GetWorldMatrix(), 0, 0, fAngle);
    GetWorldMatrix()->_43 += fDz;
}

void CParticleSystem::MoveTo(float x, float y)
{
    GetWorldMatrix()->_41 = x;
    GetWorldMatrix()->_42 = y;
}

// Measures the distance a to the system, goes that far along the ray and checks how near it lands,
// so pRayDir must have unit length. From the origin along x, a system at (100, 3, 0) is missed by
// about 3 units, within the radius of 5, and returns about 100.04. A miss returns FLT_MAX.
float CParticleSystem::Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir)
{
    const D3DXVECTOR3 O(pRayFrame->_41, pRayFrame->_42, pRayFrame->_43);
    const D3DXVECTOR3 P(GetWorldMatrix()->_41, GetWorldMatrix()->_42, GetWorldMatrix()->_43);
    D3DXVECTOR3 d = P - O;
    const float a = D3DXVec3Length(&d);
    d = P - (O + *pRayDir * a);
    return D3DXVec3Length(&d) <= kParticlePickRadius ? a : FLT_MAX;
}

void CParticleSystem::DrawOnMap(QPainter* pPainter, const int size[2], const float view[4])
{
    if (!m_pType || !m_pType->Cyclical)
        return;
    // The scale comes from the width and serves both axes. A map 800 pixels wide showing x from 0
    // to 400 has 2 pixels per unit, so x = 150 lands at pixel 300 and its icon starts at 284.
    const float scale = float(size[0]) / (view[2] - view[0]);
    m_ptMapIcon.x = LONG((GetWorldMatrix()->_41 - view[0]) * scale);
    m_ptMapIcon.y = LONG((GetWorldMatrix()->_42 - view[1]) * scale);
    DrawIcon(pPainter, int(m_ptMapIcon.x) - kIconHalfSize, int(m_ptMapIcon.y) - kIconHalfSize,
             GetSelected() == this ? s_hSelectedIcon : s_hIcon);
}

bool CParticleSystem::HitTest(const POINT* pPixel, const D3DXVECTOR2*)
{
    // Same condition as in DrawOnMap: a system that is not drawn has no current icon position to
    // hit.
    if (!m_pType || !m_pType->Cyclical)
        return false;
    const float dx = float(pPixel->x - m_ptMapIcon.x), dy = float(pPixel->y - m_ptMapIcon.y);
    return std::sqrt(dx * dx + dy * dy) < float(kIconHalfSize);
}
