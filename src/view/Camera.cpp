/*
 * Links cameras into one list and turns a camera's world matrix and field of view into the
 * device's view and projection transforms and the frustum used for culling. A changed world matrix
 * takes effect through UpdateViewMatrix; a changed field of view, fog range or back buffer through
 * UpdateProjectionMatrix, which also derives the frustum's extents and side planes. The static
 * visibility tests reach these through s_pCurrentCamera, so the camera being drawn has to be
 * current first. SetMode binds a camera to a target or frees it. Archive records placement and
 * lens, and PlayArchiveMessage puts them back while FrameMoveAll stands aside.
 */
#include "view/Camera.h"

#include "aircraft/Finder.h"
#include "app/archive/MessageArchive.h"
#include "app/log/Log.h"
#include "app/services/RegistrySettings.h"
#include "app/xml/XmlTextForms.h"
#include "platform/registry/Registry.h"
#include "scene/markers/Ellipsoid.h"
#include "scene/math/MathUtil.h"
#include "terrain/Terrain.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

CCamera* CCamera::s_pFirstCamera = nullptr;
CCamera* CCamera::s_pLastCamera = nullptr;
CCamera* CCamera::s_pCurrentCamera = nullptr;
CCamera* CCamera::s_pMainCamera = nullptr;
D3DXVECTOR3 CCamera::s_vecHomePoint(0, 0, 0);
D3DXVECTOR2 CCamera::s_vecLastDrag(0, 0);

namespace {

// Depth precision drops as the near plane moves towards the eye, so only the observer's view uses
// the closer plane below.
constexpr float kNearPlane = 0.5f;
// The observer's crouched eye stands 0.25 above the ground, 0.18 from a
// 45-degree hillside; even at the widest field of view on a wide picture
// the near plane's corners stay within half of that, so the ground before
// the eye is drawn instead of cut away.
constexpr float kObserverNearPlane = 0.05f;
constexpr float kFarWithoutFog = 500.0f;
constexpr float kHomePitch = 2.2305307f; // looks 37.8 degrees down
constexpr float kDefaultChasePitch = 1.2566371f;
constexpr float kDefaultChaseHeading = -1.8849558f;
// Archive writes this number and PlayArchiveMessage tests for it; with another value, camera
// records in existing recordings would be passed over.
constexpr WORD kArchiveMessageCamera = 1;
constexpr DWORD kArchiveArgumentObject = 3;
// The main camera's identifier in message archives, the same in every run,
// so that a recording of its path plays in any later run on the scenario.
constexpr UUID kMainCameraUuid = {0x6d1c0a52, 0x3b7e, 0x4f29, {0x9a, 0x41, 0x2c, 0x58, 0xe0, 0x7b, 0x13, 0xd6}};

// Indexes m_matSidePlane. SphereInFrustum loops from kRight to kBottom, so the values must stay
// consecutive with these two at the ends.
enum SidePlane { kRight, kLeft, kTop, kBottom };

// Modes in which the eye sits in or at the tracked object, which is then
// neither drawn nor picked.
bool ViewerInsideTarget(int nMode)
{
    return nMode == CCamera::kModeDriverFirstPerson || nMode == CCamera::kModeDriverRearView ||
           nMode == CCamera::kModeBellyView || nMode == CCamera::kModeFreeLook || nMode == CCamera::kModeRest;
}

// Row 0 of the plane matrix holds its direction, row 1 its normal, each as
// (depth, lateral).
void MakeSidePlane(D3DXMATRIX* pPlane, float depth, float lateral, bool bNormalFirstNegated)
{
    D3DXVECTOR2 v(depth, lateral);
    D3DXVec2Normalize(&v, &v);
    // Of the two perpendiculars, the flag picks the one that points out of the frustum: negated
    // for right and top, the other for left and bottom. For a right edge at 45 degrees, v is
    // (0.707, 0.707) and n is (-0.707, 0.707), so a point at depth 1 and lateral 3 lies 1.41
    // outside.
    D3DXVECTOR2 n = bNormalFirstNegated ? D3DXVECTOR2(-v.y, v.x) : D3DXVECTOR2(v.y, -v.x);
    D3DXMatrixIdentity(pPlane);
    pPlane->_11 = v.x;
    pPlane->_12 = v.y;
    pPlane->_21 = n.x;
    pPlane->_22 = n.y;
}

} // namespace

