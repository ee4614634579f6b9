/*
 * Moves and draws small tumbling cubes. The constructor picks a random throw and spin and asks for
 * device buffers if a device exists; FrameMove then advances the motion and Render draws the
 * result. Each cube owns its vertex buffer, because the corners are written at its own size, while
 * one index buffer serves the whole class through a static pointer. DeleteDeviceObjects on one
 * cube releases that shared buffer too, so RestoreDeviceObjects has to run again before the next
 * draw.
 */
#include "vehicles/TireDebris.h"

#include "platform/math/Pi.h"
#include "scene/math/MathUtil.h"
#include "scene/meshes/MeshProperties.h"
#include "vehicles/EffectDevice.h"

int CTireDebris::s_nCount = 0;
IDirect3DIndexBuffer9* CTireDebris::s_pIB = nullptr;

namespace {

constexpr const char* kTireDebrisRestoreCaption = "CTireDebris::RestoreDeviceObjects()";

// Two triangles for each face. Corners 0..3 lie at +z and corner n + 4 lies directly below corner
// n, so eight vertices are enough for a cube without normals or texture coordinates.
constexpr WORD kCubeIndices[36] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 3, 2, 6, 3, 6, 7,
                                   0, 5, 1, 0, 4, 5, 2, 1, 5, 2, 5, 6, 3, 4, 0, 3, 7, 4};

} // namespace

CTireDebris::CTireDebris(const D3DXMATRIX* pFrame, float fSize, float fSpeed, const D3DXVECTOR3* pVelocity,
                         D3DCOLOR color)
    : CGameObject(color), m_fSize(fSize), m_fSpeed(fSpeed), m_fFloor(pFrame->_43)
{
    ++s_nCount;
    *GetWorldMatrix() = *pFrame;
    // Thrown backward and up off the ground, a little to either side.
    const float p = RandomRange(0.1f, 0.8f);
    const float j = RandomRange(-0.2f, 0.2f);
    D3DXMATRIX turned = *pFrame;
    // Only this copy is turned, to read the throw direction from its x row; the cube itself keeps
    // the attitude of the given frame.
    MatrixRotateLocalAxes(&turned, kPi + j, 0, -p);
    *GetVelocity() = D3DXVECTOR3(turned._11, turned._12, turned._13) * fSpeed + *pVelocity;
    m_vAcceleration = D3DXVECTOR3(0, 0, -CMeshProperties::GetGravity());
    D3DXVECTOR3& w = *GetAngularVelocity();
    w.z = RandomRange(-6 * kPi, 6 * kPi);
    w.y = RandomRange(-6 * kPi, 6 * kPi);
    w.x = RandomRange(-6 * kPi, 6 * kPi);
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
}

CTireDebris::~CTireDebris()
{
    SafeRelease(m_pVB);
    if (--s_nCount == 0)
        SafeRelease(s_pIB);
}

void CTireDebris::DeleteDeviceObjects()
{
    SafeRelease(m_pVB);
    SafeRelease(s_pIB);
}

void CTireDebris::FrameMove()
{
    const float dt = GetElapsedTime();
    D3DXVECTOR3& V = *GetVelocity();
    // The speed is updated before the position, so the move uses the new speed: from rest, with
    // gravity 10 and dt 0.1, V.z becomes -1 and the cube drops 0.1.
    V += m_vAcceleration * dt;
    D3DXMATRIX& m = *GetWorldMatrix();
    m._41 += V.x * dt, m._42 += V.y * dt, m._43 += V.z * dt;
    if (m._43 < m_fFloor) {
        // The object is gone after this, so no member may be touched below and the caller must not
        // use its pointer again.
        delete this;
        return;
    }
    const D3DXVECTOR3& w = *GetAngularVelocity();
    MatrixRotateLocalAxes(&m, w.z * dt, w.x * dt, w.y * dt);
}

void CTireDebris::Render(IDirect3DDevice9* pDevice)
{
    const D3DXMATRIX& m = *GetWorldMatrix();
    const D3DXVECTOR3 centre(m._41, m._42, m._43);
    if (raceeffects::IsLowResolutionView() || !IsSphereInView(&centre, m_fSize * 1.414f))
        return;
    pDevice->SetTransform(D3DTS_WORLD, &m);
    pDevice->SetMaterial(GetMaterial());
    pDevice->SetTexture(0, nullptr);
    pDevice->SetFVF(D3DFVF_XYZ);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetStreamSource(0, m_pVB, 0, 3 * sizeof(float));
    pDevice->SetIndices(s_pIB);
    pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 8, 0, 12);
}

HRESULT CTireDebris::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    if (!pDevice)
        return E_FAIL;
    if (!m_pVB) {
        // Half the edge length: a size of 0.1 gives a cube 0.2 across.
        const float s = m_fSize;
        const float corners[8][3] = {{-s, -s, s},  {s, -s, s},  {s, s, s},  {-s, s, s},
                                     {-s, -s, -s}, {s, -s, -s}, {s, s, -s}, {-s, s, -s}};
        const HRESULT hr = raceeffects::CreateFilledVertexBuffer(
            pDevice, corners, sizeof corners, D3DFVF_XYZ, &m_pVB, "Failed to create vertex buffer for tire debris",
            "Failed to lock vertex buffer for tire debris", kTireDebrisRestoreCaption);
        if (FAILED(hr))
            return hr;
    }
    if (!s_pIB)
        return raceeffects::CreateFilledIndexBuffer(pDevice, kCubeIndices, 36, &s_pIB,
                                                    "Failed to create debris index buffer",
                                                    "Failed to lock debris index buffer", kTireDebrisRestoreCaption);
    return S_OK;
}
