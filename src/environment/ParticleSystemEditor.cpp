// The particle editor: one preview system in front of the camera whose type
// the "Particle System Dialog" edits live. Closing the editor, in any way,
// offers to save the edited type first.
#include "environment/ParticleSystem.h"

#include "environment/ParticleSystemDialog.h"
#include "scene/markers/Ellipsoid.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <algorithm>

namespace {

constexpr float kAbovePivot = 0.5f;
constexpr float kAheadOfCamera = 10.0f;
constexpr const char* kPreviewTypeName = "Particle.par";

// Where the preview goes: just above the pivot marker, else ahead of the
// camera and never below the ground.
D3DXVECTOR3 PreviewPlace()
{
    if (CEllipsoid* pPivot = CEllipsoid::FindPivot()) {
        const D3DXMATRIX& m = *pPivot->GetWorldMatrix();
        return D3DXVECTOR3(m._41, m._42, m._43 + kAbovePivot);
    }
    D3DXVECTOR3 place(0, 0, 0);
    if (CCamera* pCamera = CCamera::GetCurrentCamera()) {
        const D3DXMATRIX& m = *pCamera->GetWorldMatrix();
        place = D3DXVECTOR3(m._41 + kAheadOfCamera * m._31, m._42 + kAheadOfCamera * m._32,
                            m._43 + kAheadOfCamera * m._33);
    }
    place.z = std::max(place.z, CTerrain::GetElevation(place.x, place.y));
    return place;
}

} // namespace

bool CParticleSystem::IsEditorOpen() { return CParticleSystemDialog::IsOpen(); }

void CParticleSystem::ShowEditorDialog()
{
    if (CParticleSystemDialog::IsOpen())
        return;
    const D3DXVECTOR3 place = PreviewPlace(), still(0, 0, 0);
    s_pPreview = new CParticleSystem(&place, &still, 1.0f, kPreviewTypeName);
    if (!s_pPreview->m_pType) {
        // Draws nothing until a change draws its particles and a texture is chosen.
        s_pPreview->m_pType = new CParticleSystemType;
    }
    CParticleSystemDialog::Open();
    UpdateEditorControls();
}

void CParticleSystem::CloseEditorDialog()
{
    // The save dialog runs its own event loop: a second close meanwhile
    // (the close box again, a device reset) must not ask twice.
    static bool s_bClosing = false;
    if (!CParticleSystemDialog::IsOpen() || s_bClosing)
        return;
    s_bClosing = true;
    SaveTypeToFile();
    s_bClosing = false;
    CParticleSystemDialog::Destroy();
}

void CParticleSystem::UpdateEditorControls()
{
    if (CParticleSystemDialog::IsOpen() && s_pPreview)
        CParticleSystemDialog::UpdateControls(s_pPreview->m_pType);
}
