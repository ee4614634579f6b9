#include "platform/d3dx/D3DXAnimationController.h"

#include <cstring>

ID3DXAnimationController::ID3DXAnimationController(UINT maxOutputs, UINT maxSets, UINT maxTracks, UINT maxEvents)
    : m_maxOutputs(maxOutputs), m_maxSets(maxSets), m_maxTracks(maxTracks), m_maxEvents(maxEvents),
      m_tracks(maxTracks)
{
}

ID3DXAnimationController::~ID3DXAnimationController()
{
    for (Track& track : m_tracks)
        if (track.set)
            track.set->Release();
    for (ID3DXAnimationSet* set : m_sets)
        set->Release();
}

HRESULT ID3DXAnimationController::RegisterAnimationOutput(const char* name, D3DXMATRIX* matrix, D3DXVECTOR3*,
    D3DXQUATERNION*, D3DXVECTOR3*)
{
    if (!name || !matrix || m_outputs.size() >= m_maxOutputs)
        return D3DERR_INVALIDCALL;
    Output output{name, matrix, D3DXVECTOR3(1, 1, 1), D3DXQUATERNION(0, 0, 0, 1), D3DXVECTOR3(0, 0, 0)};
    if (FAILED(D3DXMatrixDecompose(&output.scale, &output.rotation, &output.translation, matrix))) {
        output.scale = D3DXVECTOR3(1, 1, 1);
        output.rotation = D3DXQUATERNION(0, 0, 0, 1);
    }
    m_outputs.push_back(output);
    for (Track& track : m_tracks)
        MapTrack(track);
    return D3D_OK;
}

HRESULT ID3DXAnimationController::RegisterAnimationSet(ID3DXAnimationSet* set)
{
    if (!set || m_sets.size() >= m_maxSets)
        return D3DERR_INVALIDCALL;
    set->AddRef();
    m_sets.push_back(set);
    return D3D_OK;
}

HRESULT ID3DXAnimationController::UnregisterAnimationSet(ID3DXAnimationSet* set)
{
    for (auto it = m_sets.begin(); set && it != m_sets.end(); ++it) {
        if (*it == set) {
            m_sets.erase(it);
            set->Release();
            return D3D_OK;
        }
    }
    return D3DERR_INVALIDCALL;
}

HRESULT ID3DXAnimationController::GetAnimationSet(UINT index, ID3DXAnimationSet** set) const
{
    if (!set || index >= m_sets.size())
        return D3DERR_INVALIDCALL;
    *set = m_sets[index];
    (*set)->AddRef();
    return D3D_OK;
}

HRESULT ID3DXAnimationController::GetAnimationSetByName(const char* name, ID3DXAnimationSet** set) const
{
    for (UINT i = 0; name && i < m_sets.size(); ++i)
        if (std::strcmp(m_sets[i]->GetName(), name) == 0)
            return GetAnimationSet(i, set);
    return D3DERR_NOTFOUND;
}

HRESULT ID3DXAnimationController::GetTrackAnimationSet(UINT track, ID3DXAnimationSet** set) const
{
    if (!set || track >= m_tracks.size() || !m_tracks[track].set)
        return D3DERR_INVALIDCALL;
    *set = m_tracks[track].set;
    (*set)->AddRef();
    return D3D_OK;
}

void ID3DXAnimationController::MapTrack(Track& track) const
{
    track.animationOfOutput.assign(m_outputs.size(), -1);
    if (!track.set)
        return;
    for (std::size_t o = 0; o < m_outputs.size(); ++o)
        track.animationOfOutput[o] = track.set->FindAnimation(m_outputs[o].name.c_str());
}

HRESULT ID3DXAnimationController::SetTrackAnimationSet(UINT track, ID3DXAnimationSet* set)
{
    if (track >= m_tracks.size())
        return D3DERR_INVALIDCALL;
    if (set)
        set->AddRef();
    if (m_tracks[track].set)
        m_tracks[track].set->Release();
    m_tracks[track].set = set;
    MapTrack(m_tracks[track]);
    return D3D_OK;
}

