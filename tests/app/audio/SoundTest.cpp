/*
 * Checks how CSound lists, loads and plays sounds, and how its settings outlast a run, without
 * needing sound hardware. The fixture's tests run in a temporary working folder on a silent
 * device, and read results from the sound's buffer, its return codes or the log. Their time moves
 * only when the stepped clock is advanced, so positions and endings can be computed. The sound
 * list, the mute flag, the device and the working folder belong to the whole process, so a test
 * has to put back what it changes.
 */
#include "WaveBuilder.h"
#include "app/audio/Sound.h"
#include "app/services/RegistrySettings.h"
#include "platform/audio/DirectSound.h"
#include "platform/time/Clock.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"
#include "view/RangeFinder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include "BuildPaths.h"

namespace {

// Walks the process-wide list from its head. New sounds join at the end, so the result is in order
// of creation.
std::vector<std::string> Paths()
{
    std::vector<std::string> paths;
    for (CSound* sound = CSound::GetFirst(); sound; sound = sound->GetNext())
        paths.push_back(sound->GetPath());
    return paths;
}

TEST(Sound, theRangeFindersSoundsExistBeforeTheProgramStartsAndEverySoundIsListedInOrder)
{
    ASSERT_NE(nullptr, CRangeFinder::GetSnapSound());
    EXPECT_STREQ(".\\Sounds\\Charging.wav", CRangeFinder::GetChargingSound()->GetPath());
    // The list is not empty at this point, so the expectations build on what is there instead of
    // on a fixed count.
    const std::vector<std::string> before = Paths();

    auto* boom = new CSound("Boom.wav");
    auto* skid = new CSound("Skid.wav");
    std::vector<std::string> expected = before;
    expected.push_back(".\\Sounds\\Boom.wav");
    expected.push_back(".\\Sounds\\Skid.wav");
    EXPECT_EQ(expected, Paths());
    // Before the sound set-up nothing plays or loads; a sound without a
    // buffer refuses its settings.
    EXPECT_EQ(S_OK, boom->Play(1.0f, 0.0f, 0));
    EXPECT_EQ(nullptr, boom->GetBuffer());
    EXPECT_EQ(E_FAIL, boom->SetVolume(0.5f));
    delete boom;
    // Boom is the last but one. Taking it out of the middle must leave Skid linked behind the
    // earlier sounds.
    expected.erase(expected.end() - 2);
    EXPECT_EQ(expected, Paths());
    delete skid;
}

TEST(Sound, deleteAllEmptiesTheListIncludingSoundsMadeBeforeTheEntry)
{
    // The pointer is not kept: the list alone leads to this sound, and DeleteAll works from the
    // list.
    new CSound("Last.wav");
    CSound::DeleteAll();
    EXPECT_EQ(nullptr, CSound::GetFirst());
}

} // namespace

namespace {

using testsupport::MakeWave;
using testsupport::WaveSpec;

// A working folder with a "Sounds" folder, the silent backend on a stepped
// clock, and the sound set-up done.
class SoundSetUp : public testing::Test {
protected:
    // The silent device and the stepped clock are chosen before InitDirectSound opens the device.
    // The log is emptied so that LogLines holds only what the test itself causes.
    void SetUp() override
    {
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_folder.Path());
        std::filesystem::create_directory("Sounds");
        platform::audio::SetOutputDeviceAvailable(false);
        platform::SteppedClock::Enable();
        testsupport::StartEmptyLog();
        ASSERT_EQ(S_OK, CSound::InitDirectSound(nullptr));
    }
    // The sounds go before the device they play on. The mute flag is cleared before the shutdown,
    // which would otherwise store it for the next test. The master volume is not reset here: a
    // test that changes it sets it back to 1 itself. The working folder is left before m_folder is
    // destroyed.
    void TearDown() override
    {
        m_sounds.clear();
        CSound::SetMuted(0);
        CSound::ShutdownDirectSound();
        platform::SteppedClock::Disable();
        platform::audio::SetOutputDeviceAvailable(true);
        std::filesystem::current_path(m_previous);
    }

