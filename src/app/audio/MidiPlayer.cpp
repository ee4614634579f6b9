/*
 * Keeps one synthesizer for the whole class and a linked list of players, each holding the bytes
 * of one loaded MIDI file. InitDirectMusic has to run before a player is constructed, because only
 * the constructor loads the song and a player made earlier stays empty. Play hands the song to the
 * shared synthesizer, so reverb, volume and stopping act on the music as a whole, not on one
 * player.
 */
#include "app/audio/MidiPlayer.h"

#include "app/log/Log.h"
#include "platform/audio/MusicSynth.h"
#include "platform/fs/ReadFile.h"
#include "scene/objects/ClassList.h"

#include <algorithm>
#include <memory>

using platform::audio::MusicSynth;

CMidiPlayer* CMidiPlayer::s_pFirst = nullptr;
int CMidiPlayer::s_nCount = 0;
int CMidiPlayer::s_bReverb = 0;

namespace {

// The synthesizer, from the set-up to the shut-down.
std::unique_ptr<MusicSynth>& Synth()
{
    static std::unique_ptr<MusicSynth> synth;
    return synth;
}

} // namespace

HRESULT CMidiPlayer::InitDirectMusic(IDirectSound8* pDirectSound, HWND)
{
    MusicSynth::Failure failure = MusicSynth::Failure::None;
    Synth() = MusicSynth::Create(pDirectSound, &failure);
    switch (failure) {
    case MusicSynth::Failure::NoOutput:
        LogPrint("ERROR: Unable to initialize the DirectMusicPerformance object");
        return E_FAIL;
    case MusicSynth::Failure::NoSoundFont:
        LogPrint("ERROR: Couldn't initialize the Direct Music software Synth port");
        return E_FAIL;
    case MusicSynth::Failure::None: break;
    }
    LogPrint("DirectMusic initialized successfully.");
    return S_OK;
}

void CMidiPlayer::ShutdownDirectMusic() { Synth().reset(); }

bool CMidiPlayer::IsDirectMusicReady() { return Synth() != nullptr; }

// The player joins the list before anything can fail, so one that did not load is still counted
// and is freed by DeleteAll.
CMidiPlayer::CMidiPlayer(const char* pszPath) : m_strPath(pszPath ? pszPath : "")
{
    AppendToClassList(&s_pFirst, this, &CMidiPlayer::m_pNext);
    ++s_nCount;
    LogPrint(("Opening MIDI file " + m_strPath).c_str());
    if (!Synth()) {
        LogPrint("ERROR: No loader object");
        m_hrResult = E_FAIL;
        return;
    }
    Synth()->StopAll();
    if (!MusicSynth::LoadMidiFile(m_strPath.c_str(), &m_song)) {
        // A song there but refused has been said by the reader, with why.
        if (!platform::fs::IsRefused(m_strPath, platform::fs::FileKind::kMusic))
            LogPrint("ERROR: Failed to create Segment object");
        m_hrResult = E_FAIL;
    }
}

CMidiPlayer::~CMidiPlayer()
{
    RemoveFromClassList(&s_pFirst, this, &CMidiPlayer::m_pNext);
    --s_nCount;
    // Stop silences the whole synthesizer, so the flag keeps the deletion of an idle player from
    // cutting off another one's music.
    if (m_bPlaying)
        Stop();
}

void CMidiPlayer::DeleteAll()
{
    // The destructor unlinks its player, which moves s_pFirst on and ends the loop.
    while (s_pFirst)
        delete s_pFirst;
}

HRESULT CMidiPlayer::Play(int bRepeat)
{
    if (m_song.empty() || !Synth())
        return E_FAIL;
    m_bRepeat = bRepeat ? 1 : 0;
    if (FAILED(Synth()->Play(m_song, bRepeat ? kRepeats : 0))) {
        LogPrint("ERROR: PlaySegment() failed");
        return E_FAIL;
    }
    m_bPlaying = 1;
    LogPrint("CMidiPlayer::Play() completed successfully");
    return S_OK;
}

HRESULT CMidiPlayer::Stop()
{
    if (!m_bPlaying)
        return S_OK;
    if (!Synth())
        return E_FAIL;
    Synth()->StopAll();
    m_bPlaying = 0;
    return S_OK;
}

HRESULT CMidiPlayer::SetReverb(int bOn)
{
    if (!Synth())
        return E_FAIL;
    s_bReverb = bOn ? 1 : 0;
    Synth()->SetReverb(bOn != 0);
    return S_OK;
}

HRESULT CMidiPlayer::SetVolume(float fLevel)
{
    if (!Synth())
        return E_FAIL;
    // Level 0.5 gives 0.875 * 22000 - 20000 = -750, which is -7.5 dB.
    Synth()->SetMasterVolume(LONG((fLevel / 4 + 0.75f) * 22000 - 20000));
    return S_OK;
}

float CMidiPlayer::GetVolume()
{
    if (!Synth())
        return -1;
    const float fMillibels = float(Synth()->GetMasterVolume());
    // Inverts SetVolume: -750 gives 19250 / 22000 * 4 - 3 = 0.5. Levels below 0 can be set but
    // read back as 0.
    return std::clamp((fMillibels + 20000) / 22000 * 4 - 3, 0.0f, 1.0f);
}

long CMidiPlayer::GetPosition()
{
    long nTick = 0, nLength = 0;
    if (!Synth() || !s_pFirst || !Synth()->GetPosition(&nTick, &nLength) || nLength <= 0)
        return 0;
    // Folds a tick beyond the song's length back into one play: tick 5000 of a 1920-tick song
    // gives 1160.
    return nTick % nLength;
}
