// One sound effect: a WAV file from ".\Sounds\", played once or looped
// with a volume, a pan and a frequency. Every sound is kept in one list.
//
// First version: the sounds and their list exist, so components can make
// theirs at start-up; there is no audio output yet, so nothing plays and
// the per-sound calls fail (E_FAIL), as for a sound without a buffer.
#pragma once

#include "platform/win/WinTypes.h"

class CSound {
public:
    explicit CSound(const char* pszFileName);
    ~CSound();
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    HRESULT Play(float fVolume, float fPan, int bLoop);
    void Stop() {}
    int IsPlaying() const { return 0; }
    HRESULT SetVolume(float fVolume);
    HRESULT SetPan(float fPan);
    HRESULT SetFrequency(float fFactor);

    const char* GetPath() const { return m_szPath; }

    // Without audio output the set-up always fails (E_FAIL).
    static HRESULT InitDirectSound(HWND hWnd);
    static void ShutdownDirectSound() {}
    static void DeleteAll();
    static CSound* GetFirst() { return s_pFirst; }
    CSound* GetNext() const { return m_pNext; }

private:
    CSound* m_pPrev = nullptr;
    CSound* m_pNext = nullptr;
    char m_szPath[MAX_PATH] = "";
    // Set when loading starts, so a file that failed is not tried again.
    bool m_bLoadAttempted = false;

    static CSound* s_pFirst;
    static CSound* s_pLast;
};
