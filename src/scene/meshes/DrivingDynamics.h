// The tuning of one kind of ground vehicle: speeds, steering, axle and wheel
// geometry (fractions of the mesh's bounding box: x along the length, y
// across, z up), suspension, traction, collision reactions, five sound files,
// ten response curves and the gearbox. Every mesh-properties record carries
// one, in the element "DrivingDynamics" of its .smp file. A plain record:
// its users copy it whole.
#pragma once

#include "app/xml/XmlDocument.h"

struct DRIVINGDYNAMICS {
    static constexpr int kCurvePoints = 10;
    static constexpr int kCurveFloats = 2 * kCurvePoints;
    static constexpr int kGearSlots = 5;
    static constexpr int kSoundNameSize = 260;
    // The editor offers 3 to 6 gears; anything outside 1..6 is a broken file.
    static constexpr int kMinForwardGears = 1;
    static constexpr int kMaxForwardGears = 6;

    DRIVINGDYNAMICS();

    // Appends "DrivingDynamics" to parent and fills it, every value every time.
    void Write(CXmlDocument* pDoc, XMLNODE parent) const;
    // Reads the child "DrivingDynamics" of parent; what is missing keeps its value.
    void Read(CXmlDocument* pDoc, XMLNODE parent);
    // The comma-separated floats of child's attribute go to the start of
    // pDest, at most nMax; a list with anything that is not a number changes
    // nothing.
    static void ReadFloatArray(CXmlDocument* pDoc, XMLNODE parent, const char* pszChild,
                               const char* pszAttribute, float* pDest, int nMax);

    float ForwardSpeed;
    float ReverseSpeed;
    float Acceleration;
    float BrakingDeceleration;
    float SteeringAngle; // radians
    float FrontAxlePos;
    float RearAxlePos;
    float FrontWheelbaseWidth;
    float RearWheelbaseWidth;
    float FrontWheelWidth;
    float RearWheelWidth;
    float FrontWheelDiameter;
    float RearWheelDiameter;
    float BodyHeight;
    float SpringStrength;
    float ShockStrength;
    float SuspensionTravel;
    float TireTraction;
    float SkidFactor;
    float WheelieFactor;
    float NosediveFactor;
    float LeanFactor;
    float CollisionVelocityReaction;
    float CollisionDisplacementReaction;
    char MotorSound[kSoundNameSize];
    char MufflerSound[kSoundNameSize];
    char SkidSound[kSoundNameSize];
    char CollisionSound[kSoundNameSize];
    char CourseGateSound[kSoundNameSize];
    // Each curve: x0, y0, x1, y1 ... x9, y9.
    float PowerCurve[kCurveFloats];
    float TorqueCurve[kCurveFloats];
    float EngineRPMVolumeCurve[kCurveFloats];
    float EngineRPMFrequencyCurve[kCurveFloats];
    float RoadSpeedVolumeCurve[kCurveFloats];
    float RoadSpeedFrequencyCurve[kCurveFloats];
    float SkiddingVolumeCurve[kCurveFloats];
    float SkiddingFrequencyCurve[kCurveFloats];
    float MufflerVolumeCurve[kCurveFloats];
    float MufflerFrequencyCurve[kCurveFloats];
    int ForwardGears;
    float UpshiftSpeedFactor[kGearSlots];
    float DownshiftSpeedFactor[kGearSlots];
    // The check boxes of the editor's sound page, kept with the record.
    DWORD SoundEditorFlags;
};
