// One linked GLSL program with its uniform locations looked up once.
#pragma once

#include <string>
#include <unordered_map>

class QOpenGLFunctions_3_3_Core;

namespace platform::gfx {

// Owns its OpenGL program, so copying is barred: two owners would delete the same name twice.
// Check IsValid() before use.
class GlProgram {
public:
    GlProgram(QOpenGLFunctions_3_3_Core* gl, const std::string& vertex, const std::string& pixel);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool IsValid() const { return m_program != 0; }
    const std::string& Log() const { return m_log; }
    unsigned Name() const { return m_program; }
    int Location(const std::string& name);

private:
    unsigned Compile(unsigned type, const std::string& source);

    // Borrowed, and needed until the destructor has run, since that deletes the program through
    // it.
    QOpenGLFunctions_3_3_Core* m_gl;
    unsigned m_program = 0;
    std::string m_log;
    // Filled by Location() as names are asked for.
    std::unordered_map<std::string, int> m_locations;
};

} // namespace platform::gfx