    // The file is written first, because with the sound set-up done the constructor loads it at
    // once. The pointer stays owned by m_sounds and is valid until that is cleared. A repeated
    // name overwrites the earlier file.
    CSound* Make(const std::string& name, const WaveSpec& spec)
    {
        testsupport::WriteBytes("Sounds/" + name, MakeWave(spec));
        m_sounds.push_back(std::make_unique<CSound>(name.c_str()));
        return m_sounds.back().get();
    }

    // The play cursor in bytes, not samples. The sound must have loaded, since its buffer is used
    // unchecked.
    static DWORD Position(CSound* sound)
    {
        DWORD play = 0;
        sound->GetBuffer()->GetCurrentPosition(&play, nullptr);
        return play;
    }

    testsupport::TempFolder m_folder;
    std::filesystem::path m_previous;
    std::vector<std::unique_ptr<CSound>> m_sounds;
};

// One source position and what the listener should hear. When audible is 0, the expected volume
// and pan are not compared.
struct VolumePanCase {
    const char* what;
    float right, ahead, up; // the source's offset in the listener's frame
    int audible;
    float volume, pan;
};

TEST(SoundVolumePan, distanceSetsTheVolumeAndDirectionThePanFoldedFromBehind)
{
    // A listener away from the origin looking along +y, right along +x.
    const D3DXMATRIX listener(1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 10, -20, 5, 1);
    // About 70.7 along each of two axes, which keeps the source 100 away: the 45-degree cases
    // share the volume of the straight ones.
    const float far45 = 100.0f / std::sqrt(2.0f);
    const VolumePanCase cases[] = {
        {"out of earshot at 400", 0, 400, 0, 0, 0, 0},
        {"out of earshot behind", 0, -500, 0, 0, 0, 0},
        {"just inside 400", 0, 399.0f, 0, 1, 0.05f, 0},
        {"half at 300", 0, 300, 0, 1, 0.5f, 0},
        {"full at the listener", 0, 0, 0, 1, 1, 0},
        {"straight above is centred", 0, 0, 100, 1, std::sqrt(0.75f), 0},
        {"straight behind is centred", 0, -100, 0, 1, std::sqrt(0.75f), 0},
        {"right ahead at 45 degrees", far45, far45, 0, 1, std::sqrt(0.75f), 0.5f},
        {"right behind at 45 degrees mirrors it", far45, -far45, 0, 1, std::sqrt(0.75f), 0.5f},
        {"left behind at 45 degrees", -far45, -far45, 0, 1, std::sqrt(0.75f), -0.5f},
        {"hard right", 100, 0, 0, 1, std::sqrt(0.75f), 1},
        {"hard right but 2.5 away drifts to the middle", 2.5f, 0, 0, 1, std::sqrt(397.5f / 400), 0.5f},
    };
    for (const VolumePanCase& c : cases) {
        D3DXMATRIX source;
        // The listener's axes lie along the world's, so each offset can be added directly: right
        // to x, ahead to y, up to z.
        D3DXMatrixTranslation(&source, listener._41 + c.right, listener._42 + c.ahead,
                              listener._43 + c.up);
        // -7 lies outside both results' ranges, so a value that was not written shows.
        float volume = -7, pan = -7;
        EXPECT_EQ(c.audible, CSound::ComputeVolumePan(&source, &listener, &volume, &pan)) << c.what;
        if (!c.audible) {
            EXPECT_EQ(-7, volume) << c.what << ": nothing is written";
            continue;
        }
        EXPECT_NEAR(c.volume, volume, 1e-4) << c.what;
        EXPECT_NEAR(c.pan, pan, 1e-4) << c.what;
    }
}

struct WaveCase {
    const char* what;
    WaveSpec spec;
    bool loads;
    // 18 for a WAVEFORMATEX alone, more by cbSize when extra bytes follow. Compared only if the
    // file loads.
    std::size_t formatSize; // of the kept format record, extra bytes included
};

WaveSpec Pcm() { return {}; }
// Takes the spec by value, so the base stays as it was. The change is a plain function pointer: a
// lambda passed here cannot capture.
WaveSpec With(WaveSpec spec, void (*change)(WaveSpec&))
{
    change(spec);
    return spec;
}

