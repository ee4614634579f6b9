#include "buildings/BldgDesc.h"

#include "app/xml/FileNumber.h"
#include "app/xml/XmlTextForms.h"

#include <cmath>
#include <cstring>
#include <string>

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

// What the generator can build in reasonable time and memory: beyond these
// a damaged file would loop for minutes or make a mesh of billions of tiles.
constexpr int kMaxBuildableStories = 200;
constexpr int kMaxRepeat = BldgDesc::kMaxCorniceRepeat;
constexpr float kMaxLength = 10000.0f;

bool IsCount(const char* pszName)
{
    return std::strstr(pszName, "Repeat") != nullptr;
}

bool IsStories(const Field& f) { return f.pInt == &BldgDesc::Stories; }

bool IsUsable(const Field& f, const BldgDesc& d)
{
    if (f.pFloat)
        return std::isfinite(d.*f.pFloat) && std::fabs(d.*f.pFloat) <= kMaxLength;
    const int n = d.*f.pInt;
    if (IsStories(f))
        return n >= 0 && n <= kMaxBuildableStories;
    return !IsCount(f.pszName) || (n >= 0 && n <= kMaxRepeat);
}

// The range a refused field had to lie in, as its line says it.
std::string RangeOf(const Field& f)
{
    if (f.pFloat)
        return FormatXmlFloat(-kMaxLength) + ".." + FormatXmlFloat(kMaxLength);
    return "0.." + FormatXmlInt(IsStories(f) ? kMaxBuildableStories : kMaxRepeat);
}

// Puts the default in place of a value no building can have (a length that
// is absurdly large, more storeys or bays than the generator can build: it
// would loop for minutes over a billion bays), said once with the field's
// text and the value used.
void RefuseAbsurdValue(const Field& f, const std::string& file, const std::string& text, BldgDesc* d)
{
    static const BldgDesc kDefaults;
    if (IsUsable(f, *d))
        return;
    std::string used;
    if (f.pInt) {
        d->*f.pInt = kDefaults.*f.pInt;
        used = FormatXmlInt(d->*f.pInt);
    } else {
        d->*f.pFloat = kDefaults.*f.pFloat;
        used = FormatXmlFloat(d->*f.pFloat);
    }
    SayRefusedFileNumber(file, f.pszName, text, "lies outside " + RangeOf(f), used + " is used");
}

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
    // A field that is no number ("nan", "12abc") is said and reads as the
    // description's default, as one no building can have does below; a
    // missing one is 0.
    static const BldgDesc kDefaults;
    for (const Field& f : kFields) {
        char* pszText = pDoc->GetStringAttribute(element, f.pszName, nullptr);
        const std::string text = pszText ? pszText : "";
        const bool bThere = pszText != nullptr;
        delete[] pszText;
        if (f.pInt)
            this->*f.pInt = pDoc->GetIntAttribute(element, f.pszName, bThere ? kDefaults.*f.pInt : 0);
        else
            this->*f.pFloat = pDoc->GetFloatAttribute(element, f.pszName, bThere ? kDefaults.*f.pFloat : 0.0f);
        RefuseAbsurdValue(f, pDoc->GetPath(), text, this);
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
