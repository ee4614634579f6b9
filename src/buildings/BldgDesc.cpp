#include "buildings/BldgDesc.h"

namespace {

// The scalar fields in the order they are written; one table serves both
// directions so that the file's attribute order cannot drift from the reader.
struct Field {
    const char* pszName;
    int BldgDesc::*pInt;
    float BldgDesc::*pFloat;
};

#define INT_FIELD(name) {#name, &BldgDesc::name, nullptr}
#define FLOAT_FIELD(name) {#name, nullptr, &BldgDesc::name}

const Field kFields[] = {
    FLOAT_FIELD(Xdim), FLOAT_FIELD(Ydim), FLOAT_FIELD(Zdim), FLOAT_FIELD(WallHeight), INT_FIELD(Flags),
    INT_FIELD(Stories), INT_FIELD(WallTex), INT_FIELD(WallColor), INT_FIELD(RoofTex), INT_FIELD(RoofColor),
    INT_FIELD(DoorTex), INT_FIELD(DoorColor), INT_FIELD(XdoorRepeat), INT_FIELD(YdoorRepeat),
    FLOAT_FIELD(GrndFloorHeight), FLOAT_FIELD(GrndFloorThickness), INT_FIELD(WindowTex), INT_FIELD(WindowColor),
    INT_FIELD(XwindowRepeat), INT_FIELD(YwindowRepeat), FLOAT_FIELD(UpperFloorHeight),
    FLOAT_FIELD(WindowWidthFactor), FLOAT_FIELD(WindowHeightFactor), FLOAT_FIELD(WindowVertOffset),
    INT_FIELD(CorniceTex), INT_FIELD(CorniceColor), INT_FIELD(XcorniceRepeat), INT_FIELD(YcorniceRepeat),
    FLOAT_FIELD(CorniceHeight), INT_FIELD(DomeTex), FLOAT_FIELD(DomeDiameterFactor), FLOAT_FIELD(DomeHeightFactor),
    INT_FIELD(DomeStyle), INT_FIELD(AwningTex), FLOAT_FIELD(AwningAngle), FLOAT_FIELD(AwningWidth),
    INT_FIELD(BalconyFloorTex), INT_FIELD(BalconyColor), FLOAT_FIELD(BalconyWidth), INT_FIELD(DoorMaskPosX),
    INT_FIELD(DoorMaskNegX), INT_FIELD(DoorMaskPosY), INT_FIELD(DoorMaskNegY), INT_FIELD(WindowMaskPosX),
    INT_FIELD(WindowMaskNegX), INT_FIELD(WindowMaskPosY), INT_FIELD(WindowMaskNegY),
};

#undef INT_FIELD
#undef FLOAT_FIELD

} // namespace

void BldgDesc::ComputeHeights()
{
    WallHeight = (Stories - 1) * UpperFloorHeight + GrndFloorHeight;
    Zdim = WallHeight;
    if ((Flags & kCornice) && (!(Flags & kParapet) || (Flags & kRound)))
        Zdim += CorniceHeight;
}

void BldgDesc::Save(CXmlDocument* pDoc, XMLNODE parent) const
{
    XMLNODE e = pDoc->AddElement(parent, "BldgDesc", nullptr);
    for (const Field& f : kFields) {
        if (f.pInt)
            pDoc->SetIntAttribute(e, f.pszName, this->*f.pInt);
        else
            pDoc->SetFloatAttribute(e, f.pszName, this->*f.pFloat);
    }
    for (const BldgWall& wall : Walls)
        wall.Save(pDoc, e);
    pDoc->ReleaseNode(e);
}

void BldgDesc::Load(CXmlDocument* pDoc, XMLNODE element)
{
    for (const Field& f : kFields) {
        if (f.pInt)
            this->*f.pInt = pDoc->GetIntAttribute(element, f.pszName, 0);
        else
            this->*f.pFloat = pDoc->GetFloatAttribute(element, f.pszName, 0.0f);
    }
    XMLNODE child = pDoc->FindChild(element, nullptr);
    for (BldgWall& wall : Walls) {
        if (child == INVALID_XMLNODE) {
            wall = BldgWall();
            continue;
        }
        wall.Load(pDoc, child);
        XMLNODE next = pDoc->GetNextSibling(child);
        pDoc->ReleaseNode(child);
        child = next;
    }
    if (child != INVALID_XMLNODE)
        pDoc->ReleaseNode(child);
}
