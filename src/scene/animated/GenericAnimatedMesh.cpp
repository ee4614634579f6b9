// The generic animated mesh: construction, the scene-file element, choosing
// the animation, walking and editing in the main view.
#include "scene/animated/GenericAnimatedMesh.h"

#include "app/controls/AxisControl.h"
#include "app/log/Log.h"
#include "routing/Street.h"
#include "scene/animateddialogs/AnimatedMeshPropertiesDialog.h"
#include "scene/animateddialogs/GenericAnimatedMeshInstancePage.h"
#include "scene/math/MathUtil.h"
#include "terrain/GroundEdge.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <optional>
#include <string>

namespace {

// Only satisfies the base constructor; the matrix read from the scene file then replaces the
// placement.
const D3DXVECTOR3 kOrigin(0, 0, 0);

} // namespace

CGenericAnimatedMesh::CGenericAnimatedMesh(const D3DXVECTOR3* pPosition, CAnimatedMeshProperties* pProperties)
    : CAnimatedMeshObject(pPosition, pProperties)
{
    const D3DXVECTOR2 point(pPosition->x, pPosition->y);
    // A figure placed on a street stands higher by the street's height. The offset is kept in the
    // member as well as added to the matrix, so that MoveTo and FrameMove can add it to the ground
    // height of a new place.
    m_fHeightAboveGround = CStreet::FindAtPoint(&point) ? kStreetHeight : 0.0f;
    GetWorldMatrix()->_43 += m_fHeightAboveGround;
    if (GetDevice())
        m_hrRestore = RestoreDeviceObjects(GetDevice());
}

CGenericAnimatedMesh::CGenericAnimatedMesh(CXmlDocument* pDoc, XMLNODE element, CAnimatedMeshProperties* pProperties)
    : CAnimatedMeshObject(&kOrigin, pProperties)
{
    // Has to be read before RestoreDeviceObjects, which looks the name up and puts the first
    // animation's in its place when it finds none.
    m_pszAnimationName = pDoc->GetStringAttribute(element, "Animation", nullptr);
    *GetWorldMatrix() = pDoc->GetPlacementMatrixAttribute(element, "Matrix");
    const D3DXMATRIX& m = *GetWorldMatrix();
    // The offset is derived from the saved matrix: a height of 12.5 over ground at 10 gives 2.5. A
    // street's height is already contained in it and is not added again.
    m_fHeightAboveGround = m._43 - CTerrain::GetElevation(m._41, m._42);
    if (GetDevice())
        m_hrRestore = RestoreDeviceObjects(GetDevice());
}

CGenericAnimatedMesh::~CGenericAnimatedMesh()
{
    // While the figure is whole: its Instance page stops it as it goes.
    CAnimatedMeshPropertiesDialog::CloseFor(this);
    delete[] m_pszAnimationName;
}

CGenericAnimatedMesh* CGenericAnimatedMesh::Create(const D3DXVECTOR3* pPosition, CAnimatedMeshProperties* pProperties)
{
    auto* pObject = new CGenericAnimatedMesh(pPosition, pProperties);
    // A constructor returns nothing, so its restore result is left in m_hrRestore and checked
    // here.
    if (pObject->m_hrRestore == E_FAIL) {
        LogPrint("Failed to creare GenericAnimatedMesh. CGenericAnimatedMesh::Create()");
        delete pObject;
        return nullptr;
    }
    return pObject;
}

void CGenericAnimatedMesh::LoadFromFile(CXmlDocument* pDoc, XMLNODE element)
{
    // The record's name is its file's, in AnimatedMeshes.
    const std::optional<std::string> name = pDoc->GetFileNameAttribute(element, "Name");
    // With bCreate 0 no record is made up, and a null name finds none, so an element without a
    // usable name is left out too.
    CAnimatedMeshProperties* pProperties = CAnimatedMeshProperties::GetByName(name ? name->c_str() : nullptr, 0);
    // A figure of a record that is not there is left out; it stays in
    // the file until the scene is saved again.
    if (pProperties)
        new CGenericAnimatedMesh(pDoc, element, pProperties);
}

void CGenericAnimatedMesh::SaveToFile(CXmlDocument* pDoc, XMLNODE parent)
{
    XMLNODE element = pDoc->AddElement(parent, "GenericAnimatedMesh", nullptr);
    if (element == INVALID_XMLNODE)
        return;
    pDoc->SetAttribute(element, "Name", GetProperties() ? GetProperties()->GetName() : nullptr);
    pDoc->SetAttribute(element, "Animation", m_pszAnimationName);
    // The height above ground is not written, as the element constructor works it out from this
    // matrix.
    pDoc->SetMatrixAttribute(element, "Matrix", GetWorldMatrix());
    pDoc->ReleaseNode(element);
}

HRESULT CGenericAnimatedMesh::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    // The figure cannot be posed without a controller, so a missing one counts as a failure as
    // well.
    if (CAnimatedMeshObject::RestoreDeviceObjects(pDevice) != 0 || !m_pAnimationController)
        return E_FAIL;
    // A name the record does not have falls back to the first entry. The stored name is replaced
    // too, so a later save names the animation that is really played.
    const CAnimationProperties* pEntry = m_pszAnimationName ? FindAnimation(m_pszAnimationName) : nullptr;
    if (!pEntry) {
        pEntry = GetFirstAnimation();
        delete[] m_pszAnimationName;
        m_pszAnimationName = pEntry ? StrDup(pEntry->GetName()) : nullptr;
    }
    // A record without animations leaves every track off: the figure
    // stands in its rest pose. The entry knows its own set; a look-up by
    // name would take "Walk" for "Walking".
    if (pEntry)
        PlayAnimation(pEntry->m_nSetIndex, m_dAnimationTime);
    return 0;
}

