// What a bot's engine sounds like out of OpenAL Soft: the test programs
// send the output to a WAV file (see TestMain), which sox measures. A bot
// near the camera loops its motor, rising in pitch as it speeds up; one
// beyond earshot makes no sound at all.
#include "RaceFixture.h"

#include "scene/meshes/DrivingDynamics.h"
#include "support/SoxStat.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace vehicletest {
namespace {

using VehicleSoundOutput = RaceTest;

struct HearingCase {
    const char* what;
    float cameraDistance;
    bool heard;
};

TEST_F(VehicleSoundOutput, aNearbyBotLoopsAMotorRisingInPitchAndOneFarAwayIsSilent)
{
    const char* output = std::getenv("BRELMORA_TEST_SOUND_OUTPUT");
    ASSERT_NE(nullptr, output);
    std::filesystem::create_directory("Sounds");
    testsupport::WaveSpec tone; // a quarter second of 440 Hz: whole cycles, so it loops cleanly
    testsupport::WaveSpec silence;
    silence.amplitude = 0;
    testsupport::WriteBytes("Sounds/Motor.wav", testsupport::MakeWave(tone));
    for (const char* name : {"Muffler.wav", "CarSkid.wav", "Collision.wav", "CourseGate.wav"})
        testsupport::WriteBytes(std::string("Sounds/") + name, testsupport::MakeWave(silence));

    const HearingCase cases[] = {{"nearby", 20, true}, {"past 400", 500, false}};
    for (const HearingCase& c : cases) {
        ASSERT_EQ(S_OK, CSound::InitDirectSound(nullptr));
        ASSERT_FALSE(platform::audio::IsSilentDevice(CSound::GetDirectSound()));
        CSound::SetMasterVolume(1.0f);
        CMission* course = Course({{10, 50}, {90, 50}, {90, 90}});
        CVehicle* bot = Place(VehicleRecord(), 10, 50);
        DRIVINGDYNAMICS* dd = bot->GetDrivingDynamics();
        for (int i = 0; i < DRIVINGDYNAMICS::kCurvePoints; ++i) {
            dd->EngineRPMVolumeCurve[2 * i + 1] = 1.0f;
            dd->EngineRPMFrequencyCurve[2 * i + 1] = 0.03f + 0.02f * float(i); // 5 x: 0.15 .. 0.95 of the rate
        }
        for (float& f : dd->UpshiftSpeedFactor)
            f = 1.0f; // no gear change drops the pitch
        bot->AssignRaceCourse(course);
        Listener(30, 50 + 20 - c.cameraDistance);
        // Simulation frames as long as the real time that passed, so the
        // file output (mixed in real time) and the drive keep in step even
        // on a loaded machine.
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        Clock::time_point last = start;
        float time = m_time;
        while (Clock::now() - start < std::chrono::seconds(4)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const Clock::time_point now = Clock::now();
            const float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            CGameObject::IncrementFrameCount();
            time += dt;
            CGameObject::FrameMoveAll(time, dt, 1);
        }
        EXPECT_GT(bot->GetForwardSpeedRatio(), 0.3f) << c.what << ": the bot sped up";
        CVehicle::DeleteAll();
        delete course;
        CSound::DeleteAll();
        CSound::ShutdownDirectSound(); // closing the device completes the file
        const double loudest = testsupport::SoxStat(output, "Maximum amplitude:");
        if (!c.heard) {
            EXPECT_LT(loudest, 0.001) << c.what;
            continue;
        }
        EXPECT_GT(loudest, 0.05) << c.what;
        const double early = testsupport::SoxStat(output, "Rough   frequency:", 0.1, 0.4, true);
        const double late = testsupport::SoxStat(output, "Rough   frequency:", 2.8, 0.8, true);
        EXPECT_GT(early, 0) << c.what;
        EXPECT_GT(late, early * 1.3) << c.what << ": the pitch rises with the engine speed";
    }
}

} // namespace
} // namespace vehicletest
