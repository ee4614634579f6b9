// The mission preview: the current mission moves along its own route at its
// preview speed while the main camera rides it in the driver's view,
// pitched down by the preview angle; the waypoints just ahead fade as the
// camera reaches them. The mission counts a user while it is previewed, so
// nobody edits it meanwhile.
#include "mission/Mission.h"

#include "mission/MissionPreviewDialog.h"
#include "mission/Waypoint.h"
#include "scene/math/MathUtil.h"
#include "view/Camera.h"

CMission* CMission::s_pPreviewMission = nullptr;
float CMission::s_fPreviewDistance = 0.0f;

bool CMission::CanPreview()
{
    return s_pCurrentMission && s_pCurrentMission->GetWaypointCount() > 1;
}

void CMission::TogglePreview()
{
    if (s_pPreviewMission) {
        StopPreview();
        return;
    }
    // Refused without a word: nothing to fly along, or someone flies it.
    CMission* pMission = s_pCurrentMission;
    if (!CanPreview() || pMission->IsInUse())
        return;
    s_fPreviewDistance = 0.0f;
    s_pPreviewMission = pMission;
    pMission->AddUser();
    CMissionPreviewDialog::Open(pMission, GetMainWindow());
    if (CCamera* camera = CCamera::GetMainCamera())
        camera->SetMode(CCamera::kModeDriverFirstPerson, pMission);
}

void CMission::StopPreview()
{
    CMission* pMission = s_pPreviewMission;
    if (!pMission)
        return;
    CCamera* camera = CCamera::GetMainCamera();
    if (camera && camera->GetTarget() == pMission)
        camera->SetMode(CCamera::kModeDefault, nullptr);
    s_pPreviewMission = nullptr;
    pMission->ReleaseUser();
    CMissionPreviewDialog::Close();
}

void CMission::FrameMove()
{
    if (this == s_pPreviewMission)
        StepPreview();
}

void CMission::StepPreview()
{
    s_fPreviewDistance += GetElapsedTime() * m_fPreviewSpeed;
    D3DXMATRIX m;
    if (!GetMatrixAtDistance(s_fPreviewDistance, &m)) {
        StopPreview(); // past the end of a route that does not loop
        return;
    }
    if (m_nType != kTypeCas)
        MatrixLevelFromMatrix(&m, &m);
    // Pitches the view down: the driver's view looks along the x axis.
    MatrixRotateLocalAxes(&m, 0.0f, 0.0f, -m_fPreviewAngle);
    *GetWorldMatrix() = m;
    FadeWaypointsAhead(s_fPreviewDistance);
}
