// A street's scene element "Street" with the photo-ops of its pieces.
#include "routing/Street.h"

#include "app/log/Log.h"
#include "mission/PhotoOp.h"

#include <cmath>
#include <cstring>

namespace {

// Far beyond any terrain; a longer street would ask for a strip of more
// vertices than memory holds.
constexpr float kMaxCoordinate = 1.0e6f;
constexpr float kMaxWidth = 1000.0f;
// What a width the file does not give stands for: the first street's width,
// whatever streets were made before (a width of none takes the last one's).
constexpr float kFileDefaultWidth = 2.0f;

bool IsSanePoint(const D3DXVECTOR2& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::fabs(v.x) <= kMaxCoordinate &&
           std::fabs(v.y) <= kMaxCoordinate;
}

void LogSkipped(const CXmlDocument& doc, const char* pszWhat)
{
    LogPrint(("ERROR: " + doc.GetPath() + ": \"Street\" element skipped: " + pszWhat).c_str());
}

STREETPHOTOOP ReadPhotoOp(CXmlDocument* pDoc, XMLNODE node)
{
    STREETPHOTOOP loaded;
    loaded.nSubMesh = pDoc->GetIntAttribute(node, "SubMesh", 0);
    loaded.nFlags = pDoc->GetIntAttribute(node, "Flags", 0);
    loaded.fXAngle = pDoc->GetCheckedFloatAttribute(node, "XAngle", 0, CPhotoOp::kReadFrustumAngle);
    loaded.fYAngle = pDoc->GetCheckedFloatAttribute(node, "YAngle", 0, CPhotoOp::kReadFrustumAngle);
    loaded.fDistanceThreshold = pDoc->GetCheckedFloatAttribute(node, "DistanceThreshold", 0, CPhotoOp::kReadThreshold);
    loaded.fMagnificationFactor =
        pDoc->GetCheckedFloatAttribute(node, "MagnificationFactor", 0, CPhotoOp::kReadMagnification);
    return loaded;
}

} // namespace

void CStreet::SaveToFile(CXmlDocument* pDoc, XMLNODE parent)
{
    XMLNODE element = pDoc->AddElement(parent, "Street", nullptr);
    if (m_pszName && m_pszName[0])
        pDoc->SetAttribute(element, "Name", m_pszName);
    pDoc->SetVector2Attribute(element, "Start", &m_vStart);
    pDoc->SetVector2Attribute(element, "End", &m_vEnd);
    pDoc->SetFloatAttribute(element, "Width", m_fWidth);
    pDoc->SetIntAttribute(element, "Texture", m_nTexture);
    const D3DCOLORVALUE& diffuse = GetMaterial()->Diffuse;
    const float color[4] = {diffuse.r, diffuse.g, diffuse.b, diffuse.a};
    pDoc->SetFloatArrayAttribute(element, "Color", 4, color);
    XMLNODE photoOps = nullptr;
    for (size_t k = 0; k < m_SubMeshes.size(); ++k) {
        const CPhotoOp* pPhotoOp = m_SubMeshes[k].pPhotoOp;
        if (!pPhotoOp)
            continue;
        if (!photoOps)
            photoOps = pDoc->AddElement(element, "PhotoOps", nullptr);
        DWORD dwFlags = 0;
        float fXAngle, fYAngle, fThreshold, fMagnification;
        pPhotoOp->GetSettings(&dwFlags, &fXAngle, &fYAngle, &fThreshold, &fMagnification);
        XMLNODE node = pDoc->AddElement(photoOps, "PhotoOp", nullptr);
        pDoc->SetIntAttribute(node, "SubMesh", int(k));
        pDoc->SetIntAttribute(node, "Flags", int(dwFlags));
        pDoc->SetFloatAttribute(node, "XAngle", fXAngle);
        pDoc->SetFloatAttribute(node, "YAngle", fYAngle);
        pDoc->SetFloatAttribute(node, "DistanceThreshold", fThreshold);
        pDoc->SetFloatAttribute(node, "MagnificationFactor", fMagnification);
        pDoc->ReleaseNode(node);
    }
    if (photoOps)
        pDoc->ReleaseNode(photoOps);
    pDoc->ReleaseNode(element);
}

void CStreet::LoadFromFile(CXmlDocument* pDoc, XMLNODE element)
{
    const D3DXVECTOR2 start = pDoc->GetVector2Attribute(element, "Start");
    const D3DXVECTOR2 end = pDoc->GetVector2Attribute(element, "End");
    // A wider street would ask for a strip of more vertices than memory
    // holds; a narrower one than none is no width at all.
    const float fWidth = pDoc->GetCheckedFloatAttribute(element, "Width", kFileDefaultWidth, {0, kMaxWidth, true});
    if (!IsSanePoint(start) || !IsSanePoint(end)) {
        LogSkipped(*pDoc, "its end points lie out of any terrain");
        return;
    }
    char* pszName = pDoc->GetStringAttribute(element, "Name", "Street");
    CStreet* pStreet = new CStreet(&start, &end, fWidth, pszName, pDoc->GetIntAttribute(element, "Texture", 0));
    delete[] pszName;
    int nCount = 0;
    float* pfColor = pDoc->GetFloatArrayAttribute(element, "Color", &nCount);
    // Without four values the street keeps the colour it was made with.
    if (pfColor && nCount >= 4)
        pStreet->GetMaterial()->Diffuse = {pfColor[0], pfColor[1], pfColor[2], pfColor[3]};
    delete[] pfColor;
    XMLNODE photoOps = pDoc->FindChild(element, "PhotoOps");
    if (!photoOps || photoOps == INVALID_XMLNODE)
        return;
    for (XMLNODE node = pDoc->FindChild(photoOps, nullptr); node && node != INVALID_XMLNODE;) {
        char szName[32] = "";
        pDoc->CopyNodeName(node, szName, sizeof szName);
        if (std::strcmp(szName, "PhotoOp") == 0)
            pStreet->m_LoadedPhotoOps.push_back(ReadPhotoOp(pDoc, node));
        XMLNODE next = pDoc->GetNextSibling(node);
        pDoc->ReleaseNode(node);
        node = next;
    }
    pDoc->ReleaseNode(photoOps);
}
