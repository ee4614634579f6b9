/*
 * Samples keyframes: given a time in seconds, it finds the keys on either side and blends them
 * into a scale, rotation and translation. The constructor derives the period from the latest key.
 * A track position is meant to go through GetPeriodicPosition first, and the result to GetSRT with
 * an index such as FindAnimation gives. GetSRT turns seconds into ticks and leaves the search to
 * Bracket, which relies on keys sorted by time.
 */
#include "platform/d3dx/D3DXAnimationSet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Reads just the final key, so the keys must be in time order; a list without keys counts as 0.
template <class Value>
std::uint32_t LastTime(const std::vector<std::pair<std::uint32_t, Value>>& keys)
{
    return keys.empty() ? 0 : keys.back().first;
}

// The two keys around tick t and how far t lies between them; false when
// there are no keys.
template <class Value>
bool Bracket(const std::vector<std::pair<std::uint32_t, Value>>& keys, double t, const Value** a, const Value** b,
    float* s)
{
    if (keys.empty())
        return false;
    // Finds the first key strictly later than t, so a key exactly at t becomes the earlier one of
    // the pair, with a fraction of 0.
    auto after = std::upper_bound(keys.begin(), keys.end(), t, [](double time, const auto& key) {
        return time < double(key.first);
    });
    // Outside the keyed span the nearest end key is held, with nothing to blend towards.
    if (after == keys.begin()) {
        *a = *b = &keys.front().second;
        *s = 0;
    } else if (after == keys.end()) {
        *a = *b = &keys.back().second;
        *s = 0;
    } else {
        // The earlier key is at or before t and the later one after it, so the divisor can't be 0.
        // Keys at ticks 10 and 20 with t 15 give 0.5.
        const auto before = after - 1;
        *a = &before->second;
        *b = &after->second;
        *s = float((t - before->first) / double(after->first - before->first));
    }
    return true;
}

} // namespace

// A tick rate that isn't positive falls back to 4800, which keeps the later divisions valid. With
// that rate, a last key at tick 9600 makes a period of 2 seconds.
ID3DXAnimationSet::ID3DXAnimationSet(platform::d3dx::XFileAnimationSet set, double ticksPerSecond)
    : m_set(std::move(set)), m_ticksPerSecond(ticksPerSecond > 0 ? ticksPerSecond : 4800)
{
    std::uint32_t last = 0;
    for (const auto& a : m_set.animations)
        last = std::max({last, LastTime(a.rotations), LastTime(a.scales), LastTime(a.translations),
                         LastTime(a.matrices)});
    m_period = last / m_ticksPerSecond;
}

ID3DXAnimationSet::ID3DXAnimationSet(const ID3DXAnimationSet& source, UINT numCallbackKeys,
    const D3DXKEY_CALLBACK* callbackKeys)
    : m_set(source.m_set), m_ticksPerSecond(source.m_ticksPerSecond), m_period(source.m_period),
      m_callbacks(source.m_callbacks)
{
    if (callbackKeys)
        m_callbacks.insert(m_callbacks.end(), callbackKeys, callbackKeys + numCallbackKeys);
    // The stable sort keeps keys of equal time in order, those of the source before the added
    // ones.
    std::stable_sort(m_callbacks.begin(), m_callbacks.end(),
        [](const D3DXKEY_CALLBACK& a, const D3DXKEY_CALLBACK& b) { return a.Time < b.Time; });
}

double ID3DXAnimationSet::GetPeriodicPosition(double position) const
{
    if (m_period <= 0 || !std::isfinite(position))
        return 0;
    // fmod keeps the sign of the position, so a negative one is moved up by a period: with period
    // 2, -0.5 plays at 1.5, and 2 plays at 0.
    const double p = std::fmod(position, m_period);
    return p < 0 ? p + m_period : p;
}

HRESULT ID3DXAnimationSet::GetAnimationNameByIndex(UINT index, const char** name) const
{
    if (index >= m_set.animations.size() || !name)
        return D3DERR_INVALIDCALL;
    *name = m_set.animations[index].frameName.c_str();
    return D3D_OK;
}

// With duplicate names the first animation wins; a null name finds nothing.
int ID3DXAnimationSet::FindAnimation(const char* frameName) const
{
    for (std::size_t i = 0; i < m_set.animations.size(); ++i)
        if (frameName && m_set.animations[i].frameName == frameName)
            return int(i);
    return -1;
}

HRESULT ID3DXAnimationSet::GetSRT(double periodicPosition, UINT index, D3DXVECTOR3* scale,
    D3DXQUATERNION* rotation, D3DXVECTOR3* translation) const
{
    if (index >= m_set.animations.size() || !scale || !rotation || !translation)
        return D3DERR_INVALIDCALL;
    const platform::d3dx::XFileAnimation& animation = m_set.animations[index];
    const double t = periodicPosition * m_ticksPerSecond;
    float s = 0;
    const D3DXMATRIX *ma = nullptr, *mb = nullptr;
    // Matrix keys take precedence: when there are any, the separate scale, rotation and
    // translation keys aren't read.
    if (Bracket(animation.matrices, t, &ma, &mb, &s)) {
        // Matrix keys are taken apart and their parts blended.
        D3DXVECTOR3 sa, sb, ta, tb;
        D3DXQUATERNION ra, rb;
        D3DXMatrixDecompose(&sa, &ra, &ta, ma);
        D3DXMatrixDecompose(&sb, &rb, &tb, mb);
        D3DXVec3Lerp(scale, &sa, &sb, s);
        D3DXVec3Lerp(translation, &ta, &tb, s);
        D3DXQuaternionSlerp(rotation, &ra, &rb, s);
        return D3D_OK;
    }
    const D3DXVECTOR3 *va = nullptr, *vb = nullptr;
    if (Bracket(animation.scales, t, &va, &vb, &s))
        D3DXVec3Lerp(scale, va, vb, s);
    if (Bracket(animation.translations, t, &va, &vb, &s))
        D3DXVec3Lerp(translation, va, vb, s);
    const D3DXQUATERNION *qa = nullptr, *qb = nullptr;
    if (Bracket(animation.rotations, t, &qa, &qb, &s)) {
        D3DXQuaternionSlerp(rotation, qa, qb, s);
        D3DXQuaternionNormalize(rotation, rotation);
    }
    return D3D_OK;
}

HRESULT D3DXCompressAnimationSet(ID3DXAnimationSet* source, float lossiness, UINT numCallbackKeys,
    const D3DXKEY_CALLBACK* callbackKeys, ID3DXAnimationSet** compressed)
{
    // The lossiness test is written as a negated range so that NaN is refused too.
    if (!source || !compressed || !(lossiness >= 0 && lossiness <= 1) || (numCallbackKeys && !callbackKeys))
        return D3DERR_INVALIDCALL;
    *compressed = new ID3DXAnimationSet(*source, numCallbackKeys, callbackKeys);
    return D3D_OK;
}
