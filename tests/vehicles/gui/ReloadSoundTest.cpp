// Swapping a vehicle's sound file as the driving-dynamics editor does: the
// sound is replaced, the record takes the name and the page's label shows
// it.
#include "vehicles/RaceFixture.h"

#include "scene/meshes/DrivingDynamics.h"

#include <QLabel>
#include <QWidget>

#include <cstring>

namespace vehicletest {
namespace {

using VehicleSound = RaceTest;

TEST_F(VehicleSound, reloadingASoundReplacesItTellsTheRecordAndShowsTheNameOnThePage)
{
    StartSound();
    CVehicle* v = Place(VehicleRecord(), 50, 50);
    QWidget page;
    auto* label = new QLabel(&page);
    label->setObjectName("840");
    ASSERT_NE(nullptr, std::strstr(v->GetSound(1)->GetPath(), "Muffler.wav"));
    v->ReloadSound(2, "Collision.wav", &page);
    EXPECT_NE(nullptr, std::strstr(v->GetSound(1)->GetPath(), "Collision.wav"));
    EXPECT_STREQ("Collision.wav", v->GetDrivingDynamics()->MufflerSound);
    EXPECT_EQ("Collision.wav", label->text().toStdString());

    v->ReloadSound(5, "Motor.wav", &page);
    EXPECT_STREQ("Motor.wav", v->GetDrivingDynamics()->CourseGateSound);
    const CSound* kept = v->GetSound(0);
    for (int index : {0, 6})
        v->ReloadSound(index, "Motor.wav", &page);
    EXPECT_EQ(kept, v->GetSound(0)) << "indices outside 1..5 change nothing";
}

} // namespace
} // namespace vehicletest
