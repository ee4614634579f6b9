// Background music from a Standard MIDI file, with an optional reverb and a
// master volume.
//
// First version: silent. There is no synthesizer yet, so a player keeps its
// file name and whether it plays, and the master volume is kept as the
// synthesizer would hold it (hundredths of a decibel) so that it reads back
// as it was set. Main thread only.
#pragma once

#include "platform/win/WinTypes.h"

#include <string>

class CMidiPlayer {
public:
    explicit CMidiPlayer(const char* pszPath);
    ~CMidiPlayer();
    CMidiPlayer(const CMidiPlayer&) = delete;
    CMidiPlayer& operator=(const CMidiPlayer&) = delete;

    static void DeleteAll();
    static int GetCount() { return s_nCount; }
    static CMidiPlayer* GetFirst() { return s_pFirst; }
    CMidiPlayer* GetNext() const { return m_pNext; }

    HRESULT Play(int bRepeat);
    HRESULT Stop();
    int IsPlaying() const { return m_bPlaying; }
    int IsRepeating() const { return m_bRepeat; }
    const char* GetPath() const { return m_strPath.c_str(); }

    static HRESULT SetReverb(int bOn);
    static int GetReverb() { return s_bReverb; }
    // Level 1 is +20 dB, 0 is -35 dB, -3 is -200 dB; read back clamped to
    // 0..1, -1 before any level was set.
    static HRESULT SetVolume(float fLevel);
    static float GetVolume();

private:
    std::string m_strPath;
    int m_bPlaying = 0;
    int m_bRepeat = 0;
    CMidiPlayer* m_pNext = nullptr;

    static CMidiPlayer* s_pFirst;
    static int s_nCount;
    static int s_bReverb;
    static bool s_bHasVolume;
    static long s_nMasterVolume;
};
