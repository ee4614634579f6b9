// What a backend needs to draw with an effect pass: its programs' texts and
// the current values of the effect's parameters.
#pragma once

#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

class IDirect3DTexture9;

namespace platform::gfx {

enum class ParameterType { Float, Int, Bool, Vector, Matrix, Sampler };

struct EffectParameter {
    std::string name;
    std::string glslType;
    ParameterType type = ParameterType::Float;
    int elements = 1;   // array length; 1 for a single value
    int floatsPerElement = 1;
    std::vector<float> values;  // ints and bools kept as floats
    IDirect3DTexture9* texture = nullptr;  // samplers set with SetTexture
};

struct EffectPassBinding {
    std::string effectName;
    std::string techniqueName;
    std::string passName;
    // Keys identifying the programs; the same key means the same source.
    std::string vertexKey;
    std::string pixelKey;  // empty: the fixed texture stages colour the pixel
    std::string vertexSource;
    std::string pixelSource;
    const std::vector<EffectParameter>* parameters = nullptr;
};

} // namespace platform::gfx