TEST_F(SoundSetUp, waveFilesAreAcceptedByTheirChunksAndKeepTheirFormatsExtraBytes)
{
    // The subformat of an extensible record that holds plain PCM.
    const std::vector<std::uint8_t> extensible = {16, 0, 4, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0x10, 0,
                                                  0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71};
    // The basic format fields take 16 bytes and the extra size 2 more. An 18-byte chunk therefore
    // has no room for extra bytes, and one that claims 22 is refused. A 16-byte chunk ends before
    // the extra size, which then counts as 0, so the kept record is still 18 bytes.
    const WaveCase cases[] = {
        {"16-bit PCM", Pcm(), true, 18},
        {"8-bit stereo PCM", With(Pcm(), [](WaveSpec& s) { s.bits = 8; s.channels = 2; }), true, 18},
        {"form type not WAVE", With(Pcm(), [](WaveSpec& s) { s.form = "WAVX"; }), false, 0},
        {"15-byte fmt chunk", With(Pcm(), [](WaveSpec& s) { s.fmtSize = 15; }), false, 0},
        {"no data chunk", With(Pcm(), [](WaveSpec& s) { s.withData = false; }), false, 0},
        {"float without extra bytes", With(Pcm(), [](WaveSpec& s) { s.tag = 3; s.bits = 32; s.fmtSize = 18; }), true, 18},
        {"non-PCM with a 16-byte fmt chunk has no extra size to read",
         With(Pcm(), [](WaveSpec& s) { s.tag = 3; s.bits = 32; }), true, 18},
        {"extra size larger than its chunk",
         With(Pcm(), [](WaveSpec& s) { s.tag = 3; s.bits = 32; s.fmtSize = 18; s.cbSize = 22; }), false, 0},
    };
    for (const WaveCase& c : cases) {
        CSound* sound = Make("case.wav", c.spec);
        EXPECT_EQ(c.loads, sound->GetBuffer() != nullptr) << c.what;
        if (c.loads) {
            ASSERT_NE(nullptr, sound->GetFormat()) << c.what;
            EXPECT_EQ(c.spec.tag, sound->GetFormat()->wFormatTag) << c.what;
            EXPECT_EQ(c.formatSize, sizeof(WAVEFORMATEX) + sound->GetFormat()->cbSize) << c.what;
        }
        m_sounds.clear();
    }

    WaveSpec extended = Pcm();
    extended.tag = 0xFFFE;
    // 16 bytes of basic fields, 2 for the extra size and the 22 extra bytes.
    extended.fmtSize = 40;
    extended.extra = extensible;
    CSound* sound = Make("extensible.wav", extended);
    ASSERT_NE(nullptr, sound->GetBuffer()) << "a non-PCM format with extra bytes loads";
    ASSERT_EQ(22, sound->GetFormat()->cbSize);
    // The extra bytes follow the structure directly, so one WAVEFORMATEX further on is where they
    // begin. The size check above keeps the read inside the record.
    const auto* extra = reinterpret_cast<const std::uint8_t*>(sound->GetFormat() + 1);
    EXPECT_EQ(extensible, std::vector<std::uint8_t>(extra, extra + 22));
}

TEST_F(SoundSetUp, aFileThatFailsIsLoggedOnceAndTheSoundStaysSilent)
{
    // The file exists but has the wrong form type. Its one log line comes from the constructor and
    // gives the bare name; the failing calls after it add none.
    CSound* missing = Make("broken.wav", With(Pcm(), [](WaveSpec& s) { s.form = "AVI "; }));
    EXPECT_EQ(E_FAIL, missing->Play(1, 0, 0));
    EXPECT_EQ(E_FAIL, missing->SetVolume(1));
    EXPECT_EQ(E_FAIL, missing->SetPan(0));
    EXPECT_EQ(E_FAIL, missing->SetFrequency(1));
    missing->Stop();
    EXPECT_EQ(std::vector<std::string>{"ERROR: Failed to open sound file broken.wav"},
              testsupport::LogLines());
}

