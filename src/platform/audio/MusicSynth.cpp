/*
 * Plays MIDI songs by rendering a software synthesizer into a small ring of OpenAL buffers. Create
 * builds the synthesizer, queues the first buffers and starts a thread that runs Stream, which
 * refills each buffer the source has finished with. Play, StopAll and the settings act on the same
 * State from the caller's thread, and the mutex in State keeps them from changing the synthesizer
 * or player in the middle of a render. The source runs all the time; with no song it plays the
 * silence the synthesizer renders.
 */
#include "platform/audio/MusicSynth.h"

#include "platform/audio/SoundDevice.h"
#include "platform/fs/ReadFile.h"

#include <AL/al.h>
#include <fluidsynth.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace platform::audio {
namespace {

constexpr int kSampleRate = 44100;
// Four buffers of 2048 frames: under 0.2 s from a change to the ear.
constexpr int kBufferCount = 4;
// 2048 frames at 44100 a second last about 46 ms, so the four buffers hold about 186 ms.
constexpr int kBufferFrames = 2048;
// The synthesizer's own level at a master volume of 0 dB.
constexpr float kNormalGain = 1.0f;

// A local static is built on first use, so the path is ready even for a caller that runs during
// static initialisation.
std::string& SoundFontPath()
{
    static std::string path = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    return path;
}

// MIDI files store numbers with the high byte first: 00 00 00 06 reads as 6. Each byte that is
// shifted far is widened to unsigned first, so a high byte of 0x80 or more does not shift into a
// sign bit.
unsigned Read32(const unsigned char* p)
{
    return unsigned(p[0]) << 24 | unsigned(p[1]) << 16 | unsigned(p[2]) << 8 | p[3];
}

} // namespace

// Lives on the heap and stays at one address, because the streamer thread keeps a pointer to it.
// Once that thread runs, the mutex must be held to use the synthesizer or the player.
struct MusicSynth::State {
    gfx::RefPtr<SoundDevice> pDevice;
    fluid_settings_t* pSettings = nullptr;
    fluid_synth_t* pSynth = nullptr;
    fluid_player_t* pPlayer = nullptr;
    std::vector<unsigned char> song; // the player reads it in place
    ALuint source = 0;
    ALuint buffers[kBufferCount] = {};
    LONG nMasterVolume = 0;
    std::mutex mutex;
    std::atomic<bool> bRunning{true};
    std::thread streamer;

    // The order matters. The thread is joined first, as it uses everything freed below; then the
    // player goes before its synthesizer, and the synthesizer before its settings. Create also
    // lands here when it fails early, with no thread and no device yet, hence the tests.
    ~State()
    {
        bRunning = false;
        if (streamer.joinable())
            streamer.join();
        if (pDevice) {
            pDevice->MakeCurrent();
            alSourceStop(source);
            alDeleteSources(1, &source);
            alDeleteBuffers(kBufferCount, buffers);
        }
        DeletePlayer();
        if (pSynth)
            delete_fluid_synth(pSynth);
        if (pSettings)
            delete_fluid_settings(pSettings);
    }
    // Caller holds the mutex once the streamer runs. Does nothing without a player, so it can be
    // called repeatedly. Stopping a player does not end notes already sounding, so they are cut on
    // all channels (-1).
    void DeletePlayer()
    {
        if (!pPlayer)
            return;
        fluid_player_stop(pPlayer);
        delete_fluid_player(pPlayer);
        pPlayer = nullptr;
        fluid_synth_all_sounds_off(pSynth, -1);
    }
    // Caller holds the mutex.
    void Render(ALuint buffer)
    {
        short samples[kBufferFrames * 2];
        // Both channels go into one interleaved array: left starts at index 0, right at index 1,
        // and each steps by 2.
        fluid_synth_write_s16(pSynth, kBufferFrames, samples, 0, 2, samples, 1, 2);
        alBufferData(buffer, AL_FORMAT_STEREO16, samples, sizeof samples, kSampleRate);
    }
};

