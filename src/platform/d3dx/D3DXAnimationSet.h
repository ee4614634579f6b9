// An animation set read from an X file: for each animated frame (by name)
// its scale, rotation and translation keys. Times are in the file's ticks;
// the set turns them into seconds and loops over its period, the time of
// its last key. A set may also carry callback keys: moments of its period,
// each with a pointer the controller hands to a callback handler when a
// track playing the set passes it.
#pragma once

#include "platform/d3dx/XFileScene.h"
#include "platform/gfx/RefCounted.h"
#include "platform/math/D3DXMath.h"

#include <cmath>
#include <string>
#include <vector>

// A callback key: Time in the set's source ticks.
struct D3DXKEY_CALLBACK {
    float Time;
    void* pCallbackData;
};

class ID3DXAnimationSet : public platform::gfx::RefCounted {
public:
    ID3DXAnimationSet(platform::d3dx::XFileAnimationSet set, double ticksPerSecond);
    // The same keys with callback keys added, sorted by time.
    ID3DXAnimationSet(const ID3DXAnimationSet& source, UINT numCallbackKeys, const D3DXKEY_CALLBACK* callbackKeys);

    const char* GetName() const { return m_set.name.c_str(); }
    // Seconds; 0 for a set whose keys all lie at time 0.
    double GetPeriod() const { return m_period; }
    // The position within the period that a track position plays.
    double GetPeriodicPosition(double position) const;
    UINT GetNumAnimations() const { return UINT(m_set.animations.size()); }
    HRESULT GetAnimationNameByIndex(UINT index, const char** name) const;
    // Index of the animation of that frame, or -1.
    int FindAnimation(const char* frameName) const;
    // The pose of animation index at a periodic position; a kind of key
    // the animation lacks leaves that output as it was given.
    HRESULT GetSRT(double periodicPosition, UINT index, D3DXVECTOR3* scale, D3DXQUATERNION* rotation,
        D3DXVECTOR3* translation) const;

    double GetSourceTicksPerSecond() const { return m_ticksPerSecond; }
    UINT GetNumCallbackKeys() const { return UINT(m_callbacks.size()); }
    // Calls visit(data) for each callback key a track passes going from
    // position from to position to (seconds, to > from): keys after from up
    // to and including to, in order, at most one period's worth.
    template <class Visit>
    void ForEachCallbackPassed(double from, double to, Visit visit) const;

protected:
    ~ID3DXAnimationSet() override = default;

private:
    platform::d3dx::XFileAnimationSet m_set;
    double m_ticksPerSecond;
    double m_period = 0;
    std::vector<D3DXKEY_CALLBACK> m_callbacks; // by time
};

template <class Visit>
void ID3DXAnimationSet::ForEachCallbackPassed(double from, double to, Visit visit) const
{
    if (m_callbacks.empty() || m_period <= 0 || !(to > from))
        return;
    // A long step (a figure catching up on its start time) sounds each key
    // once, not once per period passed.
    if (to - from > m_period)
        from = to - m_period;
    double periodStart = std::floor(from / m_period) * m_period;
    for (; periodStart <= to; periodStart += m_period) {
        for (const D3DXKEY_CALLBACK& key : m_callbacks) {
            const double at = periodStart + key.Time / m_ticksPerSecond;
            if (at > from && at <= to)
                visit(key.pCallbackData);
        }
    }
}

using LPD3DXANIMATIONSET = ID3DXAnimationSet*;

// A compact copy of source for playing, with the callback keys added. Our
// sets are small, so the copy keeps every key whatever the lossiness
// (0 to 1) allows. The caller owns the copy's reference.
HRESULT D3DXCompressAnimationSet(ID3DXAnimationSet* source, float lossiness, UINT numCallbackKeys,
    const D3DXKEY_CALLBACK* callbackKeys, ID3DXAnimationSet** compressed);
