#include "platform/audio/OpenAlSoundBuffer.h"

#include "platform/audio/SoundDevice.h"

#include <AL/al.h>

#include <cmath>

namespace platform::audio {
namespace {

ALenum AlFormatOf(const WAVEFORMATEX& format)
{
    if (format.nChannels == 1)
        return format.wBitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return format.wBitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

} // namespace

OpenAlSoundBuffer::OpenAlSoundBuffer(SoundDevice* pDevice, const DSBUFFERDESC& desc)
    : SoundBuffer(desc)
{
    m_pDevice.Reset(pDevice);
    pDevice->MakeCurrent();
    if (IsPrimary())
        return;
    alGenSources(1, &m_source);
    alGenBuffers(1, &m_buffer);
    // Heard as it is, wherever the listener stands: distance and direction
    // are worked out by the program and arrive as volume and pan.
    alSourcei(m_source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(m_source, AL_ROLLOFF_FACTOR, 0.0f);
    alSource3f(m_source, AL_POSITION, 0.0f, 0.0f, -1.0f);
    ApplySamples();
}

OpenAlSoundBuffer::~OpenAlSoundBuffer()
{
    m_pDevice->MakeCurrent();
    if (m_source) {
        alSourceStop(m_source);
        alDeleteSources(1, &m_source);
    }
    if (m_buffer)
        alDeleteBuffers(1, &m_buffer);
}

void OpenAlSoundBuffer::ApplyVolume()
{
    m_pDevice->MakeCurrent();
    if (IsPrimary())
        alListenerf(AL_GAIN, GainOf(GetVolumeValue()));
    else
        alSourcef(m_source, AL_GAIN, GainOf(GetVolumeValue()));
}

void OpenAlSoundBuffer::ApplyPan()
{
    // OpenAL pans a mono source by its direction. The far side should lose
    // |pan| hundredths of a decibel: a direction whose sideways part is
    // (1 - g) / (1 + g), g the far side's gain, comes close to that.
    const float g = GainOf(-std::abs(GetPanValue()));
    float x = (1.0f - g) / (1.0f + g);
    if (GetPanValue() < 0)
        x = -x;
    m_pDevice->MakeCurrent();
    alSource3f(m_source, AL_POSITION, x, 0.0f, -std::sqrt(1.0f - x * x));
}

void OpenAlSoundBuffer::ApplyFrequency()
{
    const DWORD rate = GetFormat().nSamplesPerSec ? GetFormat().nSamplesPerSec : 1;
    m_pDevice->MakeCurrent();
    alSourcef(m_source, AL_PITCH, static_cast<float>(GetFrequencyValue()) / rate);
}

void OpenAlSoundBuffer::ApplySamples()
{
    m_pDevice->MakeCurrent();
    // A buffer cannot take new data while a source holds it.
    ALint state = AL_STOPPED;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    alSourceStop(m_source);
    alSourcei(m_source, AL_BUFFER, 0);
    const std::vector<BYTE>& samples = GetSamples();
    alBufferData(m_buffer, AlFormatOf(GetFormat()), samples.data(),
                 static_cast<ALsizei>(samples.size()),
                 static_cast<ALsizei>(GetFormat().nSamplesPerSec));
    alSourcei(m_source, AL_BUFFER, static_cast<ALint>(m_buffer));
    if (state == AL_PLAYING)
        alSourcePlay(m_source);
}

void OpenAlSoundBuffer::StartPlaying()
{
    m_pDevice->MakeCurrent();
    alSourcei(m_source, AL_LOOPING, IsLooping() ? AL_TRUE : AL_FALSE);
    alSourcePlay(m_source);
}

void OpenAlSoundBuffer::StopPlaying()
{
    m_pDevice->MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING)
        alSourcePause(m_source);
}

bool OpenAlSoundBuffer::IsPlayingNow()
{
    m_pDevice->MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

DWORD OpenAlSoundBuffer::QueryPosition()
{
    m_pDevice->MakeCurrent();
    ALint offset = 0;
    alGetSourcei(m_source, AL_BYTE_OFFSET, &offset);
    return offset < 0 ? 0 : static_cast<DWORD>(offset);
}

void OpenAlSoundBuffer::MovePosition(DWORD dwPosition)
{
    m_pDevice->MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    // A source that ran out has forgotten its place; rewinding it makes it
    // start from the beginning again, which is where it goes anyway.
    if (state == AL_STOPPED && dwPosition == 0) {
        alSourceRewind(m_source);
        return;
    }
    alSourcei(m_source, AL_BYTE_OFFSET, static_cast<ALint>(dwPosition));
}

} // namespace platform::audio
