/*
 * Moves a voxel description to and from XML attributes, with one table of names and member
 * pointers driving both directions for the floats, so that loading and saving cannot disagree on a
 * name.
 */
#include "environment/VoxelDesc.h"

namespace {

// The float attributes, in the order they are written.
struct FloatField {
    const char* name;
    float VoxelDesc::*field;
};

// A float added to the struct needs a row here to be loaded and saved; changing a name cuts off
// files written with the old one.
const FloatField kFloats[] = {
    {"LifeSpan", &VoxelDesc::LifeSpan},
    {"InitialOpacity", &VoxelDesc::InitialOpacity},
    {"FinalOpacity", &VoxelDesc::FinalOpacity},
    {"OpacityWeight", &VoxelDesc::OpacityWeight},
    {"InitialRadius", &VoxelDesc::InitialRadius},
    {"FinalRadius", &VoxelDesc::FinalRadius},
    {"RadiusWeight", &VoxelDesc::RadiusWeight},
    {"InitialSpinRate", &VoxelDesc::InitialSpinRate},
    {"FinalSpinRate", &VoxelDesc::FinalSpinRate},
    {"SpinRateWeight", &VoxelDesc::SpinRateWeight},
    {"InitialRiseRate", &VoxelDesc::InitialRiseRate},
    {"FinalRiseRate", &VoxelDesc::FinalRiseRate},
    {"RiseRateWeight", &VoxelDesc::RiseRateWeight},
};

} // namespace

// Overwrites every field, so the struct's initial values do not survive a load: without a LifeSpan
// attribute the result is 0, not 60.
void VoxelDesc::LoadFromXml(CXmlDocument* pDoc, XMLNODE element)
{
    Flags = pDoc->GetIntAttribute(element, "Flags", 0);
    for (const FloatField& f : kFloats)
        this->*f.field = pDoc->GetCheckedFloatAttribute(element, f.name, 0, kAnyCoordinate);
    RandomVelocity = pDoc->GetVector3Attribute(element, "RandomVelocity");
    WindVelocity = pDoc->GetVector3Attribute(element, "WindVelocity");
}

void VoxelDesc::SaveToXml(CXmlDocument* pDoc, XMLNODE parent) const
{
    XMLNODE element = pDoc->AddElement(parent, "VoxelDesc", nullptr);
    pDoc->SetIntAttribute(element, "Flags", Flags);
    for (const FloatField& f : kFloats)
        pDoc->SetFloatAttribute(element, f.name, this->*f.field);
    pDoc->SetVector3Attribute(element, "RandomVelocity", &RandomVelocity);
    pDoc->SetVector3Attribute(element, "WindVelocity", &WindVelocity);
    // The element is released only after its last attribute is set.
    pDoc->ReleaseNode(element);
}