// Builds the camera in a fixed order: list, home view, caller's matrices, mode, device objects.
// Later steps rely on earlier ones, as the window count needs the list and SetMode needs a valid
// world matrix.
CCamera::CCamera(int nKind, int nMode, CGameObject* pTarget, int nViewMode,
                 const D3DXMATRIX* pWorld, const D3DXMATRIX* pPivot, const D3DXMATRIX* pChase,
                 float fChaseDistance)
    : CGameObject(0xFFFFFFFF), m_nKind(nKind)
{
    LinkIntoList();
    if (nKind == kKindMain) {
        // A main camera that stays behind a new one is no longer the one
        // the recordings address.
        if (s_pMainCamera)
            s_pMainCamera->SetUUID(UUID{});
        s_pMainCamera = s_pCurrentCamera = this;
        SetUUID(kMainCameraUuid);
    }

    D3DXMatrixIdentity(&m_matPivot);
    D3DXMatrixIdentity(&m_matTransitionStart);
    D3DXMatrixIdentity(&m_matTransitionEnd);
    D3DXMatrixIdentity(&m_matView);
    D3DXMatrixIdentity(&m_matProj);
    for (D3DXMATRIX& plane : m_matSidePlane)
        D3DXMatrixIdentity(&plane);
    // Gives the world matrix a usable frame before anything reads it; a matrix from the caller
    // replaces it below and so has to come later.
    MoveToHomeView();

    // Zero stands for "not given", so a caller cannot ask for a distance of exactly 0. The
    // fallback for the stored value is 90 in game mode 0 and 35 in the others.
    m_fChaseDistance = fChaseDistance != 0.0f
                           ? fChaseDistance
                           : ReadRegistryFloat("Fixed chase cam", "Distance",
                                               GetGameMode() == 0 ? 90.0f : 35.0f);
    if (pWorld)
        *GetWorldMatrix() = *pWorld;
    if (pPivot)
        m_matPivot = *pPivot;
    InitChaseMatrix(pChase);

    // Comes after the world matrix is settled, because the free mode levels the view from the
    // direction found there.
    SetMode(nMode, pTarget);
    D3DXMatrixIdentity(&m_matOverhead);
    m_fWindowScale = nKind == kKindWindow ? 0.25f : 1.0f;
    m_nViewMode = nViewMode;
    // This camera is already linked, so a window counts itself: the first window gets index 1, the
    // second 2.
    for (CCamera* p = s_pFirstCamera; p; p = p->m_pNextCamera)
        m_nWindowIndex += p->m_nKind == kKindWindow ? 1 : 0;
    m_nCreationFrame = GetFrameCount();
    if (nKind == kKindMain)
        ReadSensorSettings();

    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    std::memcpy(m_ArchiveState.matrix, &identity, sizeof m_ArchiveState.matrix);
    // No camera has a near plane of 0, so the first call of Archive finds a difference and writes
    // a record even if the matrix is still the identity.
    m_ArchiveState.fNear = m_ArchiveState.fFar = m_ArchiveState.fFieldOfView = 0;

    // Created before the device exists, a camera has no device objects until RestoreDeviceObjects
    // is called on it later.
    if (GetDevice())
        RestoreDeviceObjects(GetDevice());
}

CCamera::~CCamera()
{
    // Unlinking comes first, so the list and the static pointers no longer lead to this camera
    // while its device objects are released.
    UnlinkFromList();
    DeleteDeviceObjects();
}

