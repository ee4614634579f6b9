/*
 * Wraps an OpenAL capture device that the object owns from Open until its destructor, with Start
 * and Stop bracketing each stretch of capture and Read polling without waiting.
 */
#include "platform/speech/MicrophoneInput.h"

#include "platform/speech/LevelMeter.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace platform::speech {

std::unique_ptr<MicrophoneInput> MicrophoneInput::Open()
{
    // A second of room: the listener empties it every 10 ms.
    ALCdevice* pDevice = alcCaptureOpenDevice(nullptr, LevelMeter::kSampleRate, AL_FORMAT_MONO16,
                                              LevelMeter::kSampleRate);
    if (!pDevice)
        return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<MicrophoneInput>(new MicrophoneInput(pDevice));
}

MicrophoneInput::~MicrophoneInput()
{
    alcCaptureStop(m_pDevice);
    alcCaptureCloseDevice(m_pDevice);
}

void MicrophoneInput::Start()
{
    alcCaptureStart(m_pDevice);
}

void MicrophoneInput::Stop()
{
    alcCaptureStop(m_pDevice);
    // What was captured before the stop belongs to no utterance.
    std::vector<int16_t> stale;
    // Samples stay in the device's buffer after a stop, and the next Read would return them.
    Read(&stale);
}

bool MicrophoneInput::Read(std::vector<int16_t>* pSamples)
{
    ALCint available = 0;
    alcGetIntegerv(m_pDevice, ALC_CAPTURE_SAMPLES, 1, &available);
    if (available > 0) {
        size_t start = pSamples->size();
        // New samples go behind those the caller already holds.
        pSamples->resize(start + static_cast<size_t>(available));
        alcCaptureSamples(m_pDevice, pSamples->data() + start, available);
    }
    return true;
}

} // namespace platform::speech
