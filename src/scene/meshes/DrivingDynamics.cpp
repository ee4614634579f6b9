/*
 * Gives a vehicle's driving values their defaults and moves them to and from XML. Three tables
 * pair each XML name with a pointer to a member and a default, and the constructor, Write and Read
 * all loop over them, so a new table row takes part in all three. The transmission has no table
 * and is handled by hand in each. Reading overlays the file on the values already present:
 * whatever is absent or rejected keeps its earlier value, so a freshly constructed structure ends
 * up with defaults in the gaps.
 */
#include "scene/meshes/DrivingDynamics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// The name is the attribute name for both reading and writing; changing it makes files written
// earlier fall back to the present value for that field.
struct FloatField {
    const char* name;
    float DRIVINGDYNAMICS::*member;
    float value;
};

// Attribute order of the element, which is also the order of the defaults.
const FloatField kFloats[] = {
    {"ForwardSpeed", &DRIVINGDYNAMICS::ForwardSpeed, 20.0f},
    {"ReverseSpeed", &DRIVINGDYNAMICS::ReverseSpeed, 5.0f},
    {"Acceleration", &DRIVINGDYNAMICS::Acceleration, 4.0f},
    {"BrakingDeceleration", &DRIVINGDYNAMICS::BrakingDeceleration, 10.0f},
    {"SteeringAngle", &DRIVINGDYNAMICS::SteeringAngle, 0.375f},
    {"FrontAxlePos", &DRIVINGDYNAMICS::FrontAxlePos, 0.75f},
    {"RearAxlePos", &DRIVINGDYNAMICS::RearAxlePos, 0.75f},
    {"FrontWheelbaseWidth", &DRIVINGDYNAMICS::FrontWheelbaseWidth, 0.9f},
    {"RearWheelbaseWidth", &DRIVINGDYNAMICS::RearWheelbaseWidth, 0.9f},
    {"FrontWheelWidth", &DRIVINGDYNAMICS::FrontWheelWidth, 0.1f},
    {"RearWheelWidth", &DRIVINGDYNAMICS::RearWheelWidth, 0.1f},
    {"FrontWheelDiameter", &DRIVINGDYNAMICS::FrontWheelDiameter, 0.4f},
    {"RearWheelDiameter", &DRIVINGDYNAMICS::RearWheelDiameter, 0.4f},
    {"BodyHeight", &DRIVINGDYNAMICS::BodyHeight, 0.4f},
    {"SpringStrength", &DRIVINGDYNAMICS::SpringStrength, 4.0f},
    {"ShockStrength", &DRIVINGDYNAMICS::ShockStrength, 0.5f},
    {"SuspensionTravel", &DRIVINGDYNAMICS::SuspensionTravel, 0.3f},
    {"TireTraction", &DRIVINGDYNAMICS::TireTraction, 1.0f},
    {"SkidFactor", &DRIVINGDYNAMICS::SkidFactor, 25.5f},
    {"WheelieFactor", &DRIVINGDYNAMICS::WheelieFactor, 0.75f},
    {"NosediveFactor", &DRIVINGDYNAMICS::NosediveFactor, 0.12f},
    {"LeanFactor", &DRIVINGDYNAMICS::LeanFactor, 10.0f},
    {"CollisionVelocityReaction", &DRIVINGDYNAMICS::CollisionVelocityReaction, 0.5f},
    {"CollisionDisplacementReaction", &DRIVINGDYNAMICS::CollisionDisplacementReaction, 0.5f},
};

// The member is a pointer to a whole array of kSoundNameSize characters, so a buffer of another
// size won't compile here.
struct SoundField {
    const char* name;
    char (DRIVINGDYNAMICS::*member)[DRIVINGDYNAMICS::kSoundNameSize];
    const char* value;
};

// Each name becomes a child element of SoundFiles, with the file in its "File" attribute.
const SoundField kSounds[] = {
    {"MotorSound", &DRIVINGDYNAMICS::MotorSound, "Motor.wav"},
    {"MufflerSound", &DRIVINGDYNAMICS::MufflerSound, "Muffler.wav"},
    {"SkidSound", &DRIVINGDYNAMICS::SkidSound, "CarSkid.wav"},
    {"CollisionSound", &DRIVINGDYNAMICS::CollisionSound, "Collision.wav"},
    {"CourseGateSound", &DRIVINGDYNAMICS::CourseGateSound, "CourseGate.wav"},
};

// Each curve is a flat array of kCurveFloats numbers holding x and y in turn.
struct CurveField {
    const char* name;
    float (DRIVINGDYNAMICS::*member)[DRIVINGDYNAMICS::kCurveFloats];
    float peak; // the default curve is 1 - (peak - x)^2
};

