/*
 * Compiles a vertex and a pixel source, links them, and keeps the driver's message when a step
 * fails. All of this happens in the constructor, so a failure shows as a program name of zero with
 * text in the log. Uniform locations are looked up later, on first request. The OpenGL context
 * must be current for construction, lookup and destruction.
 */
#include "platform/gfx/gl/GlProgram.h"

#include <QOpenGLFunctions_3_3_Core>

#include <vector>

namespace platform::gfx {

GlProgram::GlProgram(QOpenGLFunctions_3_3_Core* gl, const std::string& vertex, const std::string& pixel)
    : m_gl(gl)
{
    const unsigned vs = Compile(GL_VERTEX_SHADER, vertex);
    // After a vertex failure the pixel source is not compiled, so its message cannot replace the
    // first one in m_log.
    const unsigned fs = vs ? Compile(GL_FRAGMENT_SHADER, pixel) : 0;
    if (!vs || !fs) {
        if (vs)
            m_gl->glDeleteShader(vs);
        return;
    }
    m_program = m_gl->glCreateProgram();
    m_gl->glAttachShader(m_program, vs);
    m_gl->glAttachShader(m_program, fs);
    m_gl->glLinkProgram(m_program);
    // Shaders attached to a program are only marked for deletion here; OpenGL frees them when the
    // program goes.
    m_gl->glDeleteShader(vs);
    m_gl->glDeleteShader(fs);
    GLint linked = 0;
    m_gl->glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
    if (!linked) {
        GLint length = 0;
        m_gl->glGetProgramiv(m_program, GL_INFO_LOG_LENGTH, &length);
        // The extra zeroed byte keeps the text terminated even when the reported length is 0.
        std::vector<char> text(std::size_t(length) + 1);
        m_gl->glGetProgramInfoLog(m_program, length, nullptr, text.data());
        m_log = text.data();
        m_gl->glDeleteProgram(m_program);
        m_program = 0;
    }
}

GlProgram::~GlProgram()
{
    if (m_program)
        m_gl->glDeleteProgram(m_program);
}

unsigned GlProgram::Compile(unsigned type, const std::string& source)
{
    const unsigned shader = m_gl->glCreateShader(type);
    const char* text = source.c_str();
    m_gl->glShaderSource(shader, 1, &text, nullptr);
    m_gl->glCompileShader(shader);
    GLint compiled = 0;
    m_gl->glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled)
        return shader;
    GLint length = 0;
    m_gl->glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(std::size_t(length) + 1);
    m_gl->glGetShaderInfoLog(shader, length, nullptr, log.data());
    m_log = log.data();
    m_gl->glDeleteShader(shader);
    return 0;
}

int GlProgram::Location(const std::string& name)
{
    auto found = m_locations.find(name);
    if (found != m_locations.end())
        return found->second;
    const int location = m_gl->glGetUniformLocation(m_program, name.c_str());
    // A location of -1, for a name the program does not use, is stored as well, so it is asked for
    // only once.
    m_locations.emplace(name, location);
    return location;
}

} // namespace platform::gfx
