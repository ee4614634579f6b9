// Background music as it comes out of OpenAL Soft: the test programs send
// the output to a WAV file (see TestMain), which sox measures. Each session
// opens the sound device, sets the music up, plays, and closes everything,
// which completes the file.
#include "midigen/MidiSong.h"
#include "app/audio/MidiPlayer.h"
#include "app/log/Log.h"
#include "app/audio/Sound.h"
#include "platform/audio/DirectSound.h"
#include "platform/audio/MusicSynth.h"
#include "support/LogLines.h"
#include "support/NoFileToRead.h"
#include "support/SoxStat.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

void Wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// The RMS amplitude of the output between two times after the music
// began, 0 to 1. Loading the sound font takes a while, longer on a busy
// machine: the times count from the first sound.
double RmsAmplitude(double from, double to)
{
    return testsupport::SoxStat(std::getenv("BRELMORA_TEST_SOUND_OUTPUT"), "RMS     amplitude:", from, to - from, true);
}

// A working folder with "backgrnd.mid", a tune of nNotes half-second notes.
class MidiPlayerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, std::getenv("BRELMORA_TEST_SOUND_OUTPUT"));
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_folder.Path());
        ASSERT_TRUE(midigen::WriteSong("backgrnd.mid", 16));
        testsupport::StartEmptyLog();
    }
    void TearDown() override
    {
        EndSession();
        platform::audio::SetOutputDeviceAvailable(true);
        platform::audio::MusicSynth::SetSoundFontPath(m_font.c_str());
        std::filesystem::current_path(m_previous);
    }

    HRESULT StartSession()
    {
        EXPECT_EQ(S_OK, CSound::InitDirectSound(nullptr));
        return CMidiPlayer::InitDirectMusic(CSound::GetDirectSound(), nullptr);
    }
    static void EndSession()
    {
        CMidiPlayer::DeleteAll();
        CMidiPlayer::ShutdownDirectMusic();
        CSound::ShutdownDirectSound();
    }
    // As the console's "midi init".
    static CMidiPlayer* MidiInit()
    {
        auto* player = new CMidiPlayer("backgrnd.mid");
        player->Play(1);
        CMidiPlayer::SetReverb(1);
        return player;
    }
    // The RMS amplitude of [from, to] seconds of a session that plays the
    // tune at a volume level for a while.
    double PlayedRms(float fLevel, double seconds, double from, double to, int bRepeat = 1)
    {
        EXPECT_EQ(S_OK, StartSession());
        CMidiPlayer::SetVolume(fLevel);
        auto* player = new CMidiPlayer("backgrnd.mid");
        EXPECT_EQ(S_OK, player->Play(bRepeat));
        Wait(seconds);
        EndSession();
        return RmsAmplitude(from, to);
    }

    testsupport::TempFolder m_folder;
    std::filesystem::path m_previous;
    std::string m_font = platform::audio::MusicSynth::GetSoundFontPath();
};

TEST_F(MidiPlayerTest, midiInitIsAudibleAndSaysSo)
{
    ASSERT_EQ(S_OK, StartSession());
    testsupport::StartEmptyLog();
    MidiInit();
    EXPECT_EQ((Lines{"Opening MIDI file backgrnd.mid", "CMidiPlayer::Play() completed successfully"}),
              testsupport::LogLines());
    Wait(1.5);
    EndSession();
    EXPECT_GT(testsupport::SoxStat(std::getenv("BRELMORA_TEST_SOUND_OUTPUT"), "Maximum amplitude:"), 0.05);
}

TEST_F(MidiPlayerTest, aSecondMidiInitStopsTheFirstAndPlaysFromTheStart)
{
    ASSERT_EQ(S_OK, StartSession());
    CMidiPlayer* first = MidiInit();
    Wait(1.2);
    // 96 ticks a half-second note.
    EXPECT_GT(CMidiPlayer::GetPosition(), 120);
    CMidiPlayer* second = MidiInit();
    EXPECT_LT(CMidiPlayer::GetPosition(), 60);
    EXPECT_EQ(2, CMidiPlayer::GetCount());
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_EQ(S_OK, first->Stop()); // stops all music, as it always did
    EXPECT_EQ(0, CMidiPlayer::GetPosition());
}

