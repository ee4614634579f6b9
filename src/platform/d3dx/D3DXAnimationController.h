// Plays animation sets on named matrices (the frames of a hierarchy). Each
// track plays one set at its own speed and weight; advancing the time moves
// every enabled track on and writes each registered matrix that an enabled
// track animates, the tracks' poses blended by weight. Matrices no enabled
// track animates are left as they are. A clone shares the sets and the
// matrices but keeps its own time and tracks, so one hierarchy can be posed
// by many controllers in turn.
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

class ID3DXAnimationController : public platform::gfx::RefCounted {
public:
    ID3DXAnimationController(UINT maxOutputs, UINT maxSets, UINT maxTracks, UINT maxEvents);

    // The matrix gets the output's pose; its value now is the pose of any
    // kind of key an animation lacks. Fails past the maximum.
    HRESULT RegisterAnimationOutput(const char* name, D3DXMATRIX* matrix, D3DXVECTOR3* scale,
        D3DXQUATERNION* rotation, D3DXVECTOR3* translation);
    HRESULT RegisterAnimationSet(ID3DXAnimationSet* set);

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

    double GetTime() const { return m_time; }
    // The global time back to 0; the tracks keep their positions.
    HRESULT ResetTime();
    // handler: accepted, no events are kept.
    HRESULT AdvanceTime(double elapsed, void* handler);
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

    UINT m_maxOutputs, m_maxSets, m_maxTracks, m_maxEvents;
    std::vector<Output> m_outputs;
    std::vector<ID3DXAnimationSet*> m_sets;
    std::vector<Track> m_tracks;
    double m_time = 0;
};

using LPD3DXANIMATIONCONTROLLER = ID3DXAnimationController*;
