// The class-wide settings and simulation time of CGameObject.
#include "scene/objects/GameObject.h"

#include "view/Camera.h"

#include <cfloat>

// Holds the clock, display settings and fog distances that all scene objects share as static
// state, with setters that keep them in step. SetSimulationTime is called once for the frame and
// again for each slice of a long one, so code that reads s_fTime during a slice sees that slice's
// time. Whether fog is drawn depends on both the setting and the current camera's view mode.
float CGameObject::s_fTime = 0;
float CGameObject::s_fElapsedTime = 0;
float CGameObject::s_fTimeRate = 1.0f;
int CGameObject::s_nFrameCount = 0;
int CGameObject::s_nGameMode = 1;
int CGameObject::s_nSafeMode = 0;
HWND CGameObject::s_hMainWindow = nullptr;
HWND CGameObject::s_hTerrainEditorWindow = nullptr;
int CGameObject::s_bSpecular = 1;
int CGameObject::s_bDistanceFog = 1;
int CGameObject::s_bTerrainGradient = 1;
int CGameObject::s_bTerrainMottling = 1;
int CGameObject::s_bLevelOfDetail = 1;
int CGameObject::s_nMipFilter = 2;
int CGameObject::s_bUseVertexShaders = 1;
int CGameObject::s_bShowShadows = 0;
int CGameObject::s_bShowWireframe = 0;
float CGameObject::s_fFogStart = 144.1f;
float CGameObject::s_fFogEnd = 300.0f;
const D3DSURFACE_DESC* CGameObject::s_pBackBufferDesc = nullptr;
int CGameObject::s_bDebugDisplay = 0;
float CGameObject::s_afDebugValues[kDebugValueCount] = {FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX,
                                                        FLT_MAX};

int CGameObject::IsDistanceFogOn()
{
    // Low-resolution mode (view mode 1) draws without fog. Before the first
    // camera exists the setting alone decides.
    const CCamera* pCamera = CCamera::GetCurrentCamera();
    return s_bDistanceFog && !(pCamera && pCamera->GetViewMode() == CCamera::kViewModeLowResolution);
}

// Returns the earlier setting, so that a caller can change it for a while and put it back.
int CGameObject::SetDistanceFog(int bOn)
{
    int previous = s_bDistanceFog;
    s_bDistanceFog = bOn;
    return previous;
}

int CGameObject::SetLevelOfDetail(int bOn)
{
    int previous = s_bLevelOfDetail;
    s_bLevelOfDetail = bOn;
    return previous;
}

// A start of 350 against an end of 300 pushes the end to 351.
void CGameObject::SetFogStart(float fDistance)
{
    s_fFogStart = fDistance;
    if (s_fFogStart > s_fFogEnd)
        s_fFogEnd = fDistance + 1;
}

// An end of 100 against a start of 144.1 pulls the start down to 99.
void CGameObject::SetFogEnd(float fDistance)
{
    s_fFogEnd = fDistance;
    if (s_fFogEnd < s_fFogStart)
        s_fFogStart = fDistance - 1;
}

void CGameObject::SetSimulationTime(float fTime, float fElapsedTime, float fTimeRate)
{
    s_fTime = fTime;
    s_fElapsedTime = fElapsedTime;
    s_fTimeRate = fTimeRate;
}
