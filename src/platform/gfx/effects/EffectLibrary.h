// The effect texts embedded in the program (src/resources/effects/*.glsl,
// turned into a table at build time), found by resource number or name, and
// the shared blocks of GLSL they include.
#pragma once

#include <string>
#include <vector>

namespace platform::gfx {

class EffectLibrary {
public:
    // The text of the embedded effect with that resource number, or null.
    static const char* FindById(int resourceId);
    static const char* FindByName(const std::string& name);
    // The body of a shared block ("//! library <name>" on its first line)
    // that effects pull in with "//! include <name>", or null.
    static const char* FindLibrary(const std::string& name);
    static const std::vector<const char*>& All();
};

} // namespace platform::gfx
