// The vehicle sounds: the sound curves, the engine-speed fraction, the
// sound-editor flags, the curve preview, hearing range and muting.
#include "RaceFixture.h"

#include "scene/meshes/DrivingDynamics.h"

#include <cmath>
#include <cstring>

namespace vehicletest {
namespace {

using VehicleSound = RaceTest;

// Ten points whose y rise from 0.1 to 1.0; their x are deliberately off.
void RisingCurve(float* curve)
{
    for (int i = 0; i < DRIVINGDYNAMICS::kCurvePoints; ++i) {
        // Each point is an x, y pair, x at 2i and y at 2i + 1. With all x equal, a sampler that
        // read them could not place the points, so the expected values hold only if the points are
        // taken as lying at 0, 0.1 .. 0.9.
        curve[2 * i] = 0.5f;
        curve[2 * i + 1] = 0.1f * float(i + 1);
    }
}

// Gives the same y wherever the curve is sampled, so a result depends on y alone and not on the x
// a caller arrives at.
void FlatCurve(float* curve, float y)
{
    for (int i = 0; i < DRIVINGDYNAMICS::kCurvePoints; ++i) {
        curve[2 * i] = 0.1f * float(i);
        curve[2 * i + 1] = y;
    }
}

// The expected output for a curve value: y to the power 0.33, so 0.5 gives about 0.796.
float Root(float v) { return std::pow(v, 0.33f); }

TEST(SoundCurve, samplesTheTenPointsAtTenthsAndReadsOneAndAboveAs099)
{
    float curve[DRIVINGDYNAMICS::kCurveFloats];
    RisingCurve(curve);
    struct CurveCase {
        const char* what;
        float x;
        bool smooth;
        float expected;
    };
    // Smooth blends neighbouring points before the root is taken: at x = 0.05 the y are 0.1 and
    // 0.2, so Root(0.15) is expected. Stepped holds the lower point right up to the next one. From
    // 0.9 on there is no later point to blend with, and the tenth y, 1.0, stands.
    const CurveCase cases[] = {
        {"first sample", 0, true, Root(0.1f)},
        {"half way to the second, smooth", 0.05f, true, Root(0.15f)},
        {"half way to the second, stepped", 0.05f, false, Root(0.1f)},
        {"just below the second, stepped", 0.099f, false, Root(0.1f)},
        {"the tenth sample toward itself", 0.95f, true, 1},
        {"x = 1 reads 0.99", 1, true, 1},
        {"x far above 1", 7, false, 1},
        {"below 0 reads the first sample", -0.5f, true, Root(0.1f)},
    };
    for (const CurveCase& c : cases)
        EXPECT_NEAR(c.expected, CVehicle::EvaluateSoundCurve(curve, c.x, c.smooth), 1e-4f) << c.what;

    struct ValueCase {
        float y;
        float expected;
    };
    // Values outside 0 .. 1 are clamped. The last pair pins the exponent: 0.008 to the power 0.33
    // is about 0.203, while a true cube root would give 0.2 and fall outside the tolerance.
    for (const ValueCase& c : {ValueCase{0, 0}, ValueCase{-0.5f, 0}, ValueCase{2, 1}, ValueCase{0.008f, 0.2034f}}) {
        FlatCurve(curve, c.y);
        EXPECT_NEAR(c.expected, CVehicle::EvaluateSoundCurve(curve, 0.3f, true), 1e-3f) << "y " << c.y;
    }
}

TEST_F(VehicleSound, theEngineSpeedFractionIsTheInputOverTheGearsFactorAndNeverDividesByNothing)
{
    CVehicle* v = Place(VehicleRecord(), 50, 50);
    DRIVINGDYNAMICS* dd = v->GetDrivingDynamics();
    // The cases write slot 0 of the factors, which matters only while the vehicle is in gear 0.
    ASSERT_EQ(0, v->GetGear());
    struct FractionCase {
        const char* what;
        float factor;
        float input, expected;
    };
    // 0.2 / 0.4 gives 0.5 and 0.6 / 0.4 gives 1.5, so the fraction may exceed 1 here. A factor of
    // zero or less yields 1 instead of a quotient.
    const FractionCase cases[] = {
        {"first gear's factor", 0.4f, 0.2f, 0.5f},
        {"above the factor, before clamping", 0.4f, 0.6f, 1.5f},
        {"a factor of 0", 0, 0.3f, 1},
        {"a negative factor", -1, 0.3f, 1},
    };
    for (const FractionCase& c : cases) {
        dd->UpshiftSpeedFactor[0] = c.factor;
        EXPECT_NEAR(c.expected, v->GetEngineSpeedFraction(c.input), 1e-6f) << c.what;
    }
}

TEST_F(VehicleSound, fromTheFifthGearOnTheFractionIsTheInputItself)
{
    CVehicle* v = Place(VehicleRecord(), 50, 50);
    DRIVINGDYNAMICS* dd = v->GetDrivingDynamics();
    // Six gears, none to shift down to: coasting sits in the sixth.
    dd->ForwardGears = DRIVINGDYNAMICS::kMaxForwardGears;
    for (float& f : dd->DownshiftSpeedFactor)
        f = -1;
    // Had one of these factors been applied, 0.3 would come back as 1.2, so the check below can
    // tell the two paths apart.
    for (float& f : dd->UpshiftSpeedFactor)
        f = 0.25f;
    Step(v, 0);
    // Gears count from 0, so the index must reach the number of stored factors before the input is
    // passed through undivided.
    ASSERT_GE(v->GetGear(), DRIVINGDYNAMICS::kGearSlots);
    EXPECT_NEAR(0.3f, v->GetEngineSpeedFraction(0.3f), 1e-6f) << "no factor past the five stored";
}

TEST_F(VehicleSound, inReverseTheFractionIsTheInputOverReverseSpeedAndOneWhenThatIsZero)
{
    CVehicle* v = Place(VehicleRecord(), 50, 50);
    // The gear turns negative only through driving steps, so reverse is held with throttle for at
    // most 60 frames, one second, until it does.
    for (int n = 0; n < 60 && v->GetGear() >= 0; ++n)
        Step(v, 1, 0, 0, true);
    ASSERT_LT(v->GetGear(), 0);
    DRIVINGDYNAMICS* dd = v->GetDrivingDynamics();
    // 0.2 / 0.5 gives 0.4; the upshift factors play no part in reverse.
    dd->ReverseSpeed = 0.5f;
    EXPECT_NEAR(0.4f, v->GetEngineSpeedFraction(0.2f), 1e-6f);
    dd->ReverseSpeed = 0;
    EXPECT_EQ(1.0f, v->GetEngineSpeedFraction(0.2f));
}

// The six properties the updates set: motor, muffler and skid, each
// volume and frequency in the buffers' own units.
struct Heard {
    LONG volume[3];
    DWORD frequency[3];
};

// Slots 0, 1 and 2 are motor, muffler and skid. A sound without a buffer keeps zeros, which in
// DirectSound units is full volume and not silence, so it can't pass for a switched-off one.
Heard Read(CVehicle* v)
{
    Heard h{};
    const int slots[3] = {0, 1, 2};
    for (int i = 0; i < 3; ++i) {
        IDirectSoundBuffer8* buffer = v->GetSound(slots[i])->GetBuffer();
        if (buffer) {
            buffer->GetVolume(&h.volume[i]);
            buffer->GetFrequency(&h.frequency[i]);
        }
    }
    return h;
}

TEST_F(VehicleSound, eachSoundEditorFlagSwitchesOffItsOwnSoundPropertyOnly)
{
    StartSound();
    CVehicle* v = Place(VehicleRecord(), 50, 50);
    Listener(50, 50);
    DRIVINGDYNAMICS* dd = v->GetDrivingDynamics();
    for (float* curve : {dd->EngineRPMVolumeCurve, dd->EngineRPMFrequencyCurve, dd->MufflerVolumeCurve,
                         dd->MufflerFrequencyCurve, dd->SkiddingVolumeCurve, dd->SkiddingFrequencyCurve})
        FlatCurve(curve, 0.5f);
    // Runs one full update under the given flags and reads the result. The curves are flat and the
    // inputs fixed, so two calls can differ only through the flags.
    const auto update = [&](DWORD flags) {
        dd->SoundEditorFlags = flags;
        // The vehicle stands still and has no skid of its own; the preview supplies 0.5 so that
        // the skid sound plays.
        v->SetCurvePreview(1, "Skidding Volume", 0.5f);
        v->UpdateEngineSound(0.2f);
        v->UpdateSkidSound();
        return Read(v);
    };
    const Heard all = update(0);
    ASSERT_TRUE(v->GetSound(0)->IsPlaying());
    ASSERT_TRUE(v->GetSound(1)->IsPlaying());
    ASSERT_TRUE(v->GetSound(2)->IsPlaying());
    // Which of motor volume, motor frequency, muffler volume, muffler
    // frequency, skid volume, skid frequency each bit switches off.
    struct FlagCase {
        DWORD bit;
        // Laid out in pairs per sound: 2i is the volume of sound i and 2i + 1 its frequency, so
        // the skid uses entries 4 and 5.
        bool off[6];
    };
    const FlagCase cases[] = {
        {0x1, {true, true, false, false, false, false}},   {0x2, {true, false, false, false, false, false}},
        {0x4, {false, true, false, false, false, false}},  {0x8, {false, false, false, false, false, false}},
        {0x10, {false, false, false, false, false, false}}, {0x20, {false, false, false, false, false, false}},
        {0x40, {false, false, false, false, true, true}},  {0x80, {false, false, false, false, true, false}},
        {0x100, {false, false, false, false, false, true}}, {0x200, {false, false, true, true, false, false}},
        {0x400, {false, false, true, false, false, false}}, {0x800, {false, false, false, true, false, false}},
    };
    // A switched-off frequency falls back to this rate, while a switched-off volume falls to
    // DSBVOLUME_MIN.
    const DWORD rate = 22050;
    for (const FlagCase& c : cases) {
        const Heard h = update(c.bit);
        for (int i = 0; i < 3; ++i) {
            if (c.off[2 * i] && i < 2)
                EXPECT_EQ(DSBVOLUME_MIN, h.volume[i]) << std::hex << c.bit << " sound " << i;
            else if (c.off[2 * i])
                EXPECT_EQ(DSBVOLUME_MIN, h.volume[i]) << std::hex << c.bit << " skid";
            else
                EXPECT_EQ(all.volume[i], h.volume[i]) << std::hex << c.bit << " sound " << i;
            if (c.off[2 * i + 1])
                EXPECT_EQ(rate, h.frequency[i]) << std::hex << c.bit << " sound " << i;
            else
                EXPECT_EQ(all.frequency[i], h.frequency[i]) << std::hex << c.bit << " sound " << i;
        }
    }
    // If the baseline motor were already at the minimum, switching its volume off would show no
    // difference.
    EXPECT_NE(DSBVOLUME_MIN, all.volume[0]);
    // The curve output scales the base rate, by 5 for the motor and 1.2 for the skid: with y = 0.5
    // that is about 87708 and 21050 Hz.
    EXPECT_NEAR(5 * Root(0.5f) * rate, double(all.frequency[0]), 2.0);
    EXPECT_NEAR(1.2 * Root(0.5f) * rate, double(all.frequency[2]), 2.0);
}

TEST_F(VehicleSound, aPreviewedCurvePlaysAtItsXEvenAtAStandstillAndOffStopsOnlyTheFlag)
{
    StartSound();
    CVehicle* v = Place(VehicleRecord(), 50, 50);
    Listener(50, 50);
    ASSERT_EQ(0.0f, v->GetSkid());
    v->UpdateSkidSound();
    EXPECT_FALSE(v->GetSound(2)->IsPlaying()) << "no skid, no preview";

    v->SetCurvePreview(1, "Skidding Frequency", 0.7f);
    v->UpdateSkidSound();
    EXPECT_TRUE(v->GetSound(2)->IsPlaying());
    EXPECT_NEAR(0.7f, v->GetSkid(), 1e-6f) << "the preview overwrites the skid amount";

    // The engine input is 0, so an engine speed of 0.3 can come only from the preview.
    v->SetCurvePreview(1, "Muffler Frequency", 0.3f);
    v->UpdateEngineSound(0.0f);
    EXPECT_NEAR(0.3f, v->GetEngineRpm(), 1e-6f) << "the engine plays at the previewed x";
    // This caption belongs to neither the motor nor the muffler, so the preview is passed over and
    // the engine speed follows the input of 0 again.
    v->SetCurvePreview(1, "Road Speed Volume", 0.9f);
    v->UpdateEngineSound(0.0f);
    EXPECT_EQ(0.0f, v->GetEngineRpm()) << "no engine curve named";

    // Switching off with a null caption clears the flag but leaves the last caption in place.
    v->SetCurvePreview(0, nullptr, 0);
    EXPECT_EQ(0, v->IsCurvePreviewOn());
    EXPECT_STREQ("Road Speed Volume", v->GetCurvePreviewCaption());
}

TEST_F(VehicleSound, outOfHearingEverySoundStopsAndWhileMutedTheyStayAsTheyAre)
{
    StartSound();
    CVehicle* v = Place(VehicleRecord(), 50, 50);
    CCamera* camera = Listener(50, 50);
    // Keeps the skid sound going at a standstill; without it the third sound would be silent for
    // lack of skid, whatever the hearing range.
    v->SetCurvePreview(1, "Skidding Volume", 0.5f);
    v->UpdateEngineSound(0.5f);
    v->UpdateSkidSound();
    ASSERT_TRUE(v->GetSound(0)->IsPlaying() && v->GetSound(1)->IsPlaying() && v->GetSound(2)->IsPlaying());

    CSound::SetMuted(1); // stops every sound; the updates then leave them be
    v->UpdateEngineSound(0.5f);
    v->UpdateSkidSound();
    EXPECT_FALSE(v->GetSound(0)->IsPlaying());
    CSound::SetMuted(0);
    // Unmuting is followed by a fresh update, which starts the sounds again, so the later silence
    // is due to distance.
    v->UpdateEngineSound(0.5f);
    v->UpdateSkidSound();
    ASSERT_TRUE(v->GetSound(0)->IsPlaying());

    D3DXMATRIX far = *camera->GetWorldMatrix();
    far._41 += 2000;
    camera->SetMatrix(&far);
    v->UpdateEngineSound(0.5f);
    v->UpdateSkidSound();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(v->GetSound(i)->IsPlaying()) << "sound " << i;
}

TEST_F(VehicleSound, theEngineSpeedIsKeptWhileMutedOrOutOfHearing)
{
    StartSound();
    CVehicle* v = Place(VehicleRecord(), 50, 50);
    v->GetDrivingDynamics()->UpshiftSpeedFactor[0] = 0.5f;
    struct SilentCase {
        const char* what;
        int muted;
        float cameraAway;
        float input, expected;
    };
    // With a factor of 0.5 the inputs give 0.4 and 0.6. They differ so that a speed left over from
    // the muted case can't satisfy the second one.
    const SilentCase cases[] = {
        {"muted", 1, 0, 0.2f, 0.4f},
        {"out of hearing", 0, 2000, 0.3f, 0.6f},
    };
    for (const SilentCase& c : cases) {
        D3DXMATRIX eye = *Listener(50, 50)->GetWorldMatrix();
        eye._41 += c.cameraAway;
        CCamera::GetMainCamera()->SetMatrix(&eye);
        // Set for each case, so the second runs unmuted and its silence comes from the camera's
        // 2000 units of distance alone.
        CSound::SetMuted(c.muted);
        v->UpdateEngineSound(c.input);
        EXPECT_FALSE(v->GetSound(0)->IsPlaying()) << c.what;
        EXPECT_NEAR(c.expected, v->GetEngineRpm(), 1e-6f) << c.what;
    }
    CSound::SetMuted(0);
}

} // namespace
} // namespace vehicletest
