/*
 * Scatters plant quads over the land and draws them upright, turned to the camera. ScatterRandom
 * makes the brushes; the constructor puts a new brush at the head of a static list and the
 * destructor takes it out again. Drawing takes two steps: Render tests the view and queues the
 * brush by its distance, and RenderTransparent turns the quad and draws it in the transparent
 * pass. Vertex buffer, textures and material are static and shared, so restoring or releasing them
 * through one brush does so for the whole set.
 */
#include "environment/Brush.h"

#include "app/log/Log.h"
#include "environment/D3DFailure.h"
#include "environment/VoxelDrawing.h"
#include "mission/Mission.h"
#include "platform/d3dx/D3DXTexture.h"
#include "platform/math/Random.h"
#include "resources/BrushTextures.h"
#include "scene/math/MathUtil.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <cfloat>
#include <cstring>
#include <string>

namespace {

// The shared quad: one unit wide and high, its foot at the origin.
const voxel::QUADVERTEX kQuad[4] = {
    {-0.5f, 1, 0, 0, 0, 1, 0, 0},
    {0.5f, 1, 0, 0, 0, 1, 1, 0},
    {0.5f, 0, 0, 0, 0, 1, 1, 1},
    {-0.5f, 0, 0, 0, 0, 1, 0, 1},
};

D3DMATERIAL9 AmbientOnlyMaterial()
{
    D3DMATERIAL9 m{};
    // Black diffuse leaves the sun without effect, but its alpha must stay 1: fixed-function
    // lighting takes the opacity from here.
    m.Diffuse = {0, 0, 0, 1};
    m.Ambient = {0.6f, 0.6f, 0.6f, 1};
    m.Specular = {0, 0, 0, 1};
    m.Emissive = {0, 0, 0, 0};
    m.Power = 0;
    return m;
}

// The distance of a map point from the current mission's route; without a
// mission every point is far enough.
float DistanceFromRoute(float x, float y)
{
    const CMission* pMission = CMission::GetCurrentMission();
    if (!pMission)
        return FLT_MAX;
    // The start value makes a point count as far away if the projection leaves it unset.
    float fAlong = 0, fCrossTrack = FLT_MAX;
    pMission->ProjectOntoRoute(x, y, &fAlong, &fCrossTrack);
    return fCrossTrack;
}

} // namespace

int CBrush::s_nCount = 0;
CBrush* CBrush::s_pHead = nullptr;
CBrush* CBrush::s_pTail = nullptr;
IDirect3DVertexBuffer9* CBrush::s_pVB = nullptr;
IDirect3DTexture9* CBrush::s_pTextures[8] = {};
D3DMATERIAL9 CBrush::s_Material = AmbientOnlyMaterial();

CBrush::CBrush(const D3DXVECTOR2* pPosition, const D3DXVECTOR2* pSize) : CGameObject(0xFFFFFFFF)
{
    // The head is the newest brush and the tail the oldest; an empty list gets this brush as both.
    m_pOlder = s_pHead;
    if (s_pHead)
        s_pHead->m_pNewer = this;
    else
        s_pTail = this;
    s_pHead = this;
    ++s_nCount;

    D3DXMatrixScaling(&m_matScaling, pSize->x, pSize->y, 1);
    // Half the diagonal of the quad, so that the sphere around its middle holds it at whatever
    // turn: a quad 1 wide and 1.3 high gives about 0.82.
    m_fRadius = D3DXVec2Length(pSize) * 0.5f;
    const float fGround = CTerrain::GetElevation(pPosition->x, pPosition->y);
    D3DXMatrixTranslation(GetWorldMatrix(), pPosition->x, pPosition->y, fGround);
    m_vCentre = D3DXVECTOR3(pPosition->x, pPosition->y, fGround + pSize->y / 2);
    m_nTextureIndex = platform::Rand() % kBrushTextureCount;
    // The first brush made with a device loads the shared objects; later ones find them there.
    // Without a device they wait for a later RestoreDeviceObjects.
    if (GetDevice())
        RestoreDeviceObjects(GetDevice());
}

CBrush::~CBrush()
{
    // The shared objects go with the last brush. The links are mended afterwards, through the
    // neighbours or the list's ends.
    if (--s_nCount == 0)
        DeleteDeviceObjects();
    (m_pNewer ? m_pNewer->m_pOlder : s_pHead) = m_pOlder;
    (m_pOlder ? m_pOlder->m_pNewer : s_pTail) = m_pNewer;
}

// Draws random points and keeps those that pass both tests. Every attempt counts, kept or not: 500
// brushes asked for may take up to 50,000 attempts, and fewer may be made.
void CBrush::ScatterRandom(int nCount)
{
    const float fColumns = float(CTerrain::GetDEMcolumns());
    const float fRows = float(CTerrain::GetDEMrows());
    // Land may be missing, or all of it near the route: the attempts are
    // bounded so that a load never hangs.
    const long long nMaxAttempts = static_cast<long long>(nCount) * kAttemptsPerBrush;
    int nMade = 0;
    for (long long nAttempt = 0; nMade < nCount && nAttempt < nMaxAttempts; ++nAttempt) {
        const float ry = RandomRange(0, 1);
        const float rx = RandomRange(0, 1);
        // Map coordinates run with the elevation grid, x over its columns and y over its rows.
        const D3DXVECTOR2 point(rx * fColumns, ry * fRows);
        if (CTerrain::GetElevation(point.x, point.y) <= 0)
            continue;
        if (DistanceFromRoute(point.x, point.y) <= kRouteClearance)
            continue;
        // Plants keep one proportion: a width of 2 gives a height of 2.6.
        const float w = RandomRange(0.5f, 2.5f);
        const D3DXVECTOR2 size(w, 1.3f * w);
        // The pointer need not be kept, as the constructor has linked the brush into the list that
        // DeleteAll empties.
        new CBrush(&point, &size);
        ++nMade;
    }
    if (nMade < nCount)
        LogPrint(("Ground brush: no room for " + std::to_string(nCount - nMade) + " of " + std::to_string(nCount) +
                  " brushes away from the route")
                     .c_str());
}

