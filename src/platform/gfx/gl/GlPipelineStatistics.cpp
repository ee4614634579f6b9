#include "platform/gfx/gl/GlPipelineStatistics.h"

#include <QOpenGLFunctions_3_3_Core>

namespace platform::gfx {

namespace {

// The targets of the pipeline-statistics queries (core since OpenGL 4.6).
constexpr GLenum kTargets[3] = {0x82F4 /* fragment invocations */, 0x82F0 /* vertex invocations */,
    0x82EF /* primitives submitted */};

} // namespace

GlPipelineStatistics::~GlPipelineStatistics() = default;

void GlPipelineStatistics::Init(QOpenGLFunctions_3_3_Core* gl, bool driverCounts)
{
    m_gl = gl;
    m_driverCounts = driverCounts;
    if (m_driverCounts)
        m_gl->glGenQueries(3, m_queries);
}

void GlPipelineStatistics::Release()
{
    if (m_gl && m_driverCounts)
        m_gl->glDeleteQueries(3, m_queries);
    m_driverCounts = false;
}

void GlPipelineStatistics::Begin()
{
    m_gl->glFinish();
    if (m_driverCounts)
        for (int i = 0; i < 3; ++i)
            m_gl->glBeginQuery(kTargets[i], m_queries[i]);
    m_start = std::chrono::steady_clock::now();
}

void GlPipelineStatistics::End(DrawStatistics statistics)
{
    if (m_driverCounts)
        for (int i = 0; i < 3; ++i)
            m_gl->glEndQuery(kTargets[i]);
    m_gl->glFinish();
    statistics.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    statistics.counted = m_driverCounts;
    if (m_driverCounts) {
        GLuint64 values[3] = {};
        for (int i = 0; i < 3; ++i)
            m_gl->glGetQueryObjectui64v(m_queries[i], GL_QUERY_RESULT, &values[i]);
        statistics.fragments = values[0];
        statistics.vertices = values[1];
        statistics.primitives = values[2];
    }
    if (const auto& hook = DeviceTestHooks::Get().drawStatistics)
        hook(statistics);
}

} // namespace platform::gfx