void CCamera::SetPivot(const D3DXMATRIX* pPivot)
{
    static constexpr float kPivotMarkerRadius = 0.75f;
    m_matPivot = *pPivot;
    // A marker that is still live is kept, so repeated calls move the pivot without creating a
    // second ellipsoid.
    if (!CEllipsoid::IsLive(m_pPivotMarker)) {
        const D3DXVECTOR3 radii(kPivotMarkerRadius, kPivotMarkerRadius, kPivotMarkerRadius);
        m_pPivotMarker = new CEllipsoid(&m_matPivot, radii, CEllipsoid::kKindPivot, nullptr);
    }
}

void CCamera::LinkIntoList()
{
    // The first camera becomes both ends of the list whatever its kind, so the main camera has to
    // be created before any window for the order to hold.
    if (!s_pLastCamera) {
        s_pFirstCamera = s_pLastCamera = this;
        return;
    }
    // With main camera M, adding windows A and then B gives A, B, M: each new window goes directly
    // before the last element.
    if (m_nKind == kKindWindow) {
        // In front of the main camera, which stays last.
        m_pNextCamera = s_pLastCamera;
        m_pPrevCamera = s_pLastCamera->m_pPrevCamera;
        (m_pPrevCamera ? m_pPrevCamera->m_pNextCamera : s_pFirstCamera) = this;
        s_pLastCamera->m_pPrevCamera = this;
        return;
    }
    m_pPrevCamera = s_pLastCamera;
    s_pLastCamera->m_pNextCamera = this;
    s_pLastCamera = this;
}

void CCamera::UnlinkFromList()
{
    (m_pPrevCamera ? m_pPrevCamera->m_pNextCamera : s_pFirstCamera) = m_pNextCamera;
    (m_pNextCamera ? m_pNextCamera->m_pPrevCamera : s_pLastCamera) = m_pPrevCamera;
    m_pPrevCamera = m_pNextCamera = nullptr;
    // Drawing and visibility tests fall back to the new head of the list, which is null once the
    // last camera is gone.
    if (s_pCurrentCamera == this)
        s_pCurrentCamera = s_pFirstCamera;
    // Readers of the main camera must not reach a deleted one.
    if (s_pMainCamera == this)
        s_pMainCamera = nullptr;
}

// Sets m_matChase from the caller's matrix, else from the stored text, else from the built-in
// default. Every path assigns it, since the constructor does not initialise it otherwise.
void CCamera::InitChaseMatrix(const D3DXMATRIX* pChase)
{
    if (pChase) {
        m_matChase = *pChase;
        return;
    }
    D3DXMATRIX byDefault;
    D3DXMatrixIdentity(&byDefault);
    // Behind the chased object and 18 degrees above it.
    MatrixRotateLocalAxes(&byDefault, 0, kDefaultChasePitch, 0);
    MatrixRotateWorldAxes(&byDefault, 0, 0, kDefaultChaseHeading);
    // The default as the exit writes it, and as read back from that text: a
    // run that keeps the default view writes back the text it read, and so
    // changes no setting.
    char defaultText[kMatrixTextSize];
    MatrixToString(&byDefault, defaultText);
    const std::vector<float> asWritten = ReadXmlFloatList(defaultText, nullptr);
    if (asWritten.size() == 16)
        byDefault = D3DXMATRIX(asWritten.data());
    char text[261];
    ReadRegistryString("Fixed chase cam", "Matrix", defaultText, text, sizeof text);
    // A damaged text (not sixteen numbers, absurdly large) gives the
    // default, said: a chase eye at infinity would show nothing and be
    // written back at exit.
    platform::WholeDecimal why = platform::WholeDecimal::kNotANumber;
    const std::vector<float> values = ReadXmlFloatList(text, &why);
    // The comparison is false for NaN as well as for infinity, so either one makes the whole
    // matrix unusable.
    const bool bUsable = values.size() == 16 &&
                         std::all_of(values.begin(), values.end(), [](float f) { return std::fabs(f) <= 1e6f; });
    if (bUsable) {
        m_matChase = D3DXMATRIX(values.data());
        return;
    }
    const std::string field = "Fixed chase cam\\Matrix";
    if (values.size() == 16)
        SayRefusedFileNumber(platform::RegistryFilePath(), field, text, "lies beyond any terrain",
                             "the default chase view is used");
    else if (text[0])
        SayRefusedFileNumber(platform::RegistryFilePath(), field, text,
                             values.empty() ? FileNumberFault(why) : "is not sixteen numbers",
                             "the default chase view is used");
    // An empty text arrives here without a message; only a text that was present but refused is
    // reported.
    m_matChase = byDefault;
}

