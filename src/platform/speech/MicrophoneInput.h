// The default capture device through OpenAL, at 16 kHz mono 16-bit.
#pragma once

#include "platform/speech/AudioInput.h"

struct ALCdevice_struct;

namespace platform::speech {

class MicrophoneInput final : public AudioInput {
public:
    // Null when there is no capture device.
    static std::unique_ptr<MicrophoneInput> Open();
    ~MicrophoneInput() override;

    void Start() override;
    void Stop() override;
    bool Read(std::vector<int16_t>* pSamples) override;

private:
    explicit MicrophoneInput(ALCdevice_struct* pDevice) : m_pDevice(pDevice) {}

    ALCdevice_struct* m_pDevice;
};

} // namespace platform::speech
