/*
 * Measures time that can be paused, scaled and stepped, as the distance between a current or stop
 * instant and a base instant. It uses the performance counter in whole counts, or the millisecond
 * clock in float seconds where there is no counter; each timer picks one when it is created.
 * Timers link themselves into a shared list, and the head passes its stops, starts and fixed step
 * down to the rest. A pause is taken out by moving the base forward on resume, so readers need no
 * record of past pauses.
 */
#include "app/services/Timer.h"

#include "platform/time/Clock.h"
#include "platform/win/MessageBox.h"

int CTimer::s_nTimers = 0;
CTimer* CTimer::s_pFirst = nullptr;
CTimer* CTimer::s_pLast = nullptr;

CTimer::CTimer()
{
    m_nNumber = s_nTimers++;
    m_pPrev = s_pLast;
    if (s_pLast)
        s_pLast->m_pNext = this;
    else
        s_pFirst = this;
    s_pLast = this;

    // The timer must be in the list by now, since IsMaster compares with its head. A follower
    // takes over the master's stop count: created while the master is stopped twice, it begins at
    // 2 and runs again at the master's second start.
    if (!IsMaster()) {
        m_nStopCount = s_pFirst->m_nStopCount;
        m_fFixedTimeStep = s_pFirst->m_fFixedTimeStep;
    }
    LARGE_INTEGER frequency;
    m_bCounterAvailable = QueryPerformanceFrequency(&frequency);
    m_llFrequency = frequency.QuadPart;

    if (m_nStopCount > 0) {
        // The base stays 0, so until Reset the time reads as the raw clock;
        // every owner resets its timer right after creating it.
        RecordStop();
    } else {
        m_llCurrent = ReadCounter();
        m_llBase = m_llLastElapsed = m_llCurrent;
        m_fCurrentTime = ReadClock();
        m_fBaseTime = m_fLastElapsedTime = m_fCurrentTime;
    }
}

// Unlinks the timer from the list. If it was the master, the next timer becomes the head and so
// the master.
CTimer::~CTimer()
{
    (m_pPrev ? m_pPrev->m_pNext : s_pFirst) = m_pNext;
    (m_pNext ? m_pNext->m_pPrev : s_pLast) = m_pPrev;
    --s_nTimers;
}

void CTimer::StartMaster()
{
    if (s_pFirst)
        s_pFirst->Start();
}

void CTimer::StopMaster()
{
    if (s_pFirst)
        s_pFirst->Stop();
}

LONGLONG CTimer::ReadCounter() const
{
    LARGE_INTEGER now{};
    if (m_bCounterAvailable)
        QueryPerformanceCounter(&now);
    return now.QuadPart;
}

float CTimer::ReadClock() const { return timeGetTime() * 0.001f; }

void CTimer::RecordStop()
{
    if (m_bCounterAvailable)
        m_llCurrent = m_llStop = m_llLastElapsed = ReadCounter();
    else
        m_fCurrentTime = m_fStopTime = m_fLastElapsedTime = ReadClock();
}

void CTimer::ResumeFromStop()
{
    if (m_bCounterAvailable) {
        LONGLONG now = ReadCounter();
        // Moves the base by the length of the pause. With base 100, stop 150 and now 400 the base
        // becomes 350, so the time is still 50 counts, as it was at the stop.
        m_llBase += now - m_llStop;
        m_llStop = 0;
        // Elapsed time counts from here, so the pause does not come out as one long step.
        m_llLastElapsed = m_llCurrent = now;
    } else {
        float now = ReadClock();
        m_fBaseTime += now - m_fStopTime;
        m_fStopTime = 0;
        m_fLastElapsedTime = m_fCurrentTime = now;
    }
}

void CTimer::Stop()
{
    // Under a fixed step both Stop and Start leave the counts as they are.
    if (m_fFixedTimeStep != 0)
        return;
    if (IsMaster())
        for (CTimer* timer = m_pNext; timer; timer = timer->m_pNext)
            timer->Stop();
    // Only the step from 0 to 1 records the instant; a nested stop must not move it.
    if (++m_nStopCount == 1)
        RecordStop();
}

