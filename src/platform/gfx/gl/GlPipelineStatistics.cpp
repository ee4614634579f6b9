#include "platform/gfx/gl/GlPipelineStatistics.h"

#include <QOpenGLFunctions_3_3_Core>

namespace platform::gfx {

namespace {

// The targets of the pipeline-statistics queries (core since OpenGL 4.6),
// and the samples that passed the depth and stencil tests (core): the
// pixels written, beside the pixel programs run.
constexpr int kQueries = 4;
constexpr GLenum kTargets[kQueries] = {0x82F4 /* fragment invocations */, 0x82F0 /* vertex invocations */,
    0x82EF /* primitives submitted */, GL_SAMPLES_PASSED};

} // namespace

GlPipelineStatistics::~GlPipelineStatistics() = default;

void GlPipelineStatistics::Init(QOpenGLFunctions_3_3_Core* gl, bool driverCounts)
{
    m_gl = gl;
    m_driverCounts = driverCounts;
    if (m_driverCounts)
        m_gl->glGenQueries(kQueries, m_queries);
}

void GlPipelineStatistics::Release()
{
    if (m_gl && m_driverCounts)
        m_gl->glDeleteQueries(kQueries, m_queries);
    m_driverCounts = false;
}

void GlPipelineStatistics::Begin()
{
    m_gl->glFinish();
    if (m_driverCounts)
        for (int i = 0; i < kQueries; ++i)
            m_gl->glBeginQuery(kTargets[i], m_queries[i]);
    m_start = std::chrono::steady_clock::now();
}

void GlPipelineStatistics::End(DrawStatistics statistics)
{
    if (m_driverCounts)
        for (int i = 0; i < kQueries; ++i)
            m_gl->glEndQuery(kTargets[i]);
    m_gl->glFinish();
    statistics.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    statistics.counted = m_driverCounts;
    if (m_driverCounts) {
        GLuint64 values[kQueries] = {};
        for (int i = 0; i < kQueries; ++i)
            m_gl->glGetQueryObjectui64v(m_queries[i], GL_QUERY_RESULT, &values[i]);
        statistics.fragments = values[0];
        statistics.vertices = values[1];
        statistics.primitives = values[2];
        statistics.samplesPassed = values[3];
    }
    if (const auto& hook = DeviceTestHooks::Get().drawStatistics)
        hook(statistics);
}

} // namespace platform::gfx
