// Sound effects: each a WAV file from ".\Sounds\" held whole in a sound
// buffer, played once or looped with a volume, a pan and a frequency. Beside
// the sounds: the sound set-up, the master volume and the mute switch (both
// kept in the registry section "Sound"), the rule that turns where a source
// is into a volume and a pan, and the "Sound control" dialog.
//
// Volumes run from 0 (silent) to 1 (full), pans from -1 (left) to 1
// (right), frequencies are factors of the file's sample rate. Every sound is
// kept in one list, in the order made; sounds made before the set-up load at
// their first play. Main thread only.
#pragma once

#include "platform/audio/DirectSound.h"
#include "platform/math/D3DXMath.h"
#include "platform/win/WinTypes.h"

#include <vector>

class CSound {
public:
    explicit CSound(const char* pszFileName);
    ~CSound();
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    // Muted or without sound set-up: plays nothing and returns S_OK.
    // Playing a sound that is playing starts it over.
    HRESULT Play(float fVolume, float fPan, int bLoop);
    void Stop();
    int IsPlaying() const;
    // E_FAIL when the sound has no buffer.
    HRESULT SetVolume(float fVolume);
    HRESULT SetPan(float fPan);
    HRESULT SetFrequency(float fFactor);

    const char* GetPath() const { return m_szPath; }
    // The file's format record with its extra bytes; null before loading.
    const WAVEFORMATEX* GetFormat() const;
    IDirectSoundBuffer8* GetBuffer() const { return m_pBuffer; }

    static HRESULT InitDirectSound(HWND hWnd);
    // Writes the settings back (when the set-up read them) and lets go of
    // the device; after DeleteAll.
    static void ShutdownDirectSound();
    static void DeleteAll();
    static IDirectSound8* GetDirectSound() { return s_pDirectSound; }
    static CSound* GetFirst() { return s_pFirst; }
    // Whether the sound is still in the list (DeleteAll empties it).
    static bool IsListed(const CSound* pSound);
    CSound* GetNext() const { return m_pNext; }

    static int IsMuted() { return s_bMuted; }
    // Muting stops every sound; unmuting starts none again.
    static void SetMuted(int bMuted);
    // -1 without a device.
    static float GetMasterVolume();
    static HRESULT SetMasterVolume(float fVolume);

    // 1 with the volume and pan of a source heard from the listener (a
    // camera's world matrix: first row right, third row ahead), 0 when the
    // source is out of earshot.
    static int ComputeVolumePan(const D3DXMATRIX* pSource, const D3DXMATRIX* pListener,
                                float* pfVolume, float* pfPan);
    static HRESULT PlayAt(CSound* pSound, const D3DXMATRIX* pSource, const D3DXMATRIX* pListener);

    static void OpenSoundDialog(HWND hParent);

private:
    HRESULT Load();
    // The file's samples as 16-bit PCM; false when it is missing, refused
    // or damaged.
    bool ReadSamples(std::vector<BYTE>* pSamples, WAVEFORMATEX* pPcm);
    HRESULT FillBuffer();
    HRESULT RestoreBuffer(DWORD dwStatus);
    // Says once that the file failed, unless the reader has said why.
    void LogLoadFailure(const char* pszName);

    CSound* m_pPrev = nullptr;
    CSound* m_pNext = nullptr;
    char m_szPath[MAX_PATH] = "";
    // Set when loading starts, so a file that failed is not tried again.
    bool m_bLoadAttempted = false;
    // Whether its failure has been said, by the reader or by this sound.
    bool m_bFailureSaid = false;
    IDirectSoundBuffer8* m_pBuffer = nullptr;
    DWORD m_dwBufferSize = 0;
    std::vector<BYTE> m_format;

    static CSound* s_pFirst;
    static CSound* s_pLast;
    static IDirectSound8* s_pDirectSound;
    static IDirectSoundBuffer8* s_pPrimaryBuffer;
    static int s_bMuted;
    static bool s_bSettingsRead;
};
