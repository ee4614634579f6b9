/*
 * Reads a whole WAV file into memory, averages its channels, resamples it and hands it over in one
 * Read. Start loads the samples and marks them pending; the first Read appends them and clears the
 * mark, and later ones return false until the next Start. A file that fails to load looks to Read
 * like one already played.
 */
#include "platform/speech/WaveFileInput.h"

#include "platform/audio/WaveFile.h"
#include "platform/speech/LevelMeter.h"
#include "platform/speech/SpeechInput.h"

#include <cstring>

namespace platform::speech {

namespace {

std::vector<int16_t> MixToMono(const std::vector<BYTE>& bytes, int channels)
{
    // Whole frames only: 10 bytes of stereo give 2 frames, and the last 2 bytes are dropped.
    size_t frames = bytes.size() / (2 * static_cast<size_t>(channels));
    std::vector<int16_t> interleaved(frames * static_cast<size_t>(channels));
    std::memcpy(interleaved.data(), bytes.data(), interleaved.size() * 2);
    std::vector<int16_t> mono(frames);
    for (size_t i = 0; i < frames; ++i) {
        // Summed as int: 30000 + 30000 does not fit 16 bits, while the average does.
        int sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += interleaved[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
        mono[i] = static_cast<int16_t>(sum / channels);
    }
    return mono;
}

// Linear interpolation is enough here: speech sits far below either rate's
// limit, and the decoder's own filters do the rest.
std::vector<int16_t> Resample(const std::vector<int16_t>& samples, DWORD rate)
{
    if (rate == LevelMeter::kSampleRate || samples.empty())
        return samples;
    // Input samples per output sample: at 24000 Hz it is 1.5, so 6 samples become 4 and out[1]
    // lies halfway between samples 1 and 2.
    double step = static_cast<double>(rate) / LevelMeter::kSampleRate;
    size_t count = static_cast<size_t>(static_cast<double>(samples.size()) / step);
    std::vector<int16_t> out(count);
    for (size_t i = 0; i < count; ++i) {
        double position = static_cast<double>(i) * step;
        size_t index = static_cast<size_t>(position);
        double fraction = position - static_cast<double>(index);
        // Upsampling can reach past the final sample, which is then repeated: 4 samples at 8000 Hz
        // put out[7] at position 3.5.
        int16_t next = index + 1 < samples.size() ? samples[index + 1] : samples[index];
        out[i] = static_cast<int16_t>(samples[index] + fraction * (next - samples[index]));
    }
    return out;
}

} // namespace

bool WaveFileInput::Load(const std::string& nativePath, std::vector<int16_t>* pSamples, std::string* pError)
{
    platform::audio::WaveFile file;
    std::vector<BYTE> bytes;
    WAVEFORMATEX format{};
    // Zero channels or a zero rate must stop here, because mixing and resampling divide by values
    // taken from them.
    if (!file.Open(nativePath) || !file.ReadPcm16(&bytes, &format) || format.nChannels == 0
        || format.nSamplesPerSec == 0) {
        const std::string& reason = file.GetReadFailure();
        *pError = "the WAV file " + nativePath + " cannot be read" + (reason.empty() ? "" : ": " + reason);
        return false;
    }
    *pSamples = Resample(MixToMono(bytes, format.nChannels), format.nSamplesPerSec);
    return true;
}

void WaveFileInput::Start()
{
    std::string error;
    m_bPending = Load(GetSpeechWaveFile(), &m_samples, &error);
}

void WaveFileInput::Stop()
{
    m_bPending = false;
}

bool WaveFileInput::Read(std::vector<int16_t>* pSamples)
{
    if (!m_bPending)
        return false;
    pSamples->insert(pSamples->end(), m_samples.begin(), m_samples.end());
    m_bPending = false;
    return true;
}

} // namespace platform::speech