bool CCamera::GetBackBufferSize(float* pWidth, float* pHeight)
{
    IDirect3DDevice9* pDevice = CGameObject::GetDevice();
    IDirect3DSurface9* pSurface = nullptr;
    if (!pDevice || FAILED(pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pSurface)))
        return false;
    D3DSURFACE_DESC desc;
    HRESULT hr = pSurface->GetDesc(&desc);
    // GetBackBuffer adds a reference to the surface. It is released before the result is checked,
    // so no path keeps it; a held back buffer would make a device reset fail.
    pSurface->Release();
    // Height 0 is refused because UpdateProjectionMatrix divides the width by it.
    if (FAILED(hr) || desc.Height == 0)
        return false;
    *pWidth = static_cast<float>(desc.Width);
    *pHeight = static_cast<float>(desc.Height);
    return true;
}

void CCamera::DeleteAll()
{
    // The destructor unlinks the camera and so moves s_pFirstCamera on, which is what ends this
    // loop.
    while (s_pFirstCamera)
        delete s_pFirstCamera;
}

void CCamera::FrameMoveAll()
{
    // During playback the archived camera records place the cameras.
    if (CMessageArchive::GetMode() == CMessageArchive::kModePlayback)
        return;
    // The next pointer is read after Update returns, so Update must not delete the camera it runs
    // on.
    for (CCamera* p = s_pFirstCamera; p; p = p->m_pNextCamera)
        p->Update();
}

int CCamera::GetCameraCount()
{
    int count = 0;
    for (CCamera* p = s_pFirstCamera; p; p = p->m_pNextCamera)
        ++count;
    return count;
}

// Chooses mode and target together. The mode may come out different from the one asked for: modes
// 205 and 289 are exchanged according to what the target's StartChaseCamera returns, and a target
// of an excluded type is dropped while the mode stays.
void CCamera::SetMode(int nMode, CGameObject* pTarget)
{
    int mode = nMode;
    if (pTarget) {
        const OBJECTTYPE type = pTarget->GetType();
        // Streets and route networks are too long to ride with.
        if (type == OBJTYPE_STREET || type == OBJTYPE_DIJKSTRANETWORK) {
            pTarget = nullptr;
        } else {
            // The fixed chase on a target with a chase frame of its own rides
            // that frame instead, and the other way round. A view button's
            // identifier is not a mode here, so its choice stands.
            const bool hasChaseFrame = pTarget->StartChaseCamera();
            if (mode == kModeDriverThirdPerson && !hasChaseFrame)
                mode = kModeFixedChase;
            else if (mode == kModeFixedChase && hasChaseFrame)
                mode = kModeDriverThirdPerson;
        }
    }
    SetTarget(pTarget);
    m_nMode = ModeOfViewButton(mode);
    if (mode == kModeDefault) {
        // The free camera starts level: same viewing direction, no roll.
        const D3DXMATRIX& world = *GetWorldMatrix();
        // A point one unit in front of the eye; looking at it again rebuilds the axes without
        // changing the direction.
        const D3DXVECTOR3 ahead = MatrixRow(world, 3) + MatrixRow(world, 2);
        SetOrientation(&ahead);
    }
}

void CCamera::SetTarget(CGameObject* pTarget)
{
    // Hanging the camera under its target lets the target's deletion reach
    // it through OnParentDeleted.
    if (GetParent())
        Detach();
    m_pTarget = pTarget;
    if (pTarget)
        Attach(pTarget);
}

void CCamera::SetMatrix(const D3DXMATRIX* pWorld)
{
    *GetWorldMatrix() = *pWorld;
    UpdateViewMatrix();
}

