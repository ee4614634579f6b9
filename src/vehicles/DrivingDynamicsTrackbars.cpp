// The editor's "Base Dynamics" and "Globals" pages: one trackbar per
// value, mapped linearly (three of them backwards) onto integer positions.
#include "vehicles/DrivingDynamicsDialog.h"

#include "platform/math/Pi.h"
#include "platform/win/ShownText.h"
#include "scene/meshes/MeshObject.h"
#include "scene/meshes/MeshProperties.h"
#include "vehicles/TireTrack.h"

#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QWidget>

namespace {

// position = value x scale, or reverseFrom - value x scale when the thumb
// runs against the value; truncated either way, once on the bar.
struct Mapping {
    // Trackbar positions per unit of the value.
    float scale;
    int reverseFrom; // 0: forward
};

// Skid factor, with scale 100 and reverseFrom 7000, puts a value of 10 at 7000 - 1000 = 6000 and a
// value of 60 at 1000, so the thumb moves up as the value falls.
double ToPosition(const Mapping& m, float fValue)
{
    // In float, as the positions were always worked out: 0.12 x 1000 is 120.
    const float scaled = fValue * m.scale;
    return m.reverseFrom ? float(m.reverseFrom) - scaled : scaled;
}

// Undoes ToPosition with the same mapping: for the skid factor, position 6000 gives (7000 - 6000)
// / 100 = 10.
float ToValue(const Mapping& m, int nPosition)
{
    return m.reverseFrom ? float(m.reverseFrom - nPosition) / m.scale : float(nPosition) / m.scale;
}

// What the value tip shows: the geometric fractions in model units.
enum class Tip { Value, FrontWheelHeight, HalfLength, MinusHalfLength, Width, Height, Degrees };

// One trackbar of the base page, tied to a float field of the record by a pointer to member.
struct BaseTrackbar {
    const char* label;
    int id;
    float DRIVINGDYNAMICS::*field;
    // The limits are positions, not values: forward speed runs from 500 to 16000 at scale 100,
    // which is 5 to 160. On a reversed bar the lower limit belongs to the largest value.
    int min;
    int max;
    Mapping mapping;
    bool realign; // the wheels move with the value
    Tip tip;
};

using DD = DRIVINGDYNAMICS;
// The order of the entries is the order on the page, twelve to a column. The two collision
// reactions have to stay last, at the index kFirstCollisionTrackbar names.
const BaseTrackbar kBaseTrackbars[] = {
    {"Forward speed", 1252, &DD::ForwardSpeed, 500, 16000, {100, 0}, false, Tip::Value},
    {"Reverse speed", 1243, &DD::ReverseSpeed, 1000, 30000, {1000, 0}, false, Tip::Value},
    {"Acceleration", 1258, &DD::Acceleration, 1000, 10000, {1000, 0}, false, Tip::Value},
    {"Braking deceleration", 1259, &DD::BrakingDeceleration, 5000, 20000, {1000, 0}, false, Tip::Value},
    {"Spring strength", 1251, &DD::SpringStrength, 2000, 10000, {1000, 0}, true, Tip::Value},
    {"Shock strength", 1242, &DD::ShockStrength, 100, 1000, {1000, 0}, false, Tip::Value},
    {"Suspension travel", 1255, &DD::SuspensionTravel, 100, 1500, {1000, 0}, true, Tip::FrontWheelHeight},
    {"Tire traction", 1257, &DD::TireTraction, 500, 2000, {1000, 0}, false, Tip::Value},
    {"Skid factor", 1253, &DD::SkidFactor, 1000, 6000, {100, 7000}, false, Tip::Value},
    {"Wheelie factor", 1254, &DD::WheelieFactor, 300, 2000, {1000, 0}, false, Tip::Value},
    {"Nosedive factor", 1244, &DD::NosediveFactor, 50, 750, {1000, 0}, false, Tip::Value},
    {"Lean factor", 1245, &DD::LeanFactor, 300, 3000, {100, 0}, false, Tip::Value},
    {"Front axle position", 1031, &DD::FrontAxlePos, 0, 1000, {1000, 0}, true, Tip::HalfLength},
    {"Rear axle position", 1246, &DD::RearAxlePos, 0, 1000, {1000, 1000}, true, Tip::MinusHalfLength},
    {"Front wheelbase", 1247, &DD::FrontWheelbaseWidth, 500, 1200, {1000, 0}, true, Tip::Width},
    {"Rear wheelbase", 917, &DD::RearWheelbaseWidth, 500, 1200, {1000, 0}, true, Tip::Width},
    {"Front wheel width", 1248, &DD::FrontWheelWidth, 100, 400, {1000, 0}, true, Tip::Width},
    {"Rear wheel width", 918, &DD::RearWheelWidth, 100, 400, {1000, 0}, true, Tip::Width},
    {"Front wheel diameter", 1249, &DD::FrontWheelDiameter, 150, 900, {1000, 0}, true, Tip::Height},
    {"Rear wheel diameter", 919, &DD::RearWheelDiameter, 150, 900, {1000, 0}, true, Tip::Height},
    {"Body height", 1250, &DD::BodyHeight, 150, 1200, {1000, 0}, true, Tip::FrontWheelHeight},
    {"Steering angle", 1241, &DD::SteeringAngle, 250, 600, {1000, 0}, false, Tip::Degrees},
    {"Velocity", 925, &DD::CollisionVelocityReaction, 0, 1000, {1000, 0}, false, Tip::Value},
    {"Displacement", 926, &DD::CollisionDisplacementReaction, 0, 1000, {1000, 0}, false, Tip::Value},
};
constexpr int kBaseRows = 12;
// The collision reactions sit under a caption of their own.
constexpr int kFirstCollisionTrackbar = 22;

// Turns the stored value into what the user reads; the record keeps the fraction. With a model 4
// long, an axle position of 0.8 shows as 1.6 in front and -1.6 at the rear, and a steering angle
// of 0.5 radians as about 28.6 degrees.
float TipValue(Tip tip, float v, const DRIVINGDYNAMICS& dd, const D3DXVECTOR3& extent)
{
    switch (tip) {
    // These values are fractions of the front wheel's height, so the same suspension travel shows
    // a different number once the front wheel diameter has changed.
    case Tip::FrontWheelHeight: return v * dd.FrontWheelDiameter * extent.z;
    case Tip::HalfLength: return v * extent.x / 2;
    case Tip::MinusHalfLength: return -v * extent.x / 2;
    case Tip::Width: return v * extent.y;
    case Tip::Height: return v * extent.z;
    case Tip::Degrees: return v * 180 / kPi;
    case Tip::Value: break;
    }
    return v;
}

// Like BaseTrackbar, but for settings outside the record, reached through a getter and a setter
// instead of a field.
struct GlobalTrackbar {
    const char* label;
    int id;
    int min;
    int max;
    Mapping mapping;
    float (*get)();
    void (*set)(float);
    bool realign;
};

// Some of these ids are also used on the base page, so an id identifies a trackbar only together
// with its page. Tire debris is reversed: position 0 stands for 1200 and position 12000 for 0.
const GlobalTrackbar kGlobalTrackbars[] = {
    {"Gravity", 1256, 1000, 15000, {1000, 0}, &CMeshProperties::GetGravity, &CMeshProperties::SetGravity, true},
    {"Dust intensity", 1257, 0, 1000, {1000, 0}, &CMeshProperties::GetDustIntensity,
     &CMeshProperties::SetDustIntensity, false},
    {"Tire tracks", 1258, 0, 2500, {1000, 0}, &CTireTrack::GetLifetime, &CTireTrack::SetLifetime, false},
    {"Tire debris", 1259, 0, 12000, {10, 12000}, &CMeshProperties::GetTireDebrisFactor,
     &CMeshProperties::SetTireDebrisFactor, false},
};

} // namespace

