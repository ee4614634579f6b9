// The GLSL around every program: the shared vertex inputs and outputs, the
// fixed-function emulation (lights, material, fog, texture stages) and the
// pixel epilogue (alpha test, fog) that effect programs share with it.
#pragma once

#include <string>

namespace platform::gfx {

struct GlFixedFunctionKey;

class GlShaderSources {
public:
    // A vertex program's text: the prelude, then body, which defines
    // VertexMain() and writes oD0, oD1, oT0-oT3, oFog and SetClipPosition().
    // constants (a key's, or empty) replace the uniforms of the same names.
    static std::string Vertex(const std::string& body, bool flat, const std::string& constants = {});
    // A pixel program's text: body defines vec4 PixelMain() from the same
    // inputs and samplers samp0-samp3.
    static std::string Pixel(const std::string& body, bool flat, const std::string& constants = {});
    // A pixel program that only writes one grey, to measure what drawing
    // costs without any pixel work.
    static std::string FlatPixel();

    // The fixed-function bodies for one state, or with a null key the single
    // program that reads every state from uniforms.
    static std::string FixedFunctionVertex(const GlFixedFunctionKey* key);
    static std::string FixedFunctionPixel(const GlFixedFunctionKey* key);
};

} // namespace platform::gfx