void CGenericAnimatedMesh::PlayAnimation(int nSetIndex, double dTime)
{
    ID3DXAnimationSet* pSet = nullptr;
    // A negative index or one without a set leaves the tracks as they are.
    if (nSetIndex < 0 || FAILED(m_pAnimationController->GetAnimationSet(UINT(nSetIndex), &pSet)))
        return;
    m_pAnimationController->SetTrackAnimationSet(0, pSet);
    // The track holds its own reference to the set, so the one from GetAnimationSet is given back.
    pSet->Release();
    m_pAnimationController->SetTrackEnable(0, TRUE);
    m_pAnimationController->SetTrackWeight(0, 1.0f);
    m_pAnimationController->SetTrackSpeed(0, 1.0f);
    m_pAnimationController->SetTrackPosition(0, 0.0);
    m_pAnimationController->SetTrackEnable(1, FALSE);
    m_pAnimationController->SetTrackWeight(1, 0.0f);
    m_pAnimationController->SetTrackSpeed(1, 1.0f);
    // The clock is set to zero before it is advanced, so the pose ends up exactly dTime into the
    // set: 2.5 at track speed 1 means position 2.5. This lets a restored figure go on where it
    // was.
    m_pAnimationController->ResetTime();
    m_pAnimationController->AdvanceTime(dTime, nullptr);
}

void CGenericAnimatedMesh::SelectAnimation(const CAnimationProperties* pEntry)
{
    if (!pEntry)
        return;
    delete[] m_pszAnimationName;
    m_pszAnimationName = StrDup(pEntry->GetName());
    m_fSpeedFactor = pEntry->m_fSpeedFactor;
    // Cleared together with the change of set, or a later device restore would start the new
    // animation at the old one's time.
    m_dAnimationTime = 0;
    if (m_pAnimationController)
        PlayAnimation(pEntry->m_nSetIndex, 0.0);
}

void CGenericAnimatedMesh::Render(IDirect3DDevice9* pDevice)
{
    // The running total is what RestoreDeviceObjects passes on to resume the animation.
    m_dAnimationTime += AdvanceAnimation();
    DrawFigure(pDevice);
    if (CAnimatedMeshPropertiesDialog::GetObject() == this)
        QueueBoundingBox();
}

void CGenericAnimatedMesh::FrameMove()
{
    if (!m_bWalking || !GetProperties())
        return;
    D3DXMATRIX& m = *GetWorldMatrix();
    // The step grows with the figure's size and speed factor: 1.2 * 1.5 * 0.1 s gives 0.18. It
    // goes along the first matrix row, the figure's own x axis, of which only the ground-plane
    // part is used.
    const float d = GetProperties()->m_fScalingFactor * m_fSpeedFactor * GetElapsedTime();
    m._41 += d * m._11;
    m._42 += d * m._12;
    // May change both coordinates, so the elevation is read only after it.
    CGroundEdge::Hold(&m._41, &m._42, CGroundEdge::kFootMargin);
    m._43 = CTerrain::GetElevation(m._41, m._42) + m_fHeightAboveGround;
}

int CGenericAnimatedMesh::GetEditFlags()
{
    const CCamera* pCamera = CCamera::GetCurrentCamera();
    // Editing is offered in view mode 0 only; without a camera there is none.
    return pCamera && pCamera->GetViewMode() == 0 ? 3 : 0;
}

void CGenericAnimatedMesh::MoveTo(float x, float y)
{
    // Only the position changes; the rotation part keeps the heading.
    D3DXMATRIX& m = *GetWorldMatrix();
    m._41 = x;
    m._42 = y;
    m._43 = CTerrain::GetElevation(x, y) + m_fHeightAboveGround;
}

void CGenericAnimatedMesh::RotateAndRaise(float fAngle, float fDz)
{
    MatrixRotateWorldAxes(GetWorldMatrix(), 0, 0, fAngle);
    // The raise goes into both the offset and the matrix. With the matrix alone, the next MoveTo
    // or walking step would drop it.
    m_fHeightAboveGround += fDz;
    GetWorldMatrix()->_43 += fDz;
    // Its open Instance page shows the heading it now has.
    if (GetAnimatedMeshPropertiesObject() == this)
        if (auto* page = static_cast<CGenericAnimatedMeshInstancePage*>(CAnimatedMeshPropertiesDialog::GetInstancePage()))
            if (CAxisControl* axes = page->GetOrientationControl())
                axes->Redraw();
}

void CGenericAnimatedMesh::Turn(float fAngle)
{
    // The same rotation as in RotateAndRaise, but the height stays and the open Instance page is
    // not redrawn.
    MatrixRotateWorldAxes(GetWorldMatrix(), 0, 0, fAngle);
}

QWidget* CGenericAnimatedMesh::CreateInstancePage(QWidget* pParent)
{
    return new CGenericAnimatedMeshInstancePage(pParent, this);
}
