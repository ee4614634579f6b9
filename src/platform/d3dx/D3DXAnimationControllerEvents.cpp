// The animation controller's keyed track events and the callback keys its
// tracks pass as they move on.
#include "platform/d3dx/D3DXAnimationController.h"

#include <algorithm>

namespace {

// For f from 0 to 1 the curve starts and ends flat: 0.25 gives 0.15625, 0.5 stays 0.5, and 0 and 1
// map to themselves.
float Smoothstep(float f) { return f * f * (3 - 2 * f); }

} // namespace

D3DXEVENTHANDLE ID3DXAnimationController::AddEvent(Event event)
{
    if (event.track >= m_tracks.size() || m_events.size() >= m_maxEvents)
        return kD3DXNoEvent;
    // Handles count up and wrap past the marker for none.
    event.handle = m_nextHandle;
    // After handle 0xFFFFFFFE the count goes back to 0, so a keyed event's handle can't be
    // mistaken for kD3DXNoEvent.
    m_nextHandle = m_nextHandle + 1 == kD3DXNoEvent ? 0 : m_nextHandle + 1;
    m_events.push_back(event);
    return event.handle;
}

D3DXEVENTHANDLE ID3DXAnimationController::KeyTrackSpeed(UINT track, float newSpeed, double startTime,
    double duration, D3DXTRANSITION_TYPE transition)
{
    // A negative duration becomes 0, which ApplyEvent takes as a jump straight to the target. The
    // handle given here is a placeholder that AddEvent overwrites.
    return AddEvent({0, track, EventKind::Speed, startTime, std::max(duration, 0.0), transition, newSpeed});
}

D3DXEVENTHANDLE ID3DXAnimationController::KeyTrackWeight(UINT track, float newWeight, double startTime,
    double duration, D3DXTRANSITION_TYPE transition)
{
    return AddEvent({0, track, EventKind::Weight, startTime, std::max(duration, 0.0), transition, newWeight});
}

D3DXEVENTHANDLE ID3DXAnimationController::KeyTrackEnable(UINT track, BOOL enable, double startTime)
{
    return AddEvent({0, track, EventKind::Enable, startTime, 0.0, D3DXTRANSITION_LINEAR, enable ? 1.0f : 0.0f});
}

HRESULT ID3DXAnimationController::UnkeyAllTrackEvents(UINT track)
{
    if (track >= m_tracks.size())
        return D3DERR_INVALIDCALL;
    std::erase_if(m_events, [track](const Event& e) { return e.track == track; });
    return D3D_OK;
}

void ID3DXAnimationController::ApplyEvents(double t)
{
    // In keying order, so of two events on one value the later keyed wins.
    for (Event& event : m_events)
        if (t >= event.startTime)
            ApplyEvent(event, t);
    // Dropping comes after applying, so even an event whose whole span lies inside one advance
    // still puts its final value on the track.
    std::erase_if(m_events, [t](const Event& e) { return e.started && t >= e.startTime + e.duration; });
}

void ID3DXAnimationController::ApplyEvent(Event& event, double t)
{
    Track& track = m_tracks[event.track];
    if (event.kind == EventKind::Enable) {
        track.enable = event.target != 0 ? TRUE : FALSE;
        event.started = true;
        return;
    }
    float& value = event.kind == EventKind::Speed ? track.speed : track.weight;
    // The starting value is taken once, at the first advance that reaches the event, so later
    // advances blend from a fixed point and not from their own results.
    if (!event.started) {
        event.from = value;
        event.started = true;
    }
    // Capping at 1 keeps a late advance from overshooting, and a duration of 0 avoids the
    // division. Start 2, duration 4 and t 3 give 0.25: a weight going from 1 to 3 is then 1.5 when
    // linear, 1.3125 when eased.
    float f = event.duration > 0 ? float(std::min((t - event.startTime) / event.duration, 1.0)) : 1.0f;
    if (event.transition == D3DXTRANSITION_EASEINEASEOUT)
        f = Smoothstep(f);
    value = event.from + (event.target - event.from) * f;
}

void ID3DXAnimationController::MoveTracks(double elapsed, ID3DXAnimationCallbackHandler* handler)
{
    for (UINT i = 0; i < m_tracks.size(); ++i) {
        Track& track = m_tracks[i];
        if (!track.enable)
            continue;
        const double from = track.position;
        // The position isn't wrapped to the set's period here; ForEachCallbackPassed needs the
        // unwrapped span to find keys across a loop. A track moving backwards passes no callback
        // keys.
        track.position += elapsed * track.speed;
        if (handler && track.set)
            track.set->ForEachCallbackPassed(from, track.position,
                [handler, i](void* data) { handler->HandleCallback(i, data); });
    }
}