QWidget* CDrivingDynamicsDialog::BuildBaseDynamicsPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    int index = 0;
    for (const BaseTrackbar& t : kBaseTrackbars) {
        int row = index % kBaseRows;
        // Each block of twelve takes two grid columns, label and trackbar, so entry 12 starts
        // again at row 0 in column 2.
        const int column = index / kBaseRows * 2;
        // The caption takes the row the first collision trackbar would have had, and both
        // collision entries move down by one: entry 22 puts the caption in row 10 and itself in
        // row 11, entry 23 goes to row 12.
        if (index >= kFirstCollisionTrackbar) {
            if (index == kFirstCollisionTrackbar)
                grid->addWidget(new QLabel("Collision reaction:", page), row, column + 1);
            ++row;
        }
        ++index;
        grid->addWidget(new QLabel(platform::ShownText(t.label), page), row, column);
        // Points into the constant table, which outlives the page, so the callback may keep it
        // after the loop.
        const BaseTrackbar* field = &t;
        grid->addWidget(AddTrackbar(page, t.id, t.min, t.max, ToPosition(t.mapping, m_pDynamics->*t.field),
                                    [this, field](int nPosition) {
                                        const float v = ToValue(field->mapping, nPosition);
                                        // Stored before the realignment and the tip: TipValue
                                        // reads the record, and for the front wheel diameter
                                        // itself it must see the new value.
                                        m_pDynamics->*field->field = v;
                                        if (field->realign)
                                            CMeshObject::RealignAllWithMesh(m_pMesh);
                                        return TipValue(field->tip, v, *m_pDynamics, m_vExtent);
                                    }),
                        row, column + 1);
    }
    return page;
}

// The trackbars start from the settings' present values, not from the record, and a change goes
// straight to the setting.
QWidget* CDrivingDynamicsDialog::BuildGlobalsPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel("These adjustments apply to all vehicles", page), 0, 0, 1, 2);
    int row = 1;
    for (const GlobalTrackbar& t : kGlobalTrackbars) {
        grid->addWidget(new QLabel(platform::ShownText(t.label), page), row, 0);
        const GlobalTrackbar* setting = &t;
        grid->addWidget(AddTrackbar(page, t.id, t.min, t.max, ToPosition(t.mapping, t.get()),
                                    [this, setting](int nPosition) {
                                        // The value is handed to the setter and then read back for
                                        // the tip, since the setter may keep a different one.
                                        setting->set(ToValue(setting->mapping, nPosition));
                                        if (setting->realign)
                                            CMeshObject::RealignAllWithMesh(m_pMesh);
                                        // A clamped setting shows clamped.
                                        return setting->get();
                                    }),
                        row++, 1);
    }
    return page;
}
