// The GLSL around every program: the shared vertex inputs and outputs, the
// fixed-function emulation (lights, material, fog, texture stages) and the
// pixel epilogue (alpha test, fog) that effect programs share with it.
#pragma once

#include <string>

namespace platform::gfx {

class GlShaderSources {
public:
    // A vertex program's text: the prelude, then body, which defines
    // VertexMain() and writes oD0, oD1, oT0-oT3, oFog and SetClipPosition().
    static std::string Vertex(const std::string& body, bool flat);
    // A pixel program's text: body defines vec4 PixelMain() from the same
    // inputs and samplers samp0-samp3.
    static std::string Pixel(const std::string& body, bool flat);

    static const char* FixedFunctionVertex();
    static const char* FixedFunctionPixel();
};

} // namespace platform::gfx
