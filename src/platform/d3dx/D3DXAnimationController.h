// Plays animation sets on named matrices (the frames of a hierarchy). Each
// track plays one set at its own speed and weight; advancing the time moves
// every enabled track on and writes each registered matrix that an enabled
// track animates, the tracks' poses blended by weight. Matrices no enabled
// track animates are left as they are. A clone shares the sets and the
// matrices but keeps its own time and tracks, so one hierarchy can be posed
// by many controllers in turn.
//
// Track changes can also be keyed on the controller's global time: a speed
// or weight that moves linearly to a new value over a duration, a track
// switched on or off at a moment. Each advance first applies the events
// due by the new time, then moves the tracks on; tracks whose set carries
// callback keys hand the keys they pass to the caller's handler. A clone
// starts without events.
#pragma once

#include "platform/d3dx/D3DXAnimationSet.h"

#include <string>
#include <vector>

struct D3DXTRACK_DESC {
    DWORD Priority;
    float Weight;
    float Speed;
    double Position;
    BOOL Enable;
};

enum D3DXTRANSITION_TYPE {
    D3DXTRANSITION_LINEAR = 0,
    // Eases in and out (a smoothstep of the linear fraction).
    D3DXTRANSITION_EASEINEASEOUT = 1,
};

using D3DXEVENTHANDLE = DWORD;
constexpr D3DXEVENTHANDLE kD3DXNoEvent = 0xFFFFFFFF;

// Told of each callback key a track passes while the controller advances.
class ID3DXAnimationCallbackHandler {
public:
    virtual HRESULT HandleCallback(UINT track, void* callbackData) = 0;

protected:
    ~ID3DXAnimationCallbackHandler() = default;
};

class ID3DXAnimationController : public platform::gfx::RefCounted {
public:
    ID3DXAnimationController(UINT maxOutputs, UINT maxSets, UINT maxTracks, UINT maxEvents);

    // The matrix gets the output's pose; its value now is the pose of any
    // kind of key an animation lacks. Fails past the maximum.
    HRESULT RegisterAnimationOutput(const char* name, D3DXMATRIX* matrix, D3DXVECTOR3* scale,
        D3DXQUATERNION* rotation, D3DXVECTOR3* translation);
    HRESULT RegisterAnimationSet(ID3DXAnimationSet* set);
    // The sets after it move up one index; tracks playing it keep it.
    HRESULT UnregisterAnimationSet(ID3DXAnimationSet* set);

    UINT GetMaxNumAnimationOutputs() const { return m_maxOutputs; }
    UINT GetMaxNumAnimationSets() const { return m_maxSets; }
    UINT GetMaxNumTracks() const { return m_maxTracks; }
    UINT GetMaxNumEvents() const { return m_maxEvents; }
    UINT GetNumAnimationSets() const { return UINT(m_sets.size()); }
    // Each adds a reference for the caller.
    HRESULT GetAnimationSet(UINT index, ID3DXAnimationSet** set) const;
    HRESULT GetAnimationSetByName(const char* name, ID3DXAnimationSet** set) const;
    HRESULT GetTrackAnimationSet(UINT track, ID3DXAnimationSet** set) const;

    HRESULT SetTrackAnimationSet(UINT track, ID3DXAnimationSet* set);
    HRESULT SetTrackEnable(UINT track, BOOL enable);
    HRESULT SetTrackWeight(UINT track, float weight);
    HRESULT SetTrackSpeed(UINT track, float speed);
    HRESULT SetTrackPosition(UINT track, double position);
    HRESULT GetTrackDesc(UINT track, D3DXTRACK_DESC* desc) const;

    // Keyed changes at global time startTime. Speed and weight move from
    // their value at startTime to the new one over duration seconds (a
    // duration of 0 sets it at once). kD3DXNoEvent when the track is out of
    // range or the controller holds its maximum of events.
    D3DXEVENTHANDLE KeyTrackSpeed(UINT track, float newSpeed, double startTime, double duration,
        D3DXTRANSITION_TYPE transition);
    D3DXEVENTHANDLE KeyTrackWeight(UINT track, float newWeight, double startTime, double duration,
        D3DXTRANSITION_TYPE transition);
    D3DXEVENTHANDLE KeyTrackEnable(UINT track, BOOL enable, double startTime);
    // Drops every event of the track, running or waiting; values stay as
    // the events left them.
    HRESULT UnkeyAllTrackEvents(UINT track);
    UINT GetNumEvents() const { return UINT(m_events.size()); }

    double GetTime() const { return m_time; }
    // The global time back to 0; the tracks keep their positions and the
    // events their times.
    HRESULT ResetTime();
    // handler (may be null) hears the callback keys the enabled tracks pass.
    HRESULT AdvanceTime(double elapsed, ID3DXAnimationCallbackHandler* handler);
    HRESULT CloneAnimationController(UINT maxOutputs, UINT maxSets, UINT maxTracks, UINT maxEvents,
        ID3DXAnimationController** clone) const;

protected:
    ~ID3DXAnimationController() override;

private:
    struct Output {
        std::string name;
        D3DXMATRIX* matrix;
        D3DXVECTOR3 scale;
        D3DXQUATERNION rotation;
        D3DXVECTOR3 translation;
    };
    struct Track {
        ID3DXAnimationSet* set = nullptr;
        std::vector<int> animationOfOutput; // per output, -1 when the set leaves it alone
        BOOL enable = FALSE;
        float weight = 1;
        float speed = 1;
        double position = 0;
    };

    enum class EventKind { Speed, Weight, Enable };
    struct Event {
        D3DXEVENTHANDLE handle;
        UINT track;
        EventKind kind;
        double startTime;
        double duration;
        D3DXTRANSITION_TYPE transition;
        float target;         // speed or weight; enable: 0 or 1
        float from = 0;       // the value when the event started
        bool started = false;
    };

    template <class Field>
    HRESULT SetTrackField(UINT track, Field Track::*field, Field value)
    {
        if (track >= m_tracks.size())
            return D3DERR_INVALIDCALL;
        m_tracks[track].*field = value;
        return D3D_OK;
    }
    void MapTrack(Track& track) const;
    void WriteOutputs() const;
    D3DXEVENTHANDLE AddEvent(Event event);
    // Applies the events due by time t; those that are over are dropped.
    void ApplyEvents(double t);
    void ApplyEvent(Event& event, double t);
    void MoveTracks(double elapsed, ID3DXAnimationCallbackHandler* handler);

    UINT m_maxOutputs, m_maxSets, m_maxTracks, m_maxEvents;
    std::vector<Output> m_outputs;
    std::vector<ID3DXAnimationSet*> m_sets;
    std::vector<Track> m_tracks;
    std::vector<Event> m_events;
    D3DXEVENTHANDLE m_nextHandle = 0;
    double m_time = 0;
};

using LPD3DXANIMATIONCONTROLLER = ID3DXAnimationController*;
