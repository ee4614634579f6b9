// Background music (part of the sound service; see DirectSound.h): a
// General MIDI software synthesizer (FluidSynth with the TimGM6mb sound
// font) whose output streams into one OpenAL source of the sound device.
//
// Offers: making the synthesizer on a sound device that makes sound;
// playing one Standard MIDI file at a time from memory, once or repeated a
// number of times; stopping all music; reverb on or off; a master volume in
// hundredths of a decibel; the play position in the file's ticks.
// Does not offer: several songs at once, output ports, downloadable sounds
// beyond the one sound font, or music on the silent backend (there is
// nothing to hear, so there is no synthesizer).
//
// A thread of its own keeps the source fed; every call is safe from the
// main thread while it runs.
#pragma once

#include "platform/win/WinTypes.h"

#include <memory>
#include <string>
#include <vector>

class IDirectSound8;

namespace platform::audio {

class MusicSynth {
public:
    enum class Failure { None, NoOutput, NoSoundFont };

    // Null, with the reason, when the device is silent or the sound font
    // cannot be loaded.
    static std::unique_ptr<MusicSynth> Create(IDirectSound8* pDevice, Failure* pFailure);
    // The sound font used from the next Create on; tests point it elsewhere.
    static void SetSoundFontPath(const char* pszPath);
    static const char* GetSoundFontPath();
    // The whole file when it is a Standard MIDI file with at least one
    // track that fits in it; false otherwise (missing, unreadable, damaged).
    static bool LoadMidiFile(const char* pszPath, std::vector<unsigned char>* pSong);

    ~MusicSynth();
    MusicSynth(const MusicSynth&) = delete;
    MusicSynth& operator=(const MusicSynth&) = delete;

    // Stops what plays and starts the song from its beginning; nRepeats
    // more times after the first.
    HRESULT Play(const std::vector<unsigned char>& song, int nRepeats);
    void StopAll();
    bool IsPlaying();
    void SetReverb(bool bOn);
    // Hundredths of a decibel; 0 is the synthesizer's normal level.
    void SetMasterVolume(LONG nMillibels);
    LONG GetMasterVolume() const;
    // The position in the playing song and its length, in the file's
    // ticks; false when nothing plays.
    bool GetPosition(long* pTick, long* pLength);

private:
    struct State;
    explicit MusicSynth(std::unique_ptr<State> pState);
    static void Stream(State& s);

    std::unique_ptr<State> m_pState;
};

} // namespace platform::audio
