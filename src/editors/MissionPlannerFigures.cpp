// The planner's answer to a record chosen in the animated-mesh selection
// dialog: the figure is made where the author asked for it.
#include "editors/MissionPlanner.h"

#include "app/Timer.h"
#include "scene/Ellipsoid.h"
#include "scene/GenericAnimatedMesh.h"
#include "view/Camera.h"

bool CMissionPlanner::OnAnimatedMeshChosen(bool bAtPivot, CAnimatedMeshProperties* pRecord)
{
    CEllipsoid* pivot = bAtPivot ? CEllipsoid::FindPivot() : nullptr;
    if (!pivot || !pRecord)
        return false;
    const D3DXMATRIX* m = pivot->GetWorldMatrix();
    const D3DXVECTOR3 at(m->_41, m->_42, m->_43);
    if (CCamera* camera = CCamera::GetMainCamera())
        camera->SetOrientation(&at);
    CTimer::StopMaster();
    CGameObject::SetSelected(CGenericAnimatedMesh::Create(&at, pRecord));
    Refresh();
    CTimer::StartMaster();
    return true;
}