TEST_F(SoundSetUp, aSoundMadeBeforeTheSetUpLoadsAtItsFirstPlayWithItsWholePathInAnError)
{
    // Undoes the fixture's set-up, so that both sounds are made without a device. The new set-up
    // does not load them either: the first Play does, and its error names the stored path instead
    // of the bare name.
    CSound::ShutdownDirectSound();
    testsupport::WriteBytes("Sounds/early.wav", MakeWave(Pcm()));
    auto early = std::make_unique<CSound>("early.wav");
    auto absent = std::make_unique<CSound>("absent.wav");
    ASSERT_EQ(S_OK, CSound::InitDirectSound(nullptr));
    EXPECT_EQ(nullptr, early->GetBuffer());
    EXPECT_EQ(S_OK, early->Play(1, 0, 0));
    EXPECT_EQ(1, early->IsPlaying());
    EXPECT_EQ(E_FAIL, absent->Play(1, 0, 0));
    EXPECT_EQ(E_FAIL, absent->Play(1, 0, 0)) << "not tried again";
    EXPECT_EQ(std::vector<std::string>{"ERROR: Failed to open sound file .\\Sounds\\absent.wav"},
              testsupport::LogLines());
}

TEST_F(SoundSetUp, playingAgainStartsOverAndAOneShotEndsOnItsOwn)
{
    CSound* sound = Make("one.wav", With(Pcm(), [](WaveSpec& s) { s.seconds = 1.0; }));
    ASSERT_EQ(S_OK, sound->Play(1, 0, 0));
    platform::SteppedClock::Advance(0.5);
    EXPECT_NEAR(22050, Position(sound), 4) << "half-way through one second at 22050 x 2 bytes";
    ASSERT_EQ(S_OK, sound->Play(1, 0, 0));
    EXPECT_EQ(0u, Position(sound)) << "a replay starts from the beginning";
    // 0.9 seconds after the replay is 1.4 after the first Play, so a sound that had not started
    // over would have ended. Another 0.2 makes 1.1 and passes the end.
    platform::SteppedClock::Advance(0.9);
    EXPECT_EQ(1, sound->IsPlaying()) << "the restart gave it its whole second again";
    platform::SteppedClock::Advance(0.2);
    EXPECT_EQ(0, sound->IsPlaying());
}

TEST_F(SoundSetUp, muteStopsALoopingSoundAndUnmutingLeavesItSilent)
{
    CSound* engine = Make("engine.wav", Pcm());
    ASSERT_EQ(S_OK, engine->Play(1, 0, 1));
    platform::SteppedClock::Advance(3.0);
    EXPECT_EQ(1, engine->IsPlaying()) << "a loop outlasts its samples";
    // Muting stops the sound instead of pausing it, so a loop has to be played again by its owner
    // after unmuting.
    CSound::SetMuted(1);
    EXPECT_EQ(0, engine->IsPlaying());
    EXPECT_EQ(S_OK, engine->Play(1, 0, 1)) << "muted: nothing plays, and that is no error";
    EXPECT_EQ(0, engine->IsPlaying());
    CSound::SetMuted(0);
    EXPECT_EQ(0, engine->IsPlaying());
    engine->Play(1, 0, 1);
    EXPECT_EQ(1, engine->IsPlaying());
}

TEST_F(SoundSetUp, volumePanAndFrequencyReachTheBufferInItsUnits)
{
    CSound* sound = Make("tone.wav", Pcm());
    LONG volume = 0, pan = 0;
    DWORD frequency = 0;
    // Volume maps linearly to hundredths of a decibel, (0.25 - 1) x 10000 = -7500, and pan is
    // multiplied by 1000. The frequency below is a factor on the file's own rate: 1.5 x 22050 =
    // 33075.
    ASSERT_EQ(S_OK, sound->Play(0.25f, -0.5f, 0));
    sound->GetBuffer()->GetVolume(&volume);
    sound->GetBuffer()->GetPan(&pan);
    EXPECT_EQ(-7500, volume);
    EXPECT_EQ(-500, pan);
    EXPECT_EQ(S_OK, sound->SetVolume(0.0f));
    EXPECT_EQ(S_OK, sound->SetPan(1.0f));
    EXPECT_EQ(S_OK, sound->SetFrequency(1.5f));
    sound->GetBuffer()->GetVolume(&volume);
    sound->GetBuffer()->GetPan(&pan);
    sound->GetBuffer()->GetFrequency(&frequency);
    EXPECT_EQ(-10000, volume);
    EXPECT_EQ(1000, pan) << "the far side is at most 10 dB down";
    EXPECT_EQ(33075u, frequency);
}

