// The skin and animation objects of an X file: a skinned mesh's SkinWeights,
// the ticks per second of the key times, and animation sets of per-frame
// animations with their keys.
#include "platform/d3dx/XFileParser.h"

#include <algorithm>
#include <cmath>

namespace platform::d3dx {
namespace {

// Key types of AnimationKey and the number of values each key carries.
enum : std::uint32_t { kRotationKey = 0, kScaleKey = 1, kPositionKey = 2, kMatrixKey = 4 };

// Doubles as the test for known types: 0 stands for any other value, 3 for instance, and
// ParseAnimationKey refuses the file on it.
std::uint32_t ValuesOfKeyType(std::uint32_t type)
{
    switch (type) {
    case kRotationKey: return 4;
    case kScaleKey:
    case kPositionKey: return 3;
    case kMatrixKey: return 16;
    default: return 0;
    }
}

template <class Value>
void SortByTime(std::vector<std::pair<std::uint32_t, Value>>* keys)
{
    // The sort is stable so that keys sharing a time keep the order the file gave them.
    std::stable_sort(keys->begin(), keys->end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

} // namespace

// Needs the mesh's positions to be read already, since each vertex index is checked against their
// number; InfluencesByPosition later relies on that check.
bool XFileParser::ParseSkinWeights(FileMesh* mesh)
{
    XFileBone bone;
    std::uint32_t count = 0;
    if (!OpenObject(nullptr) || !NextString(&bone.frameName) || !NextCount(&count))
        return false;
    bone.weights.resize(count);
    // The file holds two lists, first all the vertex indices and then all the weights, so each
    // pair is filled in two passes.
    for (auto& weight : bone.weights)
        if (!NextIndex(&weight.first, mesh->positions.size()))
            return false;
    for (auto& weight : bone.weights)
        if (!NextFloat(&weight.second))
            return false;
    for (int i = 0; i < 16; ++i)
        if (!NextFloat(&(&bone.offset._11)[i]))
            return false;
    mesh->bones.push_back(std::move(bone));
    return CloseObject();
}

bool XFileParser::ParseTicksPerSecond(double* ticks)
{
    double value = 0;
    // A rate may be fractional, so this reads a plain number rather than a count; *ticks keeps its
    // old value unless the number is finite and above zero.
    if (!OpenObject(nullptr) || !NextNumber(&value) || !std::isfinite(value) || value <= 0)
        return false;
    *ticks = value;
    return CloseObject();
}

bool XFileParser::ParseAnimationKey(XFileAnimation* animation)
{
    std::uint32_t type = 0, keys = 0;
    if (!OpenObject(nullptr) || !NextInteger(&type) || !NextCount(&keys) || ValuesOfKeyType(type) == 0)
        return false;
    for (std::uint32_t k = 0; k < keys; ++k) {
        std::uint32_t time = 0, count = 0;
        float v[16];
        // Each key repeats its number of values. Holding it to the key type also keeps the loop
        // below within v, whose 16 places are what a matrix needs.
        if (!NextInteger(&time) || !NextInteger(&count) || count != ValuesOfKeyType(type))
            return false;
        for (std::uint32_t i = 0; i < count; ++i)
            if (!NextFloat(&v[i]))
                return false;
        switch (type) {
        // The file puts w first and D3DXQUATERNION takes it last: the values 1, 0, 0, 0 become (0,
        // 0, 0, 1), no rotation.
        case kRotationKey: animation->rotations.push_back({time, D3DXQUATERNION(v[1], v[2], v[3], v[0])}); break;
        case kScaleKey: animation->scales.push_back({time, D3DXVECTOR3(v[0], v[1], v[2])}); break;
        case kPositionKey: animation->translations.push_back({time, D3DXVECTOR3(v[0], v[1], v[2])}); break;
        default: animation->matrices.push_back({time, D3DXMATRIX(v)}); break;
        }
    }
    return CloseObject();
}

bool XFileParser::ParseAnimation(XFileAnimation* animation)
{
    const bool ok = OpenObject(nullptr) &&
        ParseBody([&](const std::string& word) { return word == "AnimationKey" ? ParseAnimationKey(animation) : SkipObject(); },
            [&] { return ParseReference(&animation->frameName); });
    if (!ok)
        return false;
    // Sorted only here because an animation may hold several AnimationKey objects of one type,
    // which all append to the same list.
    SortByTime(&animation->rotations);
    SortByTime(&animation->scales);
    SortByTime(&animation->translations);
    SortByTime(&animation->matrices);
    return true;
}

bool XFileParser::ParseAnimationSet(std::vector<XFileAnimationSet>* sets)
{
    // The set is built aside and joins sets only once its closing brace has been read.
    XFileAnimationSet set;
    const bool ok = OpenObject(&set.name) && ParseBody([&](const std::string& word) {
        if (word != "Animation")
            return SkipObject();
        XFileAnimation animation;
        if (!ParseAnimation(&animation))
            return false;
        // An animation that names no frame moves nothing.
        if (!animation.frameName.empty())
            set.animations.push_back(std::move(animation));
        return true;
    });
    if (!ok)
        return false;
    sets->push_back(std::move(set));
    return true;
}

} // namespace platform::d3dx
