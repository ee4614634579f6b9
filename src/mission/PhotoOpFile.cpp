// The scene element "PhotoOp" of a free-standing photo-op.
#include "mission/PhotoOp.h"

#include "platform/math/Pi.h"

#include <cstring>
#include <cstdlib>

namespace {

// The bearings the angle window gives.
constexpr FileNumberRange kBearing{-kPi, kPi};

} // namespace

void CPhotoOp::LoadFromXml(CXmlDocument* pDoc, XMLNODE element)
{
    float x = 0, y = 0;
    int nCount = 0;
    // Anything but exactly two numbers places it at the origin.
    if (float* pCoords = pDoc->GetFloatArrayAttribute(element, "Coords", &nCount)) {
        if (nCount == 2) {
            x = CheckFileNumber(pDoc->GetPath(), "Coords", pCoords[0], 0, kAnyCoordinate);
            y = CheckFileNumber(pDoc->GetPath(), "Coords", pCoords[1], 0, kAnyCoordinate);
        }
        delete[] pCoords;
    }
    // Owner bits belong to photo-ops that their owners save, never to this
    // element; a file that carries them still makes a free-standing one.
    const DWORD dwFlags = DWORD(pDoc->GetIntAttribute(element, "Flags", 0)) & ~kOwnedMask;
    // The bearings bound the loops that lay out the window: an endless or a
    // huge one would never end them.
    new CPhotoOp(x, y, dwFlags, pDoc->GetCheckedFloatAttribute(element, "StartAngle", 0, kBearing),
                 pDoc->GetCheckedFloatAttribute(element, "EndAngle", 0, kBearing),
                 pDoc->GetCheckedFloatAttribute(element, "MagnificationFactor", 0, kReadMagnification),
                 pDoc->GetCheckedFloatAttribute(element, "DistanceThreshold", 0, kReadThreshold));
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
