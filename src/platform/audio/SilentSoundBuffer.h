// A buffer of the silent backend: it sounds nowhere, but its play position
// moves with the performance counter at the buffer's frequency, so a
// one-shot sound stops when it would have ended and looping wraps around.
#pragma once

#include "platform/audio/SoundBuffer.h"

namespace platform::audio {

class SilentSoundBuffer : public SoundBuffer {
public:
    explicit SilentSoundBuffer(const DSBUFFERDESC& desc) : SoundBuffer(desc) {}

protected:
    void ApplyVolume() override {}
    void ApplyPan() override {}
    void ApplyFrequency() override;
    void ApplySamples() override {}
    void StartPlaying() override;
    void StopPlaying() override;
    bool IsPlayingNow() override;
    DWORD QueryPosition() override;
    void MovePosition(DWORD dwPosition) override;

private:
    // Byte offset reached by now; ends a one-shot sound that has run out.
    DWORD Advance();
    static double Seconds();

    bool m_bPlaying = false;
    DWORD m_dwPosition = 0;
    double m_fSince = 0; // when m_dwPosition was last brought up to date
};

} // namespace platform::audio