// Rebuilds the view matrix from the rows of the world matrix and hands it to the device, whichever
// camera calls. Without a device, m_matView keeps its old value, and the terrain footprint is
// refreshed only after the new view is set.
void CCamera::UpdateViewMatrix()
{
    IDirect3DDevice9* pDevice = GetDevice();
    if (!pDevice)
        return;
    const D3DXMATRIX& world = *GetWorldMatrix();
    D3DXVECTOR3 eye = MatrixRow(world, 3);
    D3DXVECTOR3 lookAt = eye + MatrixRow(world, 2);
    D3DXVECTOR3 up = MatrixRow(world, 1);
    D3DXMatrixLookAtLH(&m_matView, &eye, &lookAt, &up);
    pDevice->SetTransform(D3DTS_VIEW, &m_matView);
    CTerrain::UpdateViewFootprint(nullptr);
}

void CCamera::SetOrientation(const D3DXVECTOR3* pLookAt)
{
    D3DXVECTOR3 eye = MatrixRow(*GetWorldMatrix(), 3);
    BuildLookMatrix(GetWorldMatrix(), &eye, pLookAt);
    UpdateViewMatrix();
}

void CCamera::SetFieldOfView(float fRadians)
{
    m_fFieldOfView = fRadians;
    UpdateProjectionMatrix();
}

// Unlike SetFieldOfView, this also renews the view, and with it the terrain footprint, and passes
// the angle on to the finder.
void CCamera::ChangeFieldOfView(float fRadians)
{
    m_fFieldOfView = fRadians;
    UpdateProjectionMatrix();
    UpdateViewMatrix();
    CFinder::SetFieldOfView(fRadians);
}

float CCamera::GetFarthestDrawn() { return IsDistanceFogOn() ? GetFogEnd() : kFarWithoutFog; }

// Derives everything that depends on the lens: projection, near and far, frustum extents and side
// planes. Without a usable back buffer all of them keep their previous values together, so they
// stay consistent with each other.
void CCamera::UpdateProjectionMatrix()
{
    float width = 0;
    float height = 0;
    if (!GetBackBufferSize(&width, &height))
        return;
    const float aspect = width / height;
    const float farPlane = GetFarthestDrawn();
    const float nearPlane = RidesObserverOnFoot() ? kObserverNearPlane : kNearPlane;
    D3DXMatrixPerspectiveFovLH(&m_matProj, m_fFieldOfView, aspect, nearPlane, farPlane);
    GetDevice()->SetTransform(D3DTS_PROJECTION, &m_matProj);
    m_fNear = nearPlane;
    m_fFar = farPlane;

    // The field of view is the vertical one; the horizontal one follows from the aspect. With
    // 0.785 radians, aspect 4:3 and far 500, the tangents are about 0.414 and 0.552, the far
    // extent is (276, 207, 500) and the far corner lies about 607 from the eye.
    const float tanHalfV = std::tan(m_fFieldOfView / 2);
    const float tanHalfH = tanHalfV * aspect; // tan of half the horizontal field of view
    m_vecNearExtent = D3DXVECTOR3(tanHalfH * m_fNear, tanHalfV * m_fNear, m_fNear);
    m_vecFarExtent = D3DXVECTOR3(tanHalfH * m_fFar, tanHalfV * m_fFar, m_fFar);
    m_fFarCornerDistance = D3DXVec3Length(&m_vecFarExtent);

    const D3DXVECTOR3& f = m_vecFarExtent;
    // Each plane passes through the eye and one edge of the far rectangle, so a plane needs only
    // its direction in depth and one lateral axis. The sign of the extent and the flag must match,
    // or the normal points inwards.
    MakeSidePlane(&m_matSidePlane[kRight], f.z, f.x, true);
    MakeSidePlane(&m_matSidePlane[kLeft], f.z, -f.x, false);
    MakeSidePlane(&m_matSidePlane[kTop], f.z, f.y, true);
    MakeSidePlane(&m_matSidePlane[kBottom], f.z, -f.y, false);
}

int CCamera::SetViewMode(int nMode)
{
    int previous = m_nViewMode;
    m_nViewMode = nMode;
    return previous;
}

