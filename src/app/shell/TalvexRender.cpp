// Drawing a frame: the text overlay, every camera view due this frame, and
// the end of the frame, presented or kept as a reconnaissance photo.
#include "app/shell/Talvex.h"

#include "aircraft/DroneAircraft.h"
#include "aircraft/Snapshot.h"
#include "app/log/Log.h"
#include "editors/SceneSchema.h"
#include "environment/Horizon.h"
#include "environment/Lighting.h"
#include "mission/Mission.h"
#include "mission/PhotoOp.h"
#include "mission/Waypoint.h"
#include "platform/math/NumberText.h"
#include "scene/objects/GameObject.h"
#include "scene/math/MathUtil.h"
#include "scene/objects/RenderAllOverBackground.h"
#include "scene/text/Text.h"
#include "terrain/Terrain.h"
#include "view/CaptureModule.h"
#include "view/Camera.h"
#include "view/Compass.h"

#include <cfloat>

namespace {

constexpr DWORD kOverlayColor = 0xFFFFFF00;
constexpr float kOverlayX = 2.0f;
constexpr float kOverlayRowHeight = 20.0f;

} // namespace

HRESULT CTalvex::Render()
{
    IDirect3DDevice9* pDevice = m_pd3dDevice;
    if (!pDevice)
        return S_OK;
    RenderTextOverlay();
    CSceneSchema::UpdateSchemaTexture(pDevice);
    // The main camera is last in the list, so it is drawn last and stays the
    // current one.
    CCamera* camera = CCamera::GetFirstCamera();
    CCamera::BeginRender(camera);
    for (; camera; camera = CCamera::ActivateNextCamera(camera)) {
        if (camera->IsDueForRender() && SUCCEEDED(pDevice->BeginScene())) {
            RenderCameraView(pDevice);
            camera->RenderSensorNoise(pDevice);
            CSceneSchema::RenderInstance(pDevice);
            pDevice->EndScene();
        }
    }
    if (SUCCEEDED(pDevice->BeginScene())) {
        CCamera::RenderScreenEffects(pDevice);
        pDevice->EndScene();
    }
    PresentOrKeepPhoto();
    return S_OK;
}

HRESULT CTalvex::RedrawHeldFrame()
{
    // A photo or a video frame is taken only from a frame that moved on.
    if (m_bPhotoPending || CCaptureModule::GetState() != CCaptureModule::kIdle)
        return S_OK;
    return Render();
}

void CTalvex::RenderCameraView(IDirect3DDevice9* pDevice)
{
    CCamera* camera = CCamera::GetCurrentCamera();
    pDevice->SetRenderState(D3DRS_FOGENABLE, CGameObject::IsDistanceFogOn() ? TRUE : FALSE);
    pDevice->SetRenderState(D3DRS_FOGCOLOR, CTerrain::GetFogColor());
    camera->UpdateProjectionMatrix();
    const DWORD stencil = CGameObject::GetShowShadows() ? D3DCLEAR_STENCIL : 0;
    if (CTerrain::GetColorScheme() == CTerrain::kColorSchemeMonochrome ||
        camera->GetViewMode() == CCamera::kViewModeLowResolution) {
        pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | stencil, GetSkyClearColor(),
                       1.0f, 0);
    } else if (CHorizon::CanRenderBehindScene()) {
        // The sky comes after the opaque objects, where they left the far
        // depth: it looks the same and costs only the pixels it shows.
        pDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER | stencil, 0, 1.0f, 0);
        CHorizon::SetSceneStates(pDevice);
        RenderAllOverBackground(pDevice, &CHorizon::RenderHorizonBehindScene);
        return;
    } else {
        CHorizon::RenderHorizon();
        pDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER | stencil, 0, 1.0f, 0);
    }
    CGameObject::RenderAll(pDevice);
}

void CTalvex::PresentOrKeepPhoto()
{
    if (m_bPhotoPending) {
        // The photo frame is the picture of the photo, never the screen's.
        // A capture that fails has shown why and leaves no photo behind.
        const CCamera* camera = CCamera::GetCurrentCamera();
        CSnapshot::Create(camera ? camera->GetFieldOfView() : 0.0f, m_nPhotoSerialNumber, m_nPhotoOpId);
        m_bPhotoPending = false;
        return;
    }
    m_pd3dDevice->Present(nullptr, nullptr, nullptr, nullptr);
    CCaptureModule::ProcessFrame();
}

void CTalvex::RenderTextOverlay()
{
    if (CCaptureModule::GetState() != CCaptureModule::kIdle || m_bPhotoPending)
        return;
    float y = 0.0f;
    if (CGameObject::GetDebugDisplay()) {
        CText::Print(kOverlayX, y, kOverlayColor, m_strFrameStats);
        y += kOverlayRowHeight;
    }
    float* values = CGameObject::GetDebugValues();
    for (int i = 0; i < CGameObject::kDebugValueCount && values[i] != FLT_MAX; ++i) {
        CText::Print(kOverlayX, y, kOverlayColor, platform::FormatG(values[i]).c_str());
        // Shown once per write.
        values[i] = FLT_MAX;
        y += kOverlayRowHeight;
    }
    PrintRecentLogLines(&y);
}

void CTalvex::TakePhoto(CGameObject* pAircraft, CGameObject* pPhotoOp)
{
    auto* aircraft = static_cast<CDroneAircraft*>(pAircraft);
    auto* photoOp = static_cast<CPhotoOp*>(pPhotoOp);
    CCamera* main = CCamera::GetMainCamera();
    CCamera* camera = CCamera::GetCurrentCamera();
    if (!aircraft || !photoOp || !main || !camera)
        return;
    m_nPhotoSerialNumber = aircraft->GetSerialNumber();
    m_nPhotoOpId = photoOp->GetId();

    const bool showMissions = CMission::SetShowMissions(false);
    const bool hideWaypoints = CWaypoint::SetHideWaypoints(true);
    const bool showSnapshots = CSnapshot::SetShowSnapshots(false);
    const bool showCompass = CCompass::SetShown(false);
    const int viewMode = main->SetViewMode(0);
    const float fieldOfView = camera->GetFieldOfView();
    const D3DXMATRIX world = *camera->GetWorldMatrix();

    // A photo-op read without a magnification has 0: it is taken as 1
    // rather than dividing the field of view by it.
    const float magnification = photoOp->GetMagnificationFactor();
    camera->SetFieldOfView(fieldOfView / (magnification > 0 ? magnification : 1.0f));
    D3DXVECTOR3 from, to;
    aircraft->GetPhotoPlace(&from);
    photoOp->GetPosition(&to);
    D3DXMATRIX look;
    camera->SetMatrix(BuildLookMatrix(&look, &from, &to));
    m_bPhotoPending = true;
    Render();

    CMission::SetShowMissions(showMissions);
    CWaypoint::SetHideWaypoints(hideWaypoints);
    CSnapshot::SetShowSnapshots(showSnapshots);
    CCompass::SetShown(showCompass);
    main->SetViewMode(viewMode);
    camera->SetFieldOfView(fieldOfView);
    camera->SetMatrix(&world);
    m_bPhotoPending = false;
}

void CTalvex::TakeDebugPhoto()
{
    // The next rendered frame of the current view becomes a photo of no
    // aircraft and no photo-op.
    if (CSnapshot::GetPhotoDialog())
        return;
    m_nPhotoSerialNumber = -1;
    m_nPhotoOpId = -1;
    m_bPhotoPending = true;
}
