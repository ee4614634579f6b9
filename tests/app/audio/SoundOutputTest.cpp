// What really comes out of OpenAL Soft: the test programs send the output
// to a WAV file (see TestMain), which sox measures.
#include "WaveBuilder.h"
#include "app/audio/Sound.h"
#include "platform/audio/DirectSound.h"
#include "support/SoxStat.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

double MaximumAmplitude(const std::string& path) { return testsupport::SoxStat(path, "Maximum amplitude:"); }

// The mute flag a run sets, and the closed range in which its measured peak must lie.
struct OutputCase {
    const char* what;
    int muted;
    double atLeast, atMost;
};

TEST(SoundOutput, aPlayedSoundReachesTheOutputAndAMutedOneDoesNot)
{
    const char* output = std::getenv("BRELMORA_TEST_SOUND_OUTPUT");
    ASSERT_NE(nullptr, output);
    testsupport::TempFolder folder;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    std::filesystem::create_directory("Sounds");
    testsupport::WaveSpec tone;
    tone.seconds = 0.3;
    tone.amplitude = 0.5;
    testsupport::WriteBytes("Sounds/tone.wav", testsupport::MakeWave(tone));

    // The tone is written at amplitude 0.5, and a peak of 0.1 is enough for the played case. The
    // muted range is exactly zero, so a single non-zero sample fails it.
    const OutputCase cases[] = {
        {"played", 0, 0.1, 1.0},
        {"muted", 1, 0.0, 0.0},
    };
    // Every case opens and closes the device itself. The muted run measures the same path after
    // the played one and expects 0, so each run's file has to start anew.
    for (const OutputCase& c : cases) {
        ASSERT_EQ(S_OK, CSound::InitDirectSound(nullptr));
        ASSERT_FALSE(platform::audio::IsSilentDevice(CSound::GetDirectSound()))
            << "OpenAL Soft's file output is there";
        CSound::SetMuted(c.muted);
        CSound::SetMasterVolume(1.0f);
        {
            // The block destroys the sound while the device is still open. The wait of half a
            // second outlasts the 0.3-second tone.
            CSound sound("tone.wav");
            EXPECT_EQ(S_OK, sound.Play(1.0f, 0.0f, 0));
            // The file output mixes in real time.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        // Shutting down stores the mute flag for the next start, so it is cleared first.
        CSound::SetMuted(0);
        CSound::ShutdownDirectSound(); // closing the device completes the file
        const double amplitude = MaximumAmplitude(output);
        EXPECT_GE(amplitude, c.atLeast) << c.what;
        EXPECT_LE(amplitude, c.atMost) << c.what;
    }
    std::filesystem::current_path(previous);
}

} // namespace