void CCamera::SetGlidePoints(const D3DXVECTOR3* pStart, const D3DXVECTOR3* pEnd)
{
    m_vecGlideStart = *pStart;
    m_vecGlideEnd = *pEnd;
}

BOOL CCamera::IsGrabbingEdge() const
{
    return m_bGrabEdge[0] || m_bGrabEdge[1] || m_bGrabEdge[2] || m_bGrabEdge[3];
}

// Dot products with the frame's axes replace a matrix inversion, which holds as long as rows 0 to
// 2 are perpendicular unit vectors. The result is x to the right, y up and z as depth.
void CCamera::CameraSpace(const D3DXVECTOR3& world, D3DXVECTOR3* pOut) const
{
    const D3DXMATRIX& frame = *const_cast<CCamera*>(this)->GetWorldMatrix();
    D3DXVECTOR3 d = world - MatrixRow(frame, 3);
    D3DXVECTOR3 x = MatrixRow(frame, 0);
    D3DXVECTOR3 y = MatrixRow(frame, 1);
    D3DXVECTOR3 z = MatrixRow(frame, 2);
    *pOut = D3DXVECTOR3(D3DXVec3Dot(&d, &x), D3DXVec3Dot(&d, &y), D3DXVec3Dot(&d, &z));
}

float CCamera::SidePlaneDistance(int nPlane, const D3DXVECTOR3& p) const
{
    const D3DXMATRIX& plane = m_matSidePlane[nPlane];
    float lateral = nPlane == kRight || nPlane == kLeft ? p.x : p.y;
    // No offset is needed because the side planes run through the eye, the origin of camera space.
    return lateral * plane._22 + p.z * plane._21;
}

BOOL CCamera::ShouldDrawObject(CGameObject* pObject, BOOL bUseMainCamera)
{
    const CCamera* pCamera = bUseMainCamera ? s_pMainCamera : s_pCurrentCamera;
    if (!pCamera || pCamera->m_pTarget != pObject)
        return TRUE;
    return ViewerInsideTarget(pCamera->m_nMode) ? FALSE : TRUE;
}

BOOL CCamera::IsSphereInView(CGameObject* pObject, const D3DXVECTOR3* pCenter, float fRadius)
{
    if (!s_pCurrentCamera || !ShouldDrawObject(pObject, FALSE))
        return FALSE;
    return s_pCurrentCamera->SphereInFrustum(*pCenter, fRadius);
}

// Tests from cheap to costly: distance from the eye, then depth, then the four sides. It may
// accept a sphere just outside a corner of the frustum, but does not reject one that reaches into
// it.
BOOL CCamera::SphereInFrustum(const D3DXVECTOR3& center, float fRadius) const
{
    D3DXVECTOR3 d = center - MatrixRow(*const_cast<CCamera*>(this)->GetWorldMatrix(), 3);
    if (D3DXVec3Length(&d) > fRadius + m_fFarCornerDistance)
        return FALSE;
    D3DXVECTOR3 p;
    CameraSpace(center, &p);
    if (p.z < m_fNear - fRadius || p.z > m_fFar + fRadius)
        return FALSE;
    for (int plane = kRight; plane <= kBottom; ++plane)
        if (SidePlaneDistance(plane, p) > fRadius)
            return FALSE;
    return TRUE;
}

// One bit for each plane the point lies beyond: 1 far, 2 near, 4 right, 8 left, 0x10 top, 0x20
// bottom. Zero means the point is inside.
DWORD CCamera::FrustumClipFlags(const D3DXVECTOR3& p) const
{
    DWORD flags = 0;
    if (p.z < m_fNear)
        flags |= 2;
    if (p.z > m_fFar)
        flags |= 1;
    if (SidePlaneDistance(kRight, p) > 0)
        flags |= 4;
    if (SidePlaneDistance(kLeft, p) > 0)
        flags |= 8;
    if (SidePlaneDistance(kTop, p) > 0)
        flags |= 0x10;
    if (SidePlaneDistance(kBottom, p) > 0)
        flags |= 0x20;
    return flags;
}

