// The camera's per-frame motion. So far the animated chase: the eye drifts
// round its target on a slow path of three frequencies, so a newly
// launched flight is shown from changing sides without any input.
#include "view/Camera.h"

#include "terrain/Terrain.h"

#include <cmath>

namespace {

// The aircraft information page's view buttons, which stand for modes.
struct ViewButton {
    int nId;
    int nMode;
};
constexpr ViewButton kViewButtons[] = {{1001, CCamera::kModeDefault},
                                       {1046, 205},
                                       {1047, 4},
                                       {1048, 273},
                                       {1160, CCamera::kModeAnimatedChase}};

// The chase path's frequencies (radians per second) and the phase it starts
// at, in seconds, so the first view is not straight above the target.
constexpr float kChaseFrequencyX = 0.1302f;
constexpr float kChaseFrequencyY = 0.23f;
constexpr float kChaseFrequencyZ = 0.17f;
constexpr float kChasePhase = 11.0f;
// The eye stays this far above the ground so it never looks from inside a hill.
constexpr float kGroundClearance = 2.0f;

} // namespace

int CCamera::ModeOfViewButton(int nMode)
{
    for (const ViewButton& button : kViewButtons)
        if (button.nId == nMode)
            return button.nMode;
    return nMode;
}

void CCamera::Update()
{
    if (m_nMode == kModeAnimatedChase)
        UpdateAnimatedChase();
    else if (m_nMode == kModeDriverThirdPerson)
        UpdateDriverThirdPerson();
}

void CCamera::UpdateAnimatedChase()
{
    if (!m_pTarget) {
        SetMode(kModeDefault, nullptr);
        return;
    }
    m_matPivot = *m_pTarget->GetWorldMatrix();
    const D3DXVECTOR3 target(m_matPivot._41, m_matPivot._42, m_matPivot._43);
    const float t = GetTime() - m_fChaseStartTime + kChasePhase;
    const float d = m_fChaseDistance;
    D3DXVECTOR3 eye(target.x + std::sin(kChaseFrequencyX * t) * d, target.y + std::sin(kChaseFrequencyY * t) * d,
                    target.z + (std::sin(kChaseFrequencyZ * t) + 1.0f) * 0.2f * d + 0.1f);
    const float ground = CTerrain::GetElevation(eye.x, eye.y) + kGroundClearance;
    if (eye.z < ground)
        eye.z = ground;
    D3DXMATRIX world = *GetWorldMatrix();
    world._41 = eye.x;
    world._42 = eye.y;
    world._43 = eye.z;
    *GetWorldMatrix() = world;
    SetOrientation(&target);
}
