// An animation set read from an X file: for each animated frame (by name)
// its scale, rotation and translation keys. Times are in the file's ticks;
// the set turns them into seconds and loops over its period, the time of
// its last key.
#pragma once

#include "platform/d3dx/XFileScene.h"
#include "platform/gfx/RefCounted.h"
#include "platform/math/D3DXMath.h"

#include <string>
#include <vector>

class ID3DXAnimationSet : public platform::gfx::RefCounted {
public:
    ID3DXAnimationSet(platform::d3dx::XFileAnimationSet set, double ticksPerSecond);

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

protected:
    ~ID3DXAnimationSet() override = default;

private:
    platform::d3dx::XFileAnimationSet m_set;
    double m_ticksPerSecond;
    double m_period = 0;
};

using LPD3DXANIMATIONSET = ID3DXAnimationSet*;