BOOL CCamera::IsBoxInView(const float box[6])
{
    const CCamera* pCamera = s_pCurrentCamera;
    if (!pCamera)
        return FALSE;
    // Starts with all bits set because the corners' flags are combined with AND: a bit survives
    // only if every corner has it. Flags 4 and 6 leave 4, all to the right; 4 and 8 leave 0, which
    // decides nothing.
    DWORD dwTerrainClippingFlags = ~0u;
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of the corner number choose minimum or maximum for x, y and z: corner 5 takes
        // maximum x, minimum y and maximum z.
        D3DXVECTOR3 world(box[corner & 4 ? 1 : 0], box[corner & 2 ? 3 : 2], box[corner & 1 ? 5 : 4]);
        D3DXVECTOR3 p;
        pCamera->CameraSpace(world, &p);
        DWORD flags = pCamera->FrustumClipFlags(p);
        if (!flags)
            return TRUE;
        dwTerrainClippingFlags &= flags;
    }
    if (dwTerrainClippingFlags)
        return FALSE; // every corner beyond one and the same plane
    return pCamera->FrustumCornerInBox(box);
}

// The other way round: a box that holds the whole frustum has all its own
// corners outside, but the frustum's corners inside it.
BOOL CCamera::FrustumCornerInBox(const float box[6]) const
{
    const D3DXVECTOR3& n = m_vecNearExtent;
    const D3DXVECTOR3& f = m_vecFarExtent;
    const D3DXVECTOR3 corners[8] = {{-n.x, -n.y, n.z}, {-f.x, -f.y, f.z}, {-n.x, n.y, n.z},
                                    {-f.x, f.y, f.z},  {n.x, -n.y, n.z},  {f.x, -f.y, f.z},
                                    {n.x, n.y, n.z},   {f.x, f.y, f.z}};
    const D3DXMATRIX* pFrame = const_cast<CCamera*>(this)->GetWorldMatrix();
    DWORD dwCameraClippingFlags = ~0u;
    for (const D3DXVECTOR3& corner : corners) {
        D3DXVECTOR3 w;
        D3DXVec3TransformCoord(&w, &corner, pFrame);
        // The same scheme with the box's faces: 1 and 2 for x, 4 and 8 for y, 0x10 and 0x20 for z,
        // the lower bit of each pair meaning beyond the maximum.
        DWORD flags = (w.x < box[0] ? 2 : 0) | (w.x > box[1] ? 1 : 0) | (w.y < box[2] ? 8 : 0) |
                      (w.y > box[3] ? 4 : 0) | (w.z < box[4] ? 0x20 : 0) | (w.z > box[5] ? 0x10 : 0);
        if (!flags)
            return TRUE;
        dwCameraClippingFlags &= flags;
    }
    // With no face that has the whole frustum beyond it, the box counts as visible. This covers a
    // wide thin slab pierced by the frustum, where neither has a corner inside the other; it can
    // also pass a box that is narrowly missed.
    return dwCameraClippingFlags == 0 ? TRUE : FALSE;
}

// Follows the main camera's viewing ray down to height 0, not to the terrain. From the home view
// of point (0, 0, 0), the eye at (0, 110, 105) looks 37.8 degrees down, t is about 171 and the
// result about (0, -25).
D3DXVECTOR2 CCamera::GetGroundLookPoint()
{
    if (!s_pMainCamera)
        return D3DXVECTOR2(0, 0);
    const D3DXMATRIX& frame = *s_pMainCamera->GetWorldMatrix();
    D3DXVECTOR3 eye = MatrixRow(frame, 3);
    D3DXVECTOR3 z = MatrixRow(frame, 2);
    // A level or rising ray does not meet the plane ahead of the eye, and a level one would divide
    // by zero. The origin returned here cannot be told from a true hit there.
    if (z.z >= 0 || eye.z < 0)
        return D3DXVECTOR2(0, 0);
    float t = -eye.z / z.z;
    return D3DXVECTOR2(eye.x + t * z.x, eye.y + t * z.y);
}

