// The scene element "PhotoOp" of a free-standing photo-op.
#include "mission/PhotoOp.h"

#include <cstring>
#include <cstdlib>

void CPhotoOp::LoadFromXml(CXmlDocument* pDoc, XMLNODE element)
{
    float x = 0, y = 0;
    int nCount = 0;
    // Anything but exactly two numbers places it at the origin.
    if (float* pCoords = pDoc->GetFloatArrayAttribute(element, "Coords", &nCount)) {
        if (nCount == 2) {
            x = pCoords[0];
            y = pCoords[1];
        }
        delete[] pCoords;
    }
    // Owner bits belong to photo-ops that their owners save, never to this
    // element; a file that carries them still makes a free-standing one.
    const DWORD dwFlags = DWORD(pDoc->GetIntAttribute(element, "Flags", 0)) & ~kOwnedMask;
    new CPhotoOp(x, y, dwFlags, pDoc->GetFloatAttribute(element, "StartAngle", 0),
                 pDoc->GetFloatAttribute(element, "EndAngle", 0),
                 pDoc->GetFloatAttribute(element, "MagnificationFactor", 0),
                 pDoc->GetFloatAttribute(element, "DistanceThreshold", 0));
}

void CPhotoOp::SaveToFile(CXmlDocument* pDoc, XMLNODE parent)
{
    if (IsOwned())
        return;
    XMLNODE element = pDoc->AddElement(parent, "PhotoOp", nullptr);
    const D3DXVECTOR2 coords(GetWorldMatrix()->_41, GetWorldMatrix()->_42);
    pDoc->SetVector2Attribute(element, "Coords", &coords);
    pDoc->SetIntAttribute(element, "Flags", int(m_dwFlags));
    pDoc->SetFloatAttribute(element, "StartAngle", m_fStartAngle);
    pDoc->SetFloatAttribute(element, "EndAngle", m_fEndAngle);
    pDoc->SetFloatAttribute(element, "MagnificationFactor", m_fMagnification);
    pDoc->SetFloatAttribute(element, "DistanceThreshold", m_fDistanceThreshold);
    pDoc->ReleaseNode(element);
}

int CPhotoOp::GetName(char* buf, int size)
{
    static const char kName[] = "Photo op";
    if (size < int(sizeof kName))
        return int(sizeof kName);
    std::memcpy(buf, kName, sizeof kName);
    return 0;
}
