/*
 * Simulates playback by working out the position from elapsed time whenever it is asked for; no
 * thread or timer runs. Each operation that depends on the position calls Advance first, which
 * adds the time since the last call and restarts the count from now. Starts can also be recorded
 * in a list shared by all silent buffers.
 */
#include "platform/audio/SilentSoundBuffer.h"

#include "platform/time/Clock.h"

namespace platform::audio {

double SilentSoundBuffer::Seconds()
{
    LARGE_INTEGER frequency{}, count{};
    if (!QueryPerformanceFrequency(&frequency) || !QueryPerformanceCounter(&count)
        || frequency.QuadPart == 0)
        return timeGetTime() / 1000.0;
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

DWORD SilentSoundBuffer::Advance()
{
    const double now = Seconds();
    if (!m_bPlaying) {
        m_fSince = now;
        return m_dwPosition;
    }
    const DWORD size = static_cast<DWORD>(GetSamples().size());
    const DWORD block = GetFormat().nBlockAlign ? GetFormat().nBlockAlign : 1;
    const double bytes = (now - m_fSince) * GetFrequencyValue() * block;
    // Works in whole sample blocks. From position 100 with blocks of 4, 10.5 elapsed bytes reach
    // 110.5 - 2 = 108.5; looping in 104 bytes, that wraps to 4.
    const double reached = m_dwPosition + bytes - static_cast<DWORD>(bytes) % block;
    m_fSince = now;
    if (size == 0 || (!IsLooping() && reached >= size)) {
        m_bPlaying = false;
        m_dwPosition = 0;
    } else {
        const auto wrapped = static_cast<unsigned long long>(reached) % size;
        m_dwPosition = static_cast<DWORD>(wrapped - wrapped % block);
    }
    return m_dwPosition;
}

void SilentSoundBuffer::ApplyFrequency() { Advance(); }

namespace {

bool s_bRecording = false;
std::vector<SilentPlay> s_plays;

} // namespace

void RecordSilentPlays(bool bRecord)
{
    s_bRecording = bRecord;
    if (bRecord)
        s_plays.clear();
}

std::vector<SilentPlay> TakeSilentPlays()
{
    std::vector<SilentPlay> plays;
    plays.swap(s_plays);
    return plays;
}

void SilentSoundBuffer::StartPlaying()
{
    // Restarts the count while still stopped, so idle time is not taken as played.
    Advance();
    m_bPlaying = true;
    if (s_bRecording)
        s_plays.push_back({this, GetVolumeValue(), GetPanValue()});
}

void SilentSoundBuffer::StopPlaying()
{
    Advance();
    m_bPlaying = false;
}

bool SilentSoundBuffer::IsPlayingNow()
{
    Advance();
    return m_bPlaying;
}

DWORD SilentSoundBuffer::QueryPosition() { return Advance(); }

void SilentSoundBuffer::MovePosition(DWORD dwPosition)
{
    Advance();
    m_dwPosition = dwPosition;
}

} // namespace platform::audio