HRESULT ID3DXAnimationController::SetTrackEnable(UINT track, BOOL enable)
{
    return SetTrackField(track, &Track::enable, enable);
}

HRESULT ID3DXAnimationController::SetTrackWeight(UINT track, float weight)
{
    return SetTrackField(track, &Track::weight, weight);
}

HRESULT ID3DXAnimationController::SetTrackSpeed(UINT track, float speed)
{
    return SetTrackField(track, &Track::speed, speed);
}

HRESULT ID3DXAnimationController::SetTrackPosition(UINT track, double position)
{
    return SetTrackField(track, &Track::position, position);
}

HRESULT ID3DXAnimationController::GetTrackDesc(UINT track, D3DXTRACK_DESC* desc) const
{
    if (!desc || track >= m_tracks.size())
        return D3DERR_INVALIDCALL;
    const Track& t = m_tracks[track];
    *desc = {0, t.weight, t.speed, t.position, t.enable};
    return D3D_OK;
}

HRESULT ID3DXAnimationController::ResetTime()
{
    m_time = 0;
    return D3D_OK;
}

HRESULT ID3DXAnimationController::AdvanceTime(double elapsed, ID3DXAnimationCallbackHandler* handler)
{
    m_time += elapsed;
    ApplyEvents(m_time);
    MoveTracks(elapsed, handler);
    WriteOutputs();
    return D3D_OK;
}

// Each output takes the weighted blend of the poses the enabled tracks give it.
void ID3DXAnimationController::WriteOutputs() const
{
    for (std::size_t o = 0; o < m_outputs.size(); ++o) {
        const Output& output = m_outputs[o];
        D3DXVECTOR3 scale = output.scale, translation = output.translation;
        D3DXQUATERNION rotation = output.rotation;
        float total = 0;
        for (const Track& track : m_tracks) {
            if (!track.enable || !track.set || track.weight <= 0 || track.animationOfOutput[o] < 0)
                continue;
            D3DXVECTOR3 s = output.scale, t = output.translation;
            D3DXQUATERNION r = output.rotation;
            track.set->GetSRT(track.set->GetPeriodicPosition(track.position), UINT(track.animationOfOutput[o]), &s,
                &r, &t);
            const float share = track.weight / (total + track.weight);
            if (total == 0) {
                scale = s, rotation = r, translation = t;
            } else {
                D3DXVec3Lerp(&scale, &scale, &s, share);
                D3DXVec3Lerp(&translation, &translation, &t, share);
                D3DXQuaternionSlerp(&rotation, &rotation, &r, share);
            }
            total += track.weight;
        }
        if (total == 0)
            continue;
        D3DXMATRIX s, r, t;
        D3DXMatrixScaling(&s, scale.x, scale.y, scale.z);
        D3DXMatrixRotationQuaternion(&r, &rotation);
        D3DXMatrixTranslation(&t, translation.x, translation.y, translation.z);
        *output.matrix = s * r * t;
    }
}

HRESULT ID3DXAnimationController::CloneAnimationController(UINT maxOutputs, UINT maxSets, UINT maxTracks,
    UINT maxEvents, ID3DXAnimationController** clone) const
{
    if (!clone || maxOutputs < m_outputs.size() || maxSets < m_sets.size())
        return D3DERR_INVALIDCALL;
    auto* copy = new ID3DXAnimationController(maxOutputs, maxSets, maxTracks, maxEvents);
    copy->m_outputs = m_outputs;
    for (ID3DXAnimationSet* set : m_sets)
        copy->RegisterAnimationSet(set);
    for (UINT i = 0; i < maxTracks && i < m_tracks.size(); ++i) {
        const Track& t = m_tracks[i];
        copy->SetTrackAnimationSet(i, t.set);
        copy->m_tracks[i].enable = t.enable;
        copy->m_tracks[i].weight = t.weight;
        copy->m_tracks[i].speed = t.speed;
        copy->m_tracks[i].position = t.position;
    }
    copy->m_time = m_time;
    *clone = copy;
    return D3D_OK;
}
