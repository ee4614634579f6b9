/*
 * Creates, animates and ends the puffs of clouds and plumes. Both constructors finish in
 * Construct, which counts the puff, places it, readies the shared device objects and enters it in
 * its owner's list; the destructor undoes the count and the list entry. FrameMove leaves still
 * puffs alone and works out a plume puff's look from its age, deleting the puff when its time is
 * up, so such puffs must come from new.
 */
#include "environment/CloudVoxel.h"

#include "environment/Cloud.h"
#include "environment/VoxelDrawing.h"
#include "platform/math/Pi.h"
#include "scene/math/MathUtil.h"

namespace {

// Puffs fade in over their first second.
constexpr float kFadeInSeconds = 1.0f;

} // namespace

int CCloudVoxel::s_nCount = 0;
IDirect3DTexture9* CCloudVoxel::s_pTexture = nullptr;
IDirect3DVertexBuffer9* CCloudVoxel::s_pVB = nullptr;

CCloudVoxel::CCloudVoxel(CCloud* pOwner, const D3DXVECTOR3* pPosition, float fSize, float fOpacity)
    : CGameObject(0xFFFFFFFF)
{
    m_fSize = fSize;
    m_fSpinAngle = RandomRange(0, 1) * kTwoPi;
    SetOpacity(fOpacity);
    // The size is a side, so the scale is half of it: 10 gives 5.
    D3DXMatrixScaling(GetScaleMatrix(), fSize / 2, fSize / 2, 1);
    Construct(pOwner, pPosition);
}

CCloudVoxel::CCloudVoxel(CCloud* pOwner, const D3DXVECTOR3* pPosition, const VoxelDesc* pDesc)
    : CGameObject(0xFFFFFFFF), m_Desc(*pDesc)
{
    const float now = GetTime();
    m_bAnimated = true;
    m_fBirthTime = now;
    m_fDeathTime = now + pDesc->LifeSpan;
    m_fSize = pDesc->InitialRadius;
    m_fSpinAngle = RandomRange(0, 1) * kTwoPi;
    // Drawn with the subtracting stage, this makes the puff black.
    m_BlackMaterial = D3DMATERIAL9{};
    m_BlackMaterial.Emissive = {1, 1, 1, 0};
    // This must follow the reset of m_BlackMaterial, since it also writes that material's alphas,
    // including the 0 just given to Emissive.
    SetOpacity(pDesc->InitialOpacity);
    D3DXMatrixScaling(GetScaleMatrix(), m_fSize / 2, m_fSize / 2, 1);
    Construct(pOwner, pPosition);
}

void CCloudVoxel::Construct(CCloud* pOwner, const D3DXVECTOR3* pPosition)
{
    ++s_nCount;
    GetWorldMatrix()->_41 = pPosition->x;
    GetWorldMatrix()->_42 = pPosition->y;
    GetWorldMatrix()->_43 = pPosition->z;
    m_pOwner = pOwner;
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
    if (pOwner)
        pOwner->AddVoxel(this);
}

CCloudVoxel::~CCloudVoxel()
{
    // The last puff to go releases the texture and square that all puffs share.
    if (--s_nCount == 0)
        DeleteDeviceObjects();
    if (m_pOwner)
        m_pOwner->RemoveVoxel(this);
}

void CCloudVoxel::SetOpacity(float fOpacity)
{
    D3DMATERIAL9* m = GetMaterial();
    m->Diffuse.a = m->Ambient.a = fOpacity;
    m_BlackMaterial.Diffuse.a = m_BlackMaterial.Ambient.a = m_BlackMaterial.Emissive.a = fOpacity;
}

void CCloudVoxel::SetSize(float fSize)
{
    if (fSize == m_fSize)
        return;
    m_fSize = fSize;
    D3DXMatrixScaling(GetScaleMatrix(), fSize / 2, fSize / 2, 1);
}

void CCloudVoxel::FrameMove()
{
    if (!m_bAnimated)
        return;
    const VoxelDesc& d = m_Desc;
    const float now = GetTime();
    const float dt = GetElapsedTime();
    // Ending here keeps t below 1 and, for a LifeSpan of 0, avoids dividing by zero. Nothing may
    // touch the object after the delete.
    if (now >= m_fDeathTime) {
        delete this;
        return;
    }
    const float age = now - m_fBirthTime;
    const float t = age / (m_fDeathTime - m_fBirthTime);
    float fOpacity = voxel::Curve(d.InitialOpacity, d.FinalOpacity, t, d.OpacityWeight);
    // The age itself is the factor because the fade lasts one second: at 0.25 s a quarter of the
    // curve's opacity is used.
    if (age < kFadeInSeconds)
        fOpacity *= age;
    SetOpacity(fOpacity);
    SetSize(voxel::Curve(d.InitialRadius, d.FinalRadius, t, d.RadiusWeight));
    // The curve gives a rate here, so it is summed over frame time, whereas opacity and size are
    // taken straight from theirs.
    m_fSpinAngle += voxel::Curve(d.InitialSpinRate, d.FinalSpinRate, t, d.SpinRateWeight) * dt;
    const float fRise = voxel::Curve(d.InitialRiseRate, d.FinalRiseRate, t, d.RiseRateWeight);
    voxel::Drift(GetWorldMatrix(), fRise, d.RandomVelocity, d.WindVelocity, dt);
}