void CCamera::MoveToHomeView()
{
    D3DXMATRIX* pWorld = GetWorldMatrix();
    D3DXMatrixIdentity(pWorld);
    MatrixRotateLocalAxes(pWorld, 0, kHomePitch, 0);
    pWorld->_41 = s_vecHomePoint.x;
    pWorld->_42 = s_vecHomePoint.y + 110;
    pWorld->_43 = s_vecHomePoint.z + 105;
    UpdateViewMatrix();
}

void CCamera::SaveToFile(CXmlDocument* pDoc, XMLNODE parent)
{
    XMLNODE element = pDoc->AddElement(parent, "Camera", nullptr);
    pDoc->SetMatrixAttribute(element, "Matrix", GetWorldMatrix());
}

void CCamera::LoadFromFile(CXmlDocument* pDoc, XMLNODE element)
{
    if (!s_pMainCamera)
        return;
    // Freeing the camera comes before the matrix is set; afterwards, SetMode would level the
    // loaded view and take out its roll.
    s_pMainCamera->SetMode(kModeDefault, nullptr);
    D3DXMATRIX matrix = pDoc->GetPlacementMatrixAttribute(element, "Matrix");
    s_pMainCamera->SetMatrix(&matrix);
}

void CCamera::Archive(int force)
{
    ArchiveState now;
    std::memcpy(now.matrix, GetWorldMatrix(), sizeof now.matrix);
    now.fNear = m_fNear;
    now.fFar = m_fFar;
    now.fFieldOfView = m_fFieldOfView;
    // The state consists of floats only, without padding between them, so comparing bytes is
    // reliable. An unchanged camera writes nothing unless forced.
    if (!force && std::memcmp(&now, &m_ArchiveState, sizeof now) == 0)
        return;
    m_ArchiveState = now;
    CMessageArchive::WriteRecord(kArchiveMessageCamera, kArchiveArgumentObject,
                                 reinterpret_cast<std::intptr_t>(this), &m_ArchiveState,
                                 sizeof m_ArchiveState);
}

int CCamera::PlayArchiveMessage(int nId, const void* pData)
{
    if (nId != kArchiveMessageCamera)
        return 0;
    ArchiveState state;
    // Copied out rather than cast, so pData needs no particular alignment, but it must hold a
    // complete ArchiveState.
    std::memcpy(&state, pData, sizeof state);
    D3DXMATRIX matrix;
    std::memcpy(&matrix, state.matrix, sizeof state.matrix);
    SetMatrix(&matrix);
    // Near and far follow from the fog settings of the replaying run.
    SetFieldOfView(state.fFieldOfView);
    return 0;
}

bool CCamera::IsDueForRender() const
{
    if (m_nKind == kKindMain)
        return true;
    const int frame = GetFrameCount();
    // The second condition fills a new window's picture at once. A window with index 2 created in
    // frame 11 draws in frames 11 to 15, then in 17, 22 and so on.
    return frame % kWindowCadence == m_nWindowIndex || frame - m_nCreationFrame < kWindowCadence;
}

void CycleMatrixRowsForward(D3DXMATRIX* m)
{
    // The copy is needed because each row is overwritten before it is read as a source. Rows A, B,
    // C become B, C, A.
    const D3DXMATRIX in = *m;
    for (int column = 0; column < 3; ++column) {
        m->m[0][column] = in.m[1][column];
        m->m[1][column] = in.m[2][column];
        m->m[2][column] = in.m[0][column];
    }
}

void CycleMatrixRowsBackward(D3DXMATRIX* pMatrix)
{
    D3DXMATRIX& m = *pMatrix;
    // Rows A, B, C become C, A, B, which undoes CycleMatrixRowsForward in the first three columns.
    // Here the fourth column moves with its row, while the forward turn leaves it in place.
    const D3DXMATRIX old = m;
    m._11 = old._31, m._12 = old._32, m._13 = old._33, m._14 = old._34;
    m._21 = old._11, m._22 = old._12, m._23 = old._13, m._24 = old._14;
    m._31 = old._21, m._32 = old._22, m._33 = old._23, m._34 = old._24;
}
