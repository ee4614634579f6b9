// A building in the scene file: the element "Building" with its position,
// turn, name, description and face photo-ops.
#include "buildings/Building.h"

#include "mission/PhotoOp.h"
#include "scene/math/MathUtil.h"

#include <cmath>

void CBuilding::SaveToFile(CXmlDocument* pDoc, XMLNODE parent)
{
    XMLNODE e = pDoc->AddElement(parent, "Building", nullptr);
    // A building without a name gets no attribute; on loading it is then called "Building".
    if (m_pszName)
        pDoc->SetAttribute(e, "Name", m_pszName);
    const D3DXMATRIX& m = *GetWorldMatrix();
    pDoc->SetFloatAttribute(e, "XCoord", m._41);
    pDoc->SetFloatAttribute(e, "YCoord", m._42);
    // The turn is read back from the matrix's x axis: at 90 degrees that is (0, 1), and atan2(1,
    // 0) gives 1.5708. Only x, y and this turn are written, so a height or tilt in the matrix
    // would be lost.
    pDoc->SetFloatAttribute(e, "Angle", std::atan2(m._12, m._11));
    // The description has to come before the photo-ops, because LoadFromXml takes the first child
    // as the description and the rest as photo-ops.
    m_Desc.Save(pDoc, e);
    for (int f = 0; f < kFaceCount; ++f) {
        const CPhotoOp* p = m_pFacePhotoOps[f];
        if (!p)
            continue;
        DWORD dwFlags;
        float fXAngle, fYAngle, fThreshold, fMagnification;
        p->GetSettings(&dwFlags, &fXAngle, &fYAngle, &fThreshold, &fMagnification);
        XMLNODE op = pDoc->AddElement(e, "PhotoOp", nullptr);
        // Faces without a photo-op are left out, so the face number is stored rather than implied
        // by the order.
        pDoc->SetIntAttribute(op, "Index", f);
        pDoc->SetIntAttribute(op, "Flags", int(dwFlags));
        pDoc->SetFloatAttribute(op, "XAngle", fXAngle);
        pDoc->SetFloatAttribute(op, "YAngle", fYAngle);
        pDoc->SetFloatAttribute(op, "DistanceThreshold", fThreshold);
        pDoc->SetFloatAttribute(op, "MagnificationFactor", fMagnification);
        pDoc->ReleaseNode(op);
    }
    pDoc->ReleaseNode(e);
}

void CBuilding::LoadFromXml(CXmlDocument* pDoc, XMLNODE element)
{
    const float x = pDoc->GetCheckedFloatAttribute(element, "XCoord", 0.0f, kAnyCoordinate);
    const float y = pDoc->GetCheckedFloatAttribute(element, "YCoord", 0.0f, kAnyCoordinate);
    // Keeps its defaults if the element has no child to read it from.
    BldgDesc desc;
    XMLNODE child = pDoc->FindChild(element, nullptr);
    if (child != INVALID_XMLNODE)
        desc.Load(pDoc, child);
    auto* pBuilding = new CBuilding(x, y, desc);
    const float fAngle = pDoc->GetCheckedFloatAttribute(element, "Angle", 0.0f, kAnyCoordinate);
    // The turn must be in the matrix before the photo-ops are made, since GetFaceFrame builds on
    // it. The bounds are renewed because the matrix was changed directly.
    if (fAngle != 0) {
        MatrixRotateWorldAxes(pBuilding->GetWorldMatrix(), 0, 0, fAngle);
        pBuilding->UpdateBounds();
    }
    // The building takes over the returned string and later frees it like the one replaced here,
    // so it has to come from new[].
    char* pszName = pDoc->GetStringAttribute(element, "Name", "Building");
    delete[] pBuilding->m_pszName;
    pBuilding->m_pszName = pszName;
    if (child == INVALID_XMLNODE)
        return;
    // Every child after the description is one face photo-op.
    for (XMLNODE op = pDoc->GetNextSibling(child); op != INVALID_XMLNODE;) {
        // A missing Index counts as 0, the +X face. A slot already filled is left alone, so of two
        // children with the same Index the first wins.
        const int nFace = pDoc->GetIntAttribute(op, "Index", 0);
        // A face outside 0 to 4 has no slot: such a child is skipped.
        if (nFace >= 0 && nFace < kFaceCount && !pBuilding->m_pFacePhotoOps[nFace]) {
            D3DXMATRIX m;
            D3DXVECTOR2 size;
            // Frame and size come from the building as loaded, not from the file, so the photo-op
            // fits the face's present dimensions.
            pBuilding->GetFaceFrame(nFace, &m, &size);
            const D3DXVECTOR3 sizeAndThreshold(size.x, size.y,
                                               pDoc->GetCheckedFloatAttribute(op, "DistanceThreshold", 0.0f,
                                                                              CPhotoOp::kReadThreshold));
            const D3DXVECTOR2 angles(pDoc->GetCheckedFloatAttribute(op, "XAngle", 0.0f, CPhotoOp::kReadFrustumAngle),
                                     pDoc->GetCheckedFloatAttribute(op, "YAngle", 0.0f, CPhotoOp::kReadFrustumAngle));
            // Whatever a scene file's Flags say, the photo-op lies on this
            // face: without the owner bit it would count as free-standing, be
            // drawn as an eyeball, dragged off the face and saved twice.
            const DWORD dwFlags =
                (DWORD(pDoc->GetIntAttribute(op, "Flags", 0)) & ~CPhotoOp::kOwnedMask) | CPhotoOp::kBuildingFace;
            pBuilding->m_pFacePhotoOps[nFace] =
                new CPhotoOp(pBuilding, nFace, dwFlags, &m, &sizeAndThreshold, &angles,
                             pDoc->GetCheckedFloatAttribute(op, "MagnificationFactor", 0.0f,
                                                            CPhotoOp::kReadMagnification));
        }
        // The next sibling is looked up while op is still held; after ReleaseNode the handle must
        // not be used.
        XMLNODE next = pDoc->GetNextSibling(op);
        pDoc->ReleaseNode(op);
        op = next;
    }
    // Released last, as the walk over the siblings started from it.
    pDoc->ReleaseNode(child);
}