void CBrush::DeleteAll()
{
    // The destructor moves s_pTail on to the next newer brush, which is what ends this loop.
    while (s_pTail)
        delete s_pTail;
}

void CBrush::DeleteDeviceObjects()
{
    voxel::Release(s_pVB);
    for (IDirect3DTexture9*& pTexture : s_pTextures)
        voxel::Release(pTexture);
}

// Makes only what is missing, so calling it for brush after brush costs little, and a call after a
// failure goes on where the last one stopped. A null pointer marks a missing object.
HRESULT CBrush::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    for (int i = 0; i < kBrushTextureCount; ++i) {
        if (s_pTextures[i])
            continue;
        const HRESULT hr = D3DXCreateTextureFromResourceExA(
            pDevice, nullptr, BrushTextureResource(i), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8,
            D3DPOOL_MANAGED, D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR, D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR, 0,
            nullptr, nullptr, &s_pTextures[i]);
        if (FAILED(hr))
            return LogD3DFailure(hr, "D3DXCreateTextureFromResourceEx() in CBrush::RestoreDeviceObjects()");
    }
    if (s_pVB)
        return S_OK;
    // A buffer in the default pool has to be released before the device is reset;
    // InvalidateDeviceObjects sees to that.
    HRESULT hr = pDevice->CreateVertexBuffer(sizeof(kQuad), 0, voxel::kQuadFVF, D3DPOOL_DEFAULT, &s_pVB, nullptr);
    if (FAILED(hr))
        return LogD3DFailure(hr, "CreateVertexBuffer() in CBrush::RestoreDeviceObjects()");
    void* pVertices = nullptr;
    hr = s_pVB->Lock(0, 0, &pVertices, 0);
    // An unfilled buffer must not stay behind: the next call would take it for a finished one.
    if (FAILED(hr)) {
        voxel::Release(s_pVB);
        return LogD3DFailure(hr, "m_pVB->Lock() in CBrush::RestoreDeviceObjects()");
    }
    std::memcpy(pVertices, kQuad, sizeof(kQuad));
    s_pVB->Unlock();
    return S_OK;
}

void CBrush::Render(IDirect3DDevice9*)
{
    if (!IsSphereInView(&m_vCentre, m_fRadius))
        return;
    if (voxel::CurrentViewMode() == CCamera::kViewModeLowResolution)
        return;
    // Nothing is drawn here, because blended quads depend on what already stands behind them.
    QueueTransparent(GetDistanceToCamera(m_vCentre));
}

// Stands the quad upright, its face towards the camera seen from above.
// Looking straight down gives no horizontal direction: the brush then keeps
// the turn it was last drawn with.
void CBrush::TurnTowardsCamera()
{
    const CCamera* pCamera = CCamera::GetCurrentCamera();
    if (!pCamera)
        return;
    const D3DXMATRIX& camera = *const_cast<CCamera*>(pCamera)->GetWorldMatrix();
    // The camera's third axis reversed and laid flat. It is the camera's direction, not its
    // position, that counts, so brushes drawn from one view stand parallel.
    D3DXVECTOR3 back(-camera._31, -camera._32, 0);
    if (D3DXVec3Length(&back) < 1e-6f) {
        // The constructor's translation matrix has 1 in _33 and a turn writes 0 there, so this
        // element tells whether the brush was ever turned.
        const bool bTurnedBefore = GetWorldMatrix()->_33 == 0;
        if (bTurnedBefore)
            return;
        back = D3DXVECTOR3(0, -1, 0); // a brush never drawn yet stands facing south
    }
    D3DXVec3Normalize(&back, &back);
    const D3DXVECTOR3 up(0, 0, 1);
    D3DXVECTOR3 side;
    D3DXVec3Cross(&side, &back, &up);
    D3DXMATRIX& world = *GetWorldMatrix();
    // Only the three axis rows are written; the fourth keeps the foot's position. The scale is not
    // in this matrix, so turning again and again never adds up.
    world._11 = side.x, world._12 = side.y, world._13 = side.z;
    world._21 = up.x, world._22 = up.y, world._23 = up.z;
    world._31 = back.x, world._32 = back.y, world._33 = back.z;
}

void CBrush::RenderTransparent(IDirect3DDevice9* pDevice)
{
    TurnTowardsCamera();
    D3DXMATRIX transform;
    // Scaling comes first, along the quad's own width and height, before it is turned and placed.
    D3DXMatrixMultiply(&transform, &m_matScaling, GetWorldMatrix());
    pDevice->SetTransform(D3DTS_WORLD, &transform);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Depth is still tested but not written, so that the clear parts of one quad do not hide what
    // is drawn after it.
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    // The turn leaves the quad's front face away from the camera: without
    // this the plants would be culled wherever one looks from.
    pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    pDevice->SetMaterial(&s_Material);
    pDevice->SetTexture(0, s_pTextures[m_nTextureIndex]);
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, GetMipFilter());
    pDevice->SetFVF(voxel::kQuadFVF);
    // The world transform and the material above act only in the fixed-function pipeline.
    pDevice->SetVertexShader(nullptr);
    pDevice->SetStreamSource(0, s_pVB, 0, sizeof(voxel::QUADVERTEX));
    pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
    // From here the states go back to fixed values, not to those found on entry; a state newly set
    // above needs its line here too.
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
}
