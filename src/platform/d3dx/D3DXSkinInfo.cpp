/*
 * Holds a skin as lists of vertices per bone and answers queries from them. The lists are moved in
 * at construction, and a bone number past the end gives null, zero or D3DERR_INVALIDCALL.
 * VertexInfluences turns the lists round into bones per vertex, which is the form
 * ConvertToIndexedBlendedMesh works from.
 */
#include "platform/d3dx/D3DXSkinInfo.h"

#include <algorithm>

ID3DXSkinInfo::ID3DXSkinInfo(DWORD vertexCount, std::vector<Bone> bones)
    : m_vertexCount(vertexCount), m_bones(std::move(bones))
{
}

const char* ID3DXSkinInfo::GetBoneName(DWORD bone) const
{
    return bone < m_bones.size() ? m_bones[bone].name.c_str() : nullptr;
}

D3DXMATRIX* ID3DXSkinInfo::GetBoneOffsetMatrix(DWORD bone)
{
    return bone < m_bones.size() ? &m_bones[bone].offset : nullptr;
}

DWORD ID3DXSkinInfo::GetNumBoneInfluences(DWORD bone) const
{
    return bone < m_bones.size() ? DWORD(m_bones[bone].vertices.size()) : 0;
}

// No sizes are passed, so the caller sizes the vertex array with GetNumBoneInfluences first;
// weights receives the bone's whole weight list.
HRESULT ID3DXSkinInfo::GetBoneInfluence(DWORD bone, DWORD* vertices, float* weights) const
{
    if (bone >= m_bones.size() || !vertices || !weights)
        return D3DERR_INVALIDCALL;
    std::copy(m_bones[bone].vertices.begin(), m_bones[bone].vertices.end(), vertices);
    std::copy(m_bones[bone].weights.begin(), m_bones[bone].weights.end(), weights);
    return D3D_OK;
}

HRESULT ID3DXSkinInfo::GetMaxVertexInfluences(DWORD* maxInfluences) const
{
    if (!maxInfluences)
        return D3DERR_INVALIDCALL;
    std::vector<DWORD> counts(m_vertexCount, 0);
    // Entries of zero weight count here, while VertexInfluences drops them.
    for (const Bone& bone : m_bones)
        for (DWORD v : bone.vertices)
            if (v < m_vertexCount)
                ++counts[v];
    *maxInfluences = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    return D3D_OK;
}

std::vector<std::vector<ID3DXSkinInfo::Influence>> ID3DXSkinInfo::VertexInfluences() const
{
    std::vector<std::vector<Influence>> influences(m_vertexCount);
    for (DWORD b = 0; b < m_bones.size(); ++b)
        for (std::size_t i = 0; i < m_bones[b].vertices.size() && i < m_bones[b].weights.size(); ++i)
            if (m_bones[b].vertices[i] < m_vertexCount && m_bones[b].weights[i] > 0)
                influences[m_bones[b].vertices[i]].push_back({b, m_bones[b].weights[i]});
    // Bones were gathered in ascending order, so the stable sort puts the lower bone first among
    // equal weights. Cutting 0.4, 0.3, 0.1, 0.1, 0.1 to four leaves a sum of 0.9, and 0.4 becomes
    // about 0.444. Only positive weights got in, so a list that isn't empty has a sum above zero.
    for (auto& list : influences) {
        std::stable_sort(list.begin(), list.end(), [](const Influence& a, const Influence& b) {
            return a.weight > b.weight;
        });
        if (list.size() > kMaxInfluences)
            list.resize(kMaxInfluences);
        float sum = 0;
        for (const Influence& i : list)
            sum += i.weight;
        for (Influence& i : list)
            i.weight /= sum;
    }
    return influences;
}
