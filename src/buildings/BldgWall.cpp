/*
 * Manages a hand-edited wall together with the array of openings it owns, through copying,
 * resizing and XML. Copying and assignment go through SetOpenings, and Load uses it to empty the
 * wall before filling a new array, so the pointer and the count stay in step. Resize moves the
 * wall's extents and its openings together, and Save nests the openings inside the wall's element,
 * where Load finds them again by position.
 */
#include "buildings/BldgWall.h"

#include "app/xml/FileNumber.h"

#include <cmath>

// The member initialisers run first, so the assignment finds a null pOpenings to delete, not an
// indeterminate pointer.
BldgWall::BldgWall(const BldgWall& other) { *this = other; }

BldgWall& BldgWall::operator=(const BldgWall& other)
{
    if (this == &other)
        return *this;
    Flags = other.Flags;
    Xmin = other.Xmin;
    Xmax = other.Xmax;
    Ymin = other.Ymin;
    Ymax = other.Ymax;
    Texture = other.Texture;
    Color = other.Color;
    Thickness = other.Thickness;
    XRepeat = other.XRepeat;
    YRepeat = other.YRepeat;
    SetOpenings(other.pOpenings, other.nOpenings);
    return *this;
}

BldgWall::~BldgWall() { delete[] pOpenings; }

void BldgWall::SetOpenings(const BldgOpening* pSource, int nCount)
{
    // The copy is made before the old array goes, so pSource may point into this wall's own
    // openings. A count of 0 or less leaves a null array and a count of 0.
    BldgOpening* pCopy = nCount > 0 ? new BldgOpening[nCount] : nullptr;
    for (int i = 0; i < nCount; ++i)
        pCopy[i] = pSource[i];
    delete[] pOpenings;
    pOpenings = pCopy;
    nOpenings = nCount > 0 ? nCount : 0;
}

namespace {

// How much a wall's extent grows to the size it is given; a wall read
// without its extents has none to scale its openings by, and keeps them.
float FitRatio(float fSize, float fMin, float fMax)
{
    // A zero extent divides to infinity or NaN, and both become 1.
    const float fRatio = fSize / (fMax - fMin);
    return std::isfinite(fRatio) ? fRatio : 1.0f;
}

} // namespace

void BldgWall::Resize(float fWidth, float fHeight)
{
    const float rx = FitRatio(fWidth, Xmin, Xmax);
    // A ratio of 1 also stands for a wall without extent, so the equality test lets such a wall
    // still take its new size.
    if (rx != 1.0f || Xmax == Xmin) {
        Xmin = -fWidth / 2;
        Xmax = fWidth / 2;
        // Edges are measured from the wall's centre, so scaling them keeps their relative place: a
        // wall from -2 to 2 made 6 wide has ratio 1.5, and an opening from -1 to 1 becomes -1.5 to
        // 1.5.
        for (int i = 0; i < nOpenings; ++i) {
            pOpenings[i].Xmin *= rx;
            pOpenings[i].Xmax *= rx;
        }
    }
    const float ry = FitRatio(fHeight, Ymin, Ymax);
    if (ry != 1.0f || Ymax == Ymin) {
        Ymin = -fHeight / 2;
        Ymax = fHeight / 2;
        for (int i = 0; i < nOpenings; ++i) {
            pOpenings[i].Ymin *= ry;
            pOpenings[i].Ymax *= ry;
        }
    }
    // The reveal depth follows the mean of both ratios: 1.5 across and 1 in height deepen it by
    // 1.25.
    Thickness *= (rx + ry) / 2;
}

void BldgWall::Save(CXmlDocument* pDoc, XMLNODE parent) const
{
    XMLNODE e = pDoc->AddElement(parent, "Wall", nullptr);
    pDoc->SetIntAttribute(e, "Flags", Flags);
    pDoc->SetFloatAttribute(e, "Xmin", Xmin);
    pDoc->SetFloatAttribute(e, "Xmax", Xmax);
    pDoc->SetFloatAttribute(e, "Ymin", Ymin);
    pDoc->SetFloatAttribute(e, "Ymax", Ymax);
    pDoc->SetIntAttribute(e, "Texture", Texture);
    pDoc->SetIntAttribute(e, "Color", Color);
    pDoc->SetFloatAttribute(e, "Thickness", Thickness);
    pDoc->SetIntAttribute(e, "XRepeat", XRepeat);
    pDoc->SetIntAttribute(e, "YRepeat", YRepeat);
    for (int i = 0; i < nOpenings; ++i)
        pOpenings[i].Save(pDoc, e);
    pDoc->ReleaseNode(e);
}

void BldgWall::Load(CXmlDocument* pDoc, XMLNODE element)
{
    Flags = pDoc->GetIntAttribute(element, "Flags", 0);
    Xmin = pDoc->GetCheckedFloatAttribute(element, "Xmin", 0.0f, BldgOpening::kReadEdge);
    Xmax = pDoc->GetCheckedFloatAttribute(element, "Xmax", 0.0f, BldgOpening::kReadEdge);
    Ymin = pDoc->GetCheckedFloatAttribute(element, "Ymin", 0.0f, BldgOpening::kReadEdge);
    Ymax = pDoc->GetCheckedFloatAttribute(element, "Ymax", 0.0f, BldgOpening::kReadEdge);
    Texture = pDoc->GetIntAttribute(element, "Texture", 0);
    Color = pDoc->GetIntAttribute(element, "Color", 0);
    Thickness = pDoc->GetCheckedFloatAttribute(element, "Thickness", 0.0f, BldgOpening::kReadEdge);
    XRepeat = pDoc->GetIntAttribute(element, "XRepeat", 0);
    YRepeat = pDoc->GetIntAttribute(element, "YRepeat", 0);
    SetOpenings(nullptr, 0);
    int nCount = pDoc->GetChildCount(element);
    if (nCount > kMaxOpenings) {
        SayFileCountHeld(pDoc->GetPath(), "Wall", nCount, "openings", kMaxOpenings);
        nCount = kMaxOpenings;
    }
    if (nCount <= 0)
        return;
    // The array is sized by the child count up front; an entry the loop does not reach keeps the
    // default opening.
    pOpenings = new BldgOpening[nCount];
    nOpenings = nCount;
    XMLNODE child = pDoc->FindChild(element, nullptr);
    for (int i = 0; i < nCount && child != INVALID_XMLNODE; ++i) {
        pOpenings[i].Load(pDoc, child);
        // The sibling is fetched while the child's handle is still held, as the release ends its
        // use.
        XMLNODE next = pDoc->GetNextSibling(child);
        pDoc->ReleaseNode(child);
        child = next;
    }
    // When the count was held to kMaxOpenings, the loop ends with the next child's handle still
    // open.
    if (child != INVALID_XMLNODE)
        pDoc->ReleaseNode(child);
}