void MusicSynth::SetSoundFontPath(const char* pszPath) { SoundFontPath() = pszPath ? pszPath : ""; }
const char* MusicSynth::GetSoundFontPath() { return SoundFontPath().c_str(); }

bool MusicSynth::LoadMidiFile(const char* pszPath, std::vector<unsigned char>* pSong)
{
    std::string text;
    // Named as the program names files: backslashes, any case, its code page.
    if (!platform::fs::ReadWholeFile(pszPath ? pszPath : "", &text, platform::fs::FileKind::kMusic))
        return false;
    std::vector<unsigned char> bytes(text.begin(), text.end());
    // "MThd", a header of at least 6 bytes with one track or more, then a
    // whole "MTrk" chunk.
    if (bytes.size() < 14 || std::memcmp(bytes.data(), "MThd", 4) != 0)
        return false;
    // The checks run in an order that keeps the unsigned subtractions from wrapping: at least 14
    // bytes makes size - 8 valid, and the header bound makes size - nTrack valid. With a header
    // length of 6 the track chunk starts at 14, so a 30-byte file leaves at most 30 - 14 - 8 = 8
    // bytes of track data.
    const std::size_t nHeader = Read32(&bytes[4]);
    if (nHeader < 6 || nHeader > bytes.size() - 8)
        return false;
    if ((bytes[10] << 8 | bytes[11]) == 0)
        return false;
    const std::size_t nTrack = 8 + nHeader;
    if (bytes.size() - nTrack < 8 || std::memcmp(&bytes[nTrack], "MTrk", 4) != 0)
        return false;
    if (Read32(&bytes[nTrack + 4]) > bytes.size() - nTrack - 8)
        return false;
    *pSong = std::move(bytes);
    return true;
}