void CTimer::Start()
{
    if (m_fFixedTimeStep != 0)
        return;
    if (m_nStopCount <= 0) {
        MessageBox(nullptr, "Attempt to start timer when timer not stopped.", "CTimer::Start()",
                   MB_OK);
        return;
    }
    if (IsMaster())
        for (CTimer* timer = m_pNext; timer; timer = timer->m_pNext)
            timer->Start();
    if (--m_nStopCount == 0)
        ResumeFromStop();
}

bool CTimer::IsStopped() const
{
    if (IsMaster() || !s_pFirst)
        return m_nStopCount > 0;
    // A follower's count includes the master's stops, so only the surplus is its own: 2 against 1
    // is stopped, 1 against 1 is not.
    return m_nStopCount > s_pFirst->m_nStopCount;
}

void CTimer::Reset(float fRate)
{
    if (m_bCounterAvailable) {
        // For a stopped timer the origin is the stop instant, which makes its time 0 until
        // ResumeFromStop shifts the base.
        LONGLONG origin = IsRunning() ? ReadCounter() : m_llStop;
        if (IsRunning())
            m_llCurrent = origin;
        m_llBase = m_llLastElapsed = origin;
    } else {
        float origin = IsRunning() ? ReadClock() : m_fStopTime;
        if (IsRunning())
            m_fCurrentTime = origin;
        m_fBaseTime = m_fLastElapsedTime = origin;
    }
    m_fRate = fRate;
}

void CTimer::AdvanceCurrent()
{
    if (m_bCounterAvailable) {
        // Each read moves the time on by one step, so the number of reads sets the pace: at
        // 1,000,000 counts a second a step of 0.25 adds 250,000.
        if (m_fFixedTimeStep != 0)
            m_llCurrent += static_cast<LONGLONG>(m_llFrequency * static_cast<double>(m_fFixedTimeStep));
        else
            m_llCurrent = ReadCounter();
    } else {
        m_fCurrentTime = m_fFixedTimeStep != 0 ? m_fCurrentTime + m_fFixedTimeStep : ReadClock();
    }
}

float CTimer::GetTime()
{
    if (m_bCounterAvailable) {
        LONGLONG instant = m_llStop;
        if (IsRunning()) {
            AdvanceCurrent();
            instant = m_llCurrent;
        }
        // The instants are subtracted as integers first, which keeps small differences exact
        // however large the counter is.
        return static_cast<float>(static_cast<double>(instant - m_llBase) * m_fRate / m_llFrequency);
    }
    float instant = m_fStopTime;
    if (IsRunning()) {
        AdvanceCurrent();
        instant = m_fCurrentTime;
    }
    return (instant - m_fBaseTime) * m_fRate;
}

float CTimer::GetTimes(float* pfElapsed, LONGLONG* pllTicks, LONGLONG* pllTicksPerSecond)
{
    if (m_bCounterAvailable) {
        LONGLONG instant = m_llStop;
        if (IsRunning()) {
            AdvanceCurrent();
            instant = m_llCurrent;
        }
        *pfElapsed = static_cast<float>(static_cast<double>(instant - m_llLastElapsed) * m_fRate /
                                        m_llFrequency);
        m_llLastElapsed = instant;
        *pllTicks = static_cast<LONGLONG>(static_cast<double>(instant - m_llBase) * m_fRate);
        *pllTicksPerSecond = m_llFrequency;
        return static_cast<float>(static_cast<double>(*pllTicks) / m_llFrequency);
    }
    float instant = m_fStopTime;
    if (IsRunning()) {
        AdvanceCurrent();
        instant = m_fCurrentTime;
    }
    *pfElapsed = (instant - m_fLastElapsedTime) * m_fRate;
    m_fLastElapsedTime = instant;
    float time = (instant - m_fBaseTime) * m_fRate;
    *pllTicks = static_cast<LONGLONG>(static_cast<double>(time) * 1'000'000.0);
    *pllTicksPerSecond = 1'000'000;
    return time;
}

float CTimer::GetAbsoluteTime() const
{
    // Reads the clock directly, so stops, rate, base and fixed step have no effect here.
    if (m_bCounterAvailable)
        return static_cast<float>(static_cast<double>(ReadCounter()) / m_llFrequency);
    return ReadClock();
}

void CTimer::SetFixedTimeStep(float fStep)
{
    m_fFixedTimeStep = fStep;
    if (IsMaster())
        for (CTimer* timer = m_pNext; timer; timer = timer->m_pNext)
            timer->SetFixedTimeStep(fStep);
}
