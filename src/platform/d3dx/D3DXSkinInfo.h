// The skin of a mesh: its bones, each with the frame name it follows, the
// matrix from mesh space into the bone's space and the vertices it moves
// with their weights. ConvertToIndexedBlendedMesh makes the mesh that a
// vertex program skins with a palette of bone matrices.
#pragma once

#include "platform/d3dx/D3DXMesh.h"
#include "platform/gfx/effects/D3DXBuffer.h"
#include "platform/math/D3DXMath.h"

#include <string>
#include <vector>

constexpr DWORD D3DXMESHOPT_VERTEXCACHE = 0x04000000;

// One draw call of a blended mesh: its faces and vertices, the material it
// came from and the bone in each palette slot (UINT_MAX for an empty slot).
struct D3DXBONECOMBINATION {
    DWORD AttribId;
    DWORD FaceStart;
    DWORD FaceCount;
    DWORD VertexStart;
    DWORD VertexCount;
    DWORD* BoneId;
};

class ID3DXSkinInfo : public platform::gfx::RefCounted {
public:
    // A vertex takes at most this many bones in a blended mesh: the heaviest.
    static constexpr DWORD kMaxInfluences = 4;

    struct Bone {
        std::string name;
        D3DXMATRIX offset;
        std::vector<DWORD> vertices;
        std::vector<float> weights;
    };

    ID3DXSkinInfo(DWORD vertexCount, std::vector<Bone> bones);

    DWORD GetNumBones() const { return DWORD(m_bones.size()); }
    DWORD GetNumVertices() const { return m_vertexCount; }
    // Null past the last bone.
    const char* GetBoneName(DWORD bone) const;
    D3DXMATRIX* GetBoneOffsetMatrix(DWORD bone);
    DWORD GetNumBoneInfluences(DWORD bone) const;
    HRESULT GetBoneInfluence(DWORD bone, DWORD* vertices, float* weights) const;
    // The most bones any one vertex has, before the limit of four.
    HRESULT GetMaxVertexInfluences(DWORD* maxInfluences) const;

    // A copy of mesh (plain positions, any other elements) whose vertices
    // carry their blend weights and palette indices (XYZBn with
    // LASTBETA_UBYTE4, n the most influences of any vertex, at most four;
    // the last weight is what the others leave of 1). Faces are grouped
    // into combinations of at most paletteSize bones; each combination is
    // one attribute of the new mesh, in the order of the table. A face that
    // needs more bones than the palette holds is refused. adjacencyOut,
    // faceRemap and vertexRemap may be null.
    HRESULT ConvertToIndexedBlendedMesh(ID3DXMesh* mesh, DWORD options, DWORD paletteSize,
        const DWORD* adjacencyIn, DWORD* adjacencyOut, DWORD* faceRemap, ID3DXBuffer** vertexRemap,
        DWORD* maxVertexInfluences, DWORD* numBoneCombinations, ID3DXBuffer** boneCombinationTable,
        ID3DXMesh** blendedMesh);

    // Each vertex's bones, heaviest first, at most four, weights summing to 1.
    struct Influence {
        DWORD bone;
        float weight;
    };
    std::vector<std::vector<Influence>> VertexInfluences() const;

protected:
    ~ID3DXSkinInfo() override = default;

private:
    DWORD m_vertexCount;
    std::vector<Bone> m_bones;
};

using LPD3DXSKININFO = ID3DXSkinInfo*;