const CurveField kCurves[] = {
    {"PowerCurve", &DRIVINGDYNAMICS::PowerCurve, 0.7f},
    {"TorqueCurve", &DRIVINGDYNAMICS::TorqueCurve, 0.3f},
    {"EngineRPMVolumeCurve", &DRIVINGDYNAMICS::EngineRPMVolumeCurve, 0.8f},
    {"EngineRPMFrequencyCurve", &DRIVINGDYNAMICS::EngineRPMFrequencyCurve, 0.8f},
    {"RoadSpeedVolumeCurve", &DRIVINGDYNAMICS::RoadSpeedVolumeCurve, 0.8f},
    {"RoadSpeedFrequencyCurve", &DRIVINGDYNAMICS::RoadSpeedFrequencyCurve, 0.8f},
    {"SkiddingVolumeCurve", &DRIVINGDYNAMICS::SkiddingVolumeCurve, 0.8f},
    {"SkiddingFrequencyCurve", &DRIVINGDYNAMICS::SkiddingFrequencyCurve, 0.8f},
    {"MufflerVolumeCurve", &DRIVINGDYNAMICS::MufflerVolumeCurve, 0.8f},
    {"MufflerFrequencyCurve", &DRIVINGDYNAMICS::MufflerFrequencyCurve, 0.8f},
};

void CopySoundName(char* dest, const char* source)
{
    // A longer name is cut to kSoundNameSize - 1 characters, and strncpy fills the rest of a
    // shorter one with zeros, so no part of the previous name remains.
    std::strncpy(dest, source, DRIVINGDYNAMICS::kSoundNameSize - 1);
    dest[DRIVINGDYNAMICS::kSoundNameSize - 1] = '\0';
}

void FillDefaultCurve(float* curve, float peak)
{
    for (int i = 0; i < DRIVINGDYNAMICS::kCurvePoints; ++i) {
        // Dividing by 9 puts point 0 at x = 0 and point 9 at x = 1.
        const float x = float(i) / 9.0f;
        curve[2 * i] = x;
        // The curve reaches 1 where x equals the peak and falls off on both sides. With peak 0.7
        // the point at x = 0 gets 1 - 0.49 = 0.51 and the one at x = 1 gets 1 - 0.09 = 0.91.
        curve[2 * i + 1] = float(1.0 - std::pow(double(peak - x), 2.0));
    }
}

void ReadSounds(DRIVINGDYNAMICS& dd, CXmlDocument* pDoc, XMLNODE sounds)
{
    // The present flags are passed as the fallback, and the casts carry the unsigned value through
    // the integer attribute as Write does.
    dd.SoundEditorFlags = DWORD(pDoc->GetIntAttribute(sounds, "SoundEditorFlags", int(dd.SoundEditorFlags)));
    for (const SoundField& field : kSounds) {
        // A sound whose file name yields no value keeps the name it had.
        XMLNODE child = pDoc->FindChild(sounds, field.name);
        if (const std::optional<std::string> file = pDoc->GetFileNameAttribute(child, "File"))
            CopySoundName(dd.*field.member, file->c_str());
        pDoc->ReleaseNode(child);
    }
}

void ReadTransmission(DRIVINGDYNAMICS& dd, CXmlDocument* pDoc, XMLNODE transmission)
{
    // The count bounds the shift tables' loops.
    dd.ForwardGears = pDoc->GetCheckedIntAttribute(transmission, "ForwardGears", dd.ForwardGears,
                                                   DRIVINGDYNAMICS::kMinForwardGears,
                                                   DRIVINGDYNAMICS::kMaxForwardGears);
    // Both tables are read to their full kGearSlots length whatever the gear count, matching what
    // Write puts out.
    DRIVINGDYNAMICS::ReadFloatArray(pDoc, transmission, "UpshiftSpeedFactor", "Values", dd.UpshiftSpeedFactor,
                                    DRIVINGDYNAMICS::kGearSlots);
    DRIVINGDYNAMICS::ReadFloatArray(pDoc, transmission, "DownshiftSpeedFactor", "Values",
                                    dd.DownshiftSpeedFactor, DRIVINGDYNAMICS::kGearSlots);
}

} // namespace

DRIVINGDYNAMICS::DRIVINGDYNAMICS()
{
    // The member pointer picks the field in this object, so one loop sets all the floats of the
    // table.
    for (const FloatField& field : kFloats)
        this->*field.member = field.value;
    for (const SoundField& field : kSounds)
        CopySoundName(this->*field.member, field.value);
    for (const CurveField& field : kCurves)
        FillDefaultCurve(this->*field.member, field.peak);
    // Must be set before the loop below, which derives the shift factors from it.
    ForwardGears = 3;
    for (int i = 0; i < kGearSlots; ++i) {
        // Splits the range evenly among the gears: with three, slot 0 gets 1/3, slot 1 gets 2/3,
        // and slot 2 and those after it get 1. The float casts prevent an integer division that
        // would give 0.
        const float factor = i < ForwardGears - 1 ? float(i + 1) / float(ForwardGears) : 1.0f;
        UpshiftSpeedFactor[i] = factor;
        DownshiftSpeedFactor[i] = factor;
    }
    SoundEditorFlags = 0;
}