TEST_F(MidiPlayerTest, volumeLevelsFollowTheMappingInDecibels)
{
    ASSERT_EQ(S_OK, StartSession());
    EXPECT_EQ(S_OK, CMidiPlayer::SetVolume(0.5f));
    EXPECT_FLOAT_EQ(0.5f, CMidiPlayer::GetVolume());
    const struct {
        float level, readBack;
    } levels[] = {{1.0f, 1.0f}, {0.0f, 0.0f}, {2.0f, 1.0f}, {-3.0f, 0.0f}};
    for (const auto& level : levels) {
        CMidiPlayer::SetVolume(level.level);
        EXPECT_NEAR(level.readBack, CMidiPlayer::GetVolume(), 1e-4) << level.level;
    }
    EndSession();
    EXPECT_EQ(-1.0f, CMidiPlayer::GetVolume()) << "no synthesizer";
    EXPECT_EQ(E_FAIL, CMidiPlayer::SetVolume(0.5f));

    // Four notes' worth, so that when the music starts matters little.
    const double half = PlayedRms(0.5f, 3.0, 0.2, 2.2);
    const double quarter = PlayedRms(0.25f, 3.0, 0.2, 2.2);
    ASSERT_GT(quarter, 0);
    // -7.5 dB against -21.25 dB.
    EXPECT_NEAR(13.75, 20 * std::log10(half / quarter), 1.0);
}

TEST_F(MidiPlayerTest, aRepeatingTuneGoesOnPastItsEndAndAnotherStops)
{
    ASSERT_TRUE(midigen::WriteSong("backgrnd.mid", 2)); // one second
    const double repeated = PlayedRms(1.0f, 3.0, 1.4, 2.0, 1);
    const double once = PlayedRms(1.0f, 3.0, 1.4, 2.0, 0);
    EXPECT_GT(repeated, 0.01);
    EXPECT_LT(once, repeated / 10);
}

TEST_F(MidiPlayerTest, aMissingOrDamagedFileLogsTheSegmentErrorAndPlayFailsQuietly)
{
    std::vector<unsigned char> song = midigen::MakeSong(4);
    const struct {
        const char* what;
        std::size_t bytes; // 0: no file
    } cases[] = {{"missing", 0}, {"cut inside its track", song.size() - 5}, {"only a header", 14}};
    ASSERT_EQ(S_OK, StartSession());
    for (const auto& c : cases) {
        std::filesystem::remove("backgrnd.mid");
        if (c.bytes)
            std::ofstream("backgrnd.mid", std::ios::binary).write(reinterpret_cast<const char*>(song.data()),
                                                                 std::streamsize(c.bytes));
        testsupport::StartEmptyLog();
        CMidiPlayer player("backgrnd.mid");
        EXPECT_EQ(E_FAIL, player.GetResult()) << c.what;
        EXPECT_EQ(E_FAIL, player.Play(1)) << c.what;
        EXPECT_EQ((Lines{"Opening MIDI file backgrnd.mid", "ERROR: Failed to create Segment object"}),
                  testsupport::LogLines())
            << c.what;
    }
}

// A song that is no file to read is said once, by the reader, with what it
// is: no segment error besides.
TEST_F(MidiPlayerTest, aSongThatIsNoFileToReadIsSaidOnceWithWhatItIs)
{
    CLog::SayRefusedFiles();
    ASSERT_EQ(S_OK, StartSession());
    for (const testsupport::NoFileToRead& form : testsupport::kNoFileToRead) {
        SCOPED_TRACE(form.what);
        std::filesystem::remove_all("backgrnd.mid");
        form.make("backgrnd.mid");
        testsupport::StartEmptyLog();
        CMidiPlayer player("backgrnd.mid");
        EXPECT_EQ(E_FAIL, player.GetResult());
        const Lines lines = testsupport::LogLines();
        ASSERT_EQ(2u, lines.size()) << testing::PrintToString(lines);
        EXPECT_EQ("Opening MIDI file backgrnd.mid", lines[0]);
        EXPECT_NE(std::string::npos, lines[1].find(form.reason)) << lines[1];
    }
    std::filesystem::remove_all("backgrnd.mid");
}

TEST_F(MidiPlayerTest, withoutASoundDeviceOrASoundFontThereIsNoMusic)
{
    platform::audio::SetOutputDeviceAvailable(false);
    testsupport::StartEmptyLog();
    EXPECT_EQ(E_FAIL, StartSession());
    EXPECT_FALSE(CMidiPlayer::IsDirectMusicReady());
    {
        CMidiPlayer player("backgrnd.mid");
        EXPECT_EQ(E_FAIL, player.Play(1));
        EXPECT_EQ(E_FAIL, CMidiPlayer::SetReverb(1));
    }
    EXPECT_EQ((Lines{"ERROR: Unable to initialize the DirectMusicPerformance object", "Opening MIDI file backgrnd.mid",
                     "ERROR: No loader object"}),
              testsupport::LogLines());
    EndSession();

    platform::audio::SetOutputDeviceAvailable(true);
    platform::audio::MusicSynth::SetSoundFontPath("missing.sf2");
    testsupport::StartEmptyLog();
    EXPECT_EQ(E_FAIL, StartSession());
    EXPECT_EQ(Lines{"ERROR: Couldn't initialize the Direct Music software Synth port"}, testsupport::LogLines());
}

} // namespace
