// Simulation time. Every timer lives in one program-wide list; the first one
// created is the master, read once per frame for the simulation clock. The
// others (one per flight) run in step with it: stopping or starting the master
// stops or starts them all, and a fixed time step set on the master applies to
// all. Stops nest: a timer runs only once it has been started as often as it
// was stopped. Main thread only.
#pragma once

#include "platform/win/WinTypes.h"

class CTimer {
public:
    CTimer();
    ~CTimer();
    CTimer(const CTimer&) = delete;
    CTimer& operator=(const CTimer&) = delete;

    static CTimer* GetMasterTimer() { return s_pFirst; }
    static void StartMaster();
    static void StopMaster();

    void Start();
    void Stop();
    bool IsStopped() const;
    // Time restarts at 0 (and stays 0 while stopped); rate scales it.
    void Reset(float fRate);

    float GetTime();
    // Returns the time; elapsed is the time since the previous GetTimes.
    float GetTimes(float* pfElapsed, LONGLONG* pllTicks, LONGLONG* pllTicksPerSecond);
    float GetAbsoluteTime() const;
    float GetFixedTimeStep() const { return m_fFixedTimeStep; }
    void SetFixedTimeStep(float fStep);
    float GetRate() const { return m_fRate; }

private:
    bool IsMaster() const { return this == s_pFirst; }
    bool IsRunning() const { return m_nStopCount == 0; }
    LONGLONG ReadCounter() const;
    float ReadClock() const;
    void AdvanceCurrent();
    void RecordStop();
    void ResumeFromStop();

    int m_nNumber = 0;
    CTimer* m_pPrev = nullptr;
    CTimer* m_pNext = nullptr;

    BOOL m_bCounterAvailable = FALSE;
    // Performance-counter instants, in counts.
    LONGLONG m_llCurrent = 0;
    LONGLONG m_llFrequency = 0;
    LONGLONG m_llStop = 0;
    LONGLONG m_llLastElapsed = 0;
    LONGLONG m_llBase = 0;
    // Millisecond-clock instants, in seconds, used without a counter.
    float m_fCurrentTime = 0;
    float m_fLastElapsedTime = 0;
    float m_fBaseTime = 0;
    float m_fStopTime = 0;

    float m_fRate = 1.0f;
    int m_nStopCount = 0;
    float m_fFixedTimeStep = 0;

    static int s_nTimers;
    static CTimer* s_pFirst;
    static CTimer* s_pLast;
};