void DRIVINGDYNAMICS::Write(CXmlDocument* pDoc, XMLNODE parent) const
{
    // The floats become attributes of this element, while sounds, curves and transmission become
    // child elements. Each node obtained is released once its contents are written, children
    // before their parent.
    XMLNODE element = pDoc->AddElement(parent, "DrivingDynamics", nullptr);
    for (const FloatField& field : kFloats)
        pDoc->SetFloatAttribute(element, field.name, this->*field.member);

    XMLNODE sounds = pDoc->AddElement(element, "SoundFiles", nullptr);
    pDoc->SetIntAttribute(sounds, "SoundEditorFlags", int(SoundEditorFlags));
    for (const SoundField& field : kSounds) {
        XMLNODE child = pDoc->AddElement(sounds, field.name, nullptr);
        pDoc->SetAttribute(child, "File", this->*field.member);
        pDoc->ReleaseNode(child);
    }
    pDoc->ReleaseNode(sounds);

    XMLNODE curves = pDoc->AddElement(element, "Curves", nullptr);
    for (const CurveField& field : kCurves) {
        XMLNODE child = pDoc->AddElement(curves, field.name, nullptr);
        // Writes the whole array of x and y values as one attribute, the layout ReadFloatArray
        // expects.
        pDoc->SetFloatArrayAttribute(child, "Points", kCurveFloats, this->*field.member);
        pDoc->ReleaseNode(child);
    }
    pDoc->ReleaseNode(curves);

    XMLNODE transmission = pDoc->AddElement(element, "Transmission", nullptr);
    pDoc->SetIntAttribute(transmission, "ForwardGears", ForwardGears);
    // Both shift tables have the same layout, so one loop writes them; the names must match those
    // in ReadTransmission.
    const std::pair<const char*, const float*> lists[] = {
        {"UpshiftSpeedFactor", UpshiftSpeedFactor}, {"DownshiftSpeedFactor", DownshiftSpeedFactor}};
    for (const auto& [name, values] : lists) {
        XMLNODE child = pDoc->AddElement(transmission, name, nullptr);
        pDoc->SetFloatArrayAttribute(child, "Values", kGearSlots, values);
        pDoc->ReleaseNode(child);
    }
    pDoc->ReleaseNode(transmission);
    pDoc->ReleaseNode(element);
}

void DRIVINGDYNAMICS::Read(CXmlDocument* pDoc, XMLNODE parent)
{
    XMLNODE element = pDoc->FindChild(parent, "DrivingDynamics");
    // Without the element the structure stays exactly as it was.
    if (element == INVALID_XMLNODE)
        return;
    // The physics step takes every value as it stands: one that is not a
    // finite number of a sane size keeps what the record had.
    for (const FloatField& field : kFloats)
        this->*field.member = pDoc->GetCheckedFloatAttribute(element, field.name, this->*field.member, kAnyCoordinate);

    XMLNODE sounds = pDoc->FindChild(element, "SoundFiles");
    // Each section is optional by itself: a file without SoundFiles still has its curves and
    // transmission read.
    if (sounds != INVALID_XMLNODE)
        ReadSounds(*this, pDoc, sounds);
    pDoc->ReleaseNode(sounds);

    XMLNODE curves = pDoc->FindChild(element, "Curves");
    if (curves != INVALID_XMLNODE) {
        for (const CurveField& field : kCurves)
            ReadFloatArray(pDoc, curves, field.name, "Points", this->*field.member, kCurveFloats);
    }
    pDoc->ReleaseNode(curves);

    XMLNODE transmission = pDoc->FindChild(element, "Transmission");
    // ReadTransmission is a free function, so it gets this object as an argument and calls
    // ReadFloatArray through the class name.
    if (transmission != INVALID_XMLNODE)
        ReadTransmission(*this, pDoc, transmission);
    pDoc->ReleaseNode(transmission);
    pDoc->ReleaseNode(element);
}

void DRIVINGDYNAMICS::ReadFloatArray(CXmlDocument* pDoc, XMLNODE parent, const char* pszChild,
                                     const char* pszAttribute, float* pDest, int nMax)
{
    XMLNODE child = pDoc->FindChild(parent, pszChild);
    // A missing child leaves the whole destination array as it was.
    if (child == INVALID_XMLNODE)
        return;
    int count = 0;
    // Returns an array this function must free, with its length in count.
    float* values = pDoc->GetFloatArrayAttribute(child, pszAttribute, &count);
    // Stops at the shorter of the file's list and the destination: three values for a table of
    // eight replace the first three and leave the other five. A value that fails the check is
    // replaced by the one already in its slot, so one bad number doesn't discard its neighbours.
    for (int i = 0; values && i < std::min(count, nMax); ++i)
        pDest[i] = CheckFileNumber(pDoc->GetPath(), pszChild, values[i], pDest[i], kAnyCoordinate);
    // Also reached when values is null, where delete[] has no effect.
    delete[] values;
    pDoc->ReleaseNode(child);
}
