// Sound output: the device, its primary buffer and one secondary buffer per
// sound, under the names the program's code uses.
//
// Offers: creating the device (DirectSoundCreate8) on the default output of
// OpenAL Soft, or, when no output device exists, on a silent backend that
// keeps every buffer's state and play position without making a sound; the
// primary buffer's volume as the master volume; static secondary buffers of
// 8- or 16-bit PCM, mono or stereo, with volume (hundredths of a decibel,
// -10000 silent to 0 full), pan (hundredths of a decibel taken off the far
// side), frequency (samples a second), playing once or looped, stopping,
// rewinding, the play position and the playing status, and filling them
// through Lock and Unlock.
// Does not offer: cooperative levels beyond remembering them, 3-D buffers,
// streaming buffers, capture, effects, notifications, or buffer loss (OpenAL
// never loses a buffer, so Restore always succeeds). The primary format is
// remembered, not applied: OpenAL mixes at the output's own rate. Pan acts on
// mono buffers only; OpenAL plays stereo buffers as they are.
#pragma once

#include <vector>

#include "platform/gfx/RefCounted.h"
#include "platform/uuid/Uuid.h"
#include "platform/win/WinTypes.h"

constexpr WORD WAVE_FORMAT_PCM = 1;

// The format record as it sits in a WAV file: 18 bytes, no padding; a
// non-PCM format is followed by cbSize bytes of its own.
#pragma pack(push, 1)
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18);

constexpr DWORD DSSCL_PRIORITY = 2;

constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x01;
constexpr DWORD DSBCAPS_STATIC = 0x02;
constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x20;
constexpr DWORD DSBCAPS_CTRLPAN = 0x40;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x80;

constexpr DWORD DSBPLAY_LOOPING = 0x1;
constexpr DWORD DSBSTATUS_PLAYING = 0x1;
constexpr DWORD DSBSTATUS_BUFFERLOST = 0x2;
constexpr DWORD DSBSTATUS_LOOPING = 0x4;

constexpr LONG DSBVOLUME_MIN = -10000;
constexpr LONG DSBVOLUME_MAX = 0;
constexpr LONG DSBPAN_LEFT = -10000;
constexpr LONG DSBPAN_RIGHT = 10000;
constexpr DWORD DSBFREQUENCY_MIN = 100;
constexpr DWORD DSBFREQUENCY_MAX = 200000;

constexpr HRESULT DSERR_INVALIDPARAM = E_INVALIDARG;
constexpr HRESULT DSERR_CONTROLUNAVAIL = static_cast<HRESULT>(0x8878001Eu);
constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032u);
constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064u);
constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078u);
constexpr HRESULT DSERR_BUFFERLOST = static_cast<HRESULT>(0x88780096u);

struct DSBUFFERDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    WAVEFORMATEX* lpwfxFormat;
    GUID guid3DAlgorithm;
};

class IDirectSoundBuffer8 : public platform::gfx::RefCounted {
public:
    // Primary buffer only: the output format (remembered).
    virtual HRESULT SetFormat(const WAVEFORMATEX* pFormat) = 0;
    virtual HRESULT SetVolume(LONG lVolume) = 0;
    virtual HRESULT GetVolume(LONG* plVolume) = 0;
    virtual HRESULT SetPan(LONG lPan) = 0;
    virtual HRESULT GetPan(LONG* plPan) = 0;
    virtual HRESULT SetFrequency(DWORD dwFrequency) = 0;
    virtual HRESULT GetFrequency(DWORD* pdwFrequency) = 0;
    virtual HRESULT Play(DWORD dwReserved, DWORD dwPriority, DWORD dwFlags) = 0;
    virtual HRESULT Stop() = 0;
    // Positions are byte offsets into the buffer.
    virtual HRESULT SetCurrentPosition(DWORD dwPosition) = 0;
    virtual HRESULT GetCurrentPosition(DWORD* pdwPlay, DWORD* pdwWrite) = 0;
    virtual HRESULT GetStatus(DWORD* pdwStatus) = 0;
    virtual HRESULT Restore() = 0;
    // A static buffer is one block: the second pointer always comes back
    // null. The samples sound from the Unlock on.
    virtual HRESULT Lock(DWORD dwOffset, DWORD dwBytes, void** ppvAudioPtr1, DWORD* pdwAudioBytes1,
                         void** ppvAudioPtr2, DWORD* pdwAudioBytes2, DWORD dwFlags) = 0;
    virtual HRESULT Unlock(void* pvAudioPtr1, DWORD dwAudioBytes1, void* pvAudioPtr2,
                           DWORD dwAudioBytes2) = 0;
};

class IDirectSound8 : public platform::gfx::RefCounted {
public:
    virtual HRESULT SetCooperativeLevel(HWND hWnd, DWORD dwLevel) = 0;
    virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC* pDesc, IDirectSoundBuffer8** ppBuffer,
                                      void* pUnkOuter) = 0;
};

// pGuidDevice must be null (the default device).
HRESULT DirectSoundCreate8(const GUID* pGuidDevice, IDirectSound8** ppDS, void* pUnkOuter);

namespace platform::audio {

// Test seam: while false, DirectSoundCreate8 finds no output device and
// makes the silent backend, as on a machine without sound hardware.
void SetOutputDeviceAvailable(bool bAvailable);
// Whether a device was made on the silent backend.
bool IsSilentDevice(IDirectSound8* pDevice);

// Test seam: while recording, every start of a buffer on the silent
// backend is kept with the volume and pan it starts with, so a test can
// hear what would have sounded. Switching recording on clears the record.
struct SilentPlay {
    const IDirectSoundBuffer8* pBuffer;
    LONG lVolume;
    LONG lPan;
};
void RecordSilentPlays(bool bRecord);
// The plays kept since the last call; the record is emptied.
std::vector<SilentPlay> TakeSilentPlays();

} // namespace platform::audio