std::unique_ptr<MusicSynth> MusicSynth::Create(IDirectSound8* pDevice, Failure* pFailure)
{
    *pFailure = Failure::NoOutput;
    // A null device also ends here, since the cast of a null pointer gives null.
    auto* pSoundDevice = dynamic_cast<SoundDevice*>(pDevice);
    if (!pSoundDevice || pSoundDevice->IsSilent())
        return nullptr;
    auto pState = std::make_unique<State>();
    // The settings must be complete before the synthesizer is made from them. Its sample rate has
    // to equal the one Render gives OpenAL, or the music would sound at the wrong pitch and speed.
    pState->pSettings = new_fluid_settings();
    fluid_settings_setnum(pState->pSettings, "synth.sample-rate", kSampleRate);
    fluid_settings_setnum(pState->pSettings, "synth.gain", kNormalGain);
    pState->pSynth = new_fluid_synth(pState->pSettings);
    // The synthesiser opens the sound font itself (it reads it in pieces, as
    // it needs them), so it is only looked at here: a folder or a pipe in its
    // place is refused, and said, before the synthesiser could wait on it.
    std::string refusal;
    const int fd = fs::OpenForReading(SoundFontPath(), fs::FileKind::kOther, &refusal);
    if (fd >= 0)
        ::close(fd);
    // NoSoundFont also stands for a synthesizer that could not be made. A refused path has fd < 0,
    // which ends the test before fluid_synth_sfload is reached.
    if (!pState->pSynth || fd < 0 || fluid_synth_sfload(pState->pSynth, SoundFontPath().c_str(), 1) == FLUID_FAILED) {
        *pFailure = Failure::NoSoundFont;
        return nullptr;
    }
    pState->pDevice.Reset(pSoundDevice);
    pSoundDevice->MakeCurrent();
    alGenSources(1, &pState->source);
    alGenBuffers(kBufferCount, pState->buffers);
    // Music is heard the same wherever the listener stands.
    alSourcei(pState->source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(pState->source, AL_POSITION, 0, 0, 0);
    // Rendering without the mutex is fine here because the streamer has not started.
    for (ALuint buffer : pState->buffers)
        pState->Render(buffer);
    alSourceQueueBuffers(pState->source, kBufferCount, pState->buffers);
    alSourcePlay(pState->source);
    *pFailure = Failure::None;
    // The thread gets the raw State pointer, which stays valid when the unique_ptr moves into the
    // MusicSynth below.
    pState->streamer = std::thread([p = pState.get()] { Stream(*p); });
    return std::unique_ptr<MusicSynth>(new MusicSynth(std::move(pState)));
}

MusicSynth::MusicSynth(std::unique_ptr<State> pState) : m_pState(std::move(pState)) {}

// Defaulted here and not in the header, because unique_ptr needs the complete State to delete it.
MusicSynth::~MusicSynth() = default;

void MusicSynth::Stream(State& s)
{
    while (s.bRunning) {
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            s.pDevice->MakeCurrent();
            ALint nProcessed = 0;
            alGetSourcei(s.source, AL_BUFFERS_PROCESSED, &nProcessed);
            while (nProcessed-- > 0) {
                ALuint buffer = 0;
                alSourceUnqueueBuffers(s.source, 1, &buffer);
                s.Render(buffer);
                alSourceQueueBuffers(s.source, 1, &buffer);
            }
            // A source that ran dry stops; start it again.
            ALint nState = 0;
            alGetSourcei(s.source, AL_SOURCE_STATE, &nState);
            if (nState != AL_PLAYING)
                alSourcePlay(s.source);
        }
        // Sleeps with the mutex released, so other calls can get in. 5 ms is short beside the 46
        // ms of one buffer.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

HRESULT MusicSynth::Play(const std::vector<unsigned char>& song, int nRepeats)
{
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    State& s = *m_pState;
    // The old player reads s.song in place, so it must be gone before the vector is overwritten.
    // The caller's vector is copied and need not outlive the call.
    s.DeletePlayer();
    s.song = song;
    s.pPlayer = new_fluid_player(s.pSynth);
    if (!s.pPlayer || fluid_player_add_mem(s.pPlayer, s.song.data(), s.song.size()) != FLUID_OK) {
        s.DeletePlayer();
        return E_FAIL;
    }
    // The count is of plays, the first included.
    fluid_player_set_loop(s.pPlayer, nRepeats + 1);
    if (fluid_player_play(s.pPlayer) != FLUID_OK) {
        s.DeletePlayer();
        return E_FAIL;
    }
    return S_OK;
}

void MusicSynth::StopAll()
{
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    m_pState->DeletePlayer();
}

// A player remains after its song has run out, so its status is asked too.
bool MusicSynth::IsPlaying()
{
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    return m_pState->pPlayer && fluid_player_get_status(m_pState->pPlayer) == FLUID_PLAYER_PLAYING;
}

void MusicSynth::SetReverb(bool bOn)
{
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    fluid_synth_reverb_on(m_pState->pSynth, -1, bOn ? 1 : 0);
}

void MusicSynth::SetMasterVolume(LONG nMillibels)
{
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    m_pState->nMasterVolume = nMillibels;
    // Hundredths of a decibel to an amplitude factor: 0 gives 1.0, -2000 (20 dB down) gives 0.1.
    fluid_synth_set_gain(m_pState->pSynth, kNormalGain * std::pow(10.0f, float(nMillibels) / 2000.0f));
}

// Needs no lock against the streamer, which does not touch this value.
LONG MusicSynth::GetMasterVolume() const { return m_pState->nMasterVolume; }

bool MusicSynth::GetPosition(long* pTick, long* pLength)
{
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    if (!m_pState->pPlayer)
        return false;
    *pTick = fluid_player_get_current_tick(m_pState->pPlayer);
    *pLength = fluid_player_get_total_ticks(m_pState->pPlayer);
    return true;
}

} // namespace platform::audio
