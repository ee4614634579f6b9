// Background music from a Standard MIDI file, with an optional reverb and a
// master volume, played by the sound layer's software synthesizer.
//
// The synthesizer is set up once in the scene start, after the sound
// device and only when it came up, and shut down at the final clean-up.
// Players made before the set-up, or after a failed one, log their error and
// stay silent. Opening a file stops all music; the older players stay in
// the list until deleted. Main thread only.
#pragma once

#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

class IDirectSound8;

class CMidiPlayer {
public:
    // Repeats asked of a repeating player: not without end.
    static constexpr int kRepeats = 0xFFFF;

    // Logs each failure and returns its code; music stays absent then.
    static HRESULT InitDirectMusic(IDirectSound8* pDirectSound, HWND hWnd);
    static void ShutdownDirectMusic();
    static bool IsDirectMusicReady();

    explicit CMidiPlayer(const char* pszPath);
    ~CMidiPlayer();
    CMidiPlayer(const CMidiPlayer&) = delete;
    CMidiPlayer& operator=(const CMidiPlayer&) = delete;

    static void DeleteAll();
    static int GetCount() { return s_nCount; }
    static CMidiPlayer* GetFirst() { return s_pFirst; }
    CMidiPlayer* GetNext() const { return m_pNext; }

    // E_FAIL without a log line when the file did not load.
    HRESULT Play(int bRepeat);
    HRESULT Stop();
    int IsPlaying() const { return m_bPlaying; }
    int IsRepeating() const { return m_bRepeat; }
    // S_OK when the file loaded and was prepared.
    HRESULT GetResult() const { return m_hrResult; }
    const char* GetPath() const { return m_strPath.c_str(); }

    static HRESULT SetReverb(int bOn);
    static int GetReverb() { return s_bReverb; }
    // Level 1 is +20 dB, 0 is -35 dB, -3 is -200 dB, in hundredths of a
    // decibel truncated toward zero. Read back clamped to 0..1; -1 without
    // the synthesizer.
    static HRESULT SetVolume(float fLevel);
    static float GetVolume();
    // Where the first player's song is, in the file's ticks, within one
    // play of it; 0 when nothing plays.
    static long GetPosition();

private:
    std::string m_strPath;
    std::vector<unsigned char> m_song; // the loaded file; empty when it failed
    int m_bPlaying = 0;
    int m_bRepeat = 0;
    HRESULT m_hrResult = S_OK;
    CMidiPlayer* m_pNext = nullptr;

    static CMidiPlayer* s_pFirst;
    static int s_nCount;
    static int s_bReverb;
};
