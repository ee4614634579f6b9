// An effect text of ours, read into its parts. The text is GLSL in sections
// opened by directive lines:
//   //! effect <name> <resource id>
//   //! common                  uniforms (the effect's parameters) and helpers; helpers
//                              that only vertex programs may use go inside #ifdef DEV_VERTEX
//   //! vertex <name>           a vertex program: void VertexMain()
//   //! pixel <name>            a pixel program: vec4 PixelMain()
//   //! technique <name>
//   //! pass <name> vertex=<v> [pixel=<p>] [shader=1.1|2.0] [define=NAME=VALUE]... [state=STATE:VALUE]...
//   //! macro <NAME> <value>    a value its creator may replace: every NAME in
//                              the text stands for it (uniform initialisers too)
// A pass without a pixel program leaves the colour to the texture stages.
#pragma once

#include "platform/gfx/EffectPassBinding.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace platform::gfx {

struct EffectPassSource {
    std::string name;
    std::string vertex;
    std::string pixel;
    DWORD shaderVersion = 0;  // 0x101 for 1.1, 0x200 for 2.0
    std::vector<std::pair<std::string, std::string>> defines;
    std::vector<std::pair<DWORD, DWORD>> states;
};

struct EffectTechniqueSource {
    std::string name;
    std::vector<EffectPassSource> passes;
};

struct EffectSource {
    std::string name;
    int resourceId = 0;
    std::string common;  // with the parameters' initialisers removed
    std::map<std::string, std::string> vertexPrograms;
    std::map<std::string, std::string> pixelPrograms;
    std::vector<EffectTechniqueSource> techniques;
    std::vector<EffectParameter> parameters;

    // The text with each macro's name replaced by its value: the value given
    // in macros (name, value) when there is one, else the text's own default.
    static std::string ApplyMacros(const std::string& text,
        const std::vector<std::pair<std::string, std::string>>& macros);
    // False, with a message, when the text does not hold together.
    static bool Parse(const std::string& text, EffectSource& effect, std::string& error);
    // The uniforms declared in GLSL text, appended to parameters; stripped
    // receives the text without their initialisers. False, with a message,
    // for a uniform of a type we do not bind.
    static bool ReadParameters(const std::string& text, std::vector<EffectParameter>& parameters,
        std::string& stripped, std::string& error);
};

} // namespace platform::gfx