TEST_F(SoundSetUp, masterVolumeAndMuteLastUntilTheNextRun)
{
    EXPECT_FLOAT_EQ(1.0f, CSound::GetMasterVolume());
    ASSERT_EQ(S_OK, CSound::SetMasterVolume(0.25f));
    CSound::SetMuted(1);
    CSound::ShutdownDirectSound();
    EXPECT_EQ(-1.0f, CSound::GetMasterVolume()) << "no device, no volume";

    ASSERT_EQ(S_OK, CSound::InitDirectSound(nullptr));
    EXPECT_FLOAT_EQ(0.25f, CSound::GetMasterVolume());
    EXPECT_EQ(1, CSound::IsMuted());
    // TearDown's shutdown stores the settings again, so the defaults must be back before it runs.
    CSound::SetMuted(0);
    CSound::SetMasterVolume(1.0f);
}

TEST_F(SoundSetUp, aRunWhoseSoundNeverCameUpKeepsTheStoredSettings)
{
    CSound::SetMasterVolume(0.4f);
    CSound::SetMuted(1);
    CSound::ShutdownDirectSound();
    // Changes the flag in memory after the first shutdown stored it as 1. If the second shutdown,
    // with no device open, wrote anything, the stored 1 would become 0.
    CSound::SetMuted(0);
    CSound::ShutdownDirectSound(); // a second run that ended before its set-up
    EXPECT_FLOAT_EQ(0.4f, ReadRegistryFloat("Sound", "Master volume", 1.0f));
    EXPECT_EQ(1u, ReadRegistryDword("Sound", "Mute sound effects", 0));

    // The device is opened again so that TearDown's shutdown stores full volume and no mute over
    // this test's values.
    ASSERT_EQ(S_OK, CSound::InitDirectSound(nullptr));
    CSound::SetMasterVolume(1.0f);
}

TEST_F(SoundSetUp, playAtHearsTheSourceFromTheListenerAndSkipsWhatIsOutOfEarshot)
{
    CSound* sound = Make("shot.wav", Pcm());
    D3DXMATRIX listener, near, far;
    D3DXMatrixIdentity(&listener);
    // The identity listener looks along +z, so both sources are straight ahead. 400 is already out
    // of earshot, while 300 gives volume 0.5, which is (0.5 - 1) x 10000 = -5000 in the buffer.
    D3DXMatrixTranslation(&near, 0, 0, 300);
    D3DXMatrixTranslation(&far, 0, 0, 400);
    // The far source comes first, while the sound has not yet played, so that IsPlaying shows the
    // call started nothing. Neither being out of earshot nor a null sound counts as an error.
    EXPECT_EQ(S_OK, CSound::PlayAt(sound, &far, &listener));
    EXPECT_EQ(0, sound->IsPlaying());
    EXPECT_EQ(S_OK, CSound::PlayAt(nullptr, &near, &listener));
    EXPECT_EQ(S_OK, CSound::PlayAt(sound, &near, &listener));
    EXPECT_EQ(1, sound->IsPlaying());
    LONG volume = 0;
    sound->GetBuffer()->GetVolume(&volume);
    EXPECT_EQ(-5000, volume);
}

} // namespace

namespace {

TEST(DemoSounds, everySoundTheBuildMakesLoads)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    // Sounds are found by a path relative to the working folder, so the test moves to the one that
    // holds the demo's data.
    std::filesystem::current_path(std::filesystem::path(BRELMORA_SOURCE_DIR) / "data" / "demo");
    platform::audio::SetOutputDeviceAvailable(false);
    ASSERT_EQ(S_OK, CSound::InitDirectSound(nullptr));
    for (const char* name : {"Charging.wav", "Click.wav", "Snap.wav"}) {
        // With the set-up done, the constructor loads the file, so a buffer proves its format was
        // accepted. Each sound is gone again before the shutdown.
        CSound sound(name);
        EXPECT_NE(nullptr, sound.GetBuffer()) << name;
    }
    CSound::ShutdownDirectSound();
    platform::audio::SetOutputDeviceAvailable(true);
    std::filesystem::current_path(previous);
}

} // namespace
