/*
 * Picks the WAV file or the microphone by the configured input kind and returns it, or null with a
 * reason.
 */
#include "platform/speech/AudioInput.h"

#include "platform/speech/MicrophoneInput.h"
#include "platform/speech/SpeechInput.h"
#include "platform/speech/WaveFileInput.h"

namespace platform::speech {

std::unique_ptr<AudioInput> AudioInput::Open(std::string* pError)
{
    if (GetSpeechInputKind() == SpeechInputKind::WaveFile) {
        std::vector<int16_t> samples;
        // The samples are dropped here; this load serves to report an unreadable file at once.
        if (!WaveFileInput::Load(GetSpeechWaveFile(), &samples, pError))
            return nullptr;
        return std::make_unique<WaveFileInput>();
    }
    std::unique_ptr<AudioInput> pMicrophone = MicrophoneInput::Open();
    if (!pMicrophone)
        *pError = "there is no microphone";
    return pMicrophone;
}

} // namespace platform::speech
