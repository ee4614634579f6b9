#include "platform/gfx/gl/GlContext.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>
#include <QSurfaceFormat>
#include <QWindow>

#include <map>

namespace platform::gfx {

namespace {

std::map<void*, QWindow*>& PresentWindows()
{
    static std::map<void*, QWindow*> windows;
    return windows;
}

QSurfaceFormat CoreFormat()
{
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setSwapInterval(0);  // presenting never waits for the display
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    return format;
}

} // namespace

void PreparePresentWindow(QWindow* window)
{
    window->setSurfaceType(QSurface::OpenGLSurface);
    window->setFormat(CoreFormat());
}

void SetPresentWindow(void* window, QWindow* qtWindow)
{
    if (qtWindow) {
        PresentWindows()[window] = qtWindow;
        return;
    }
    // A context may stay current on the window after presenting; it must
    // not outlive the window there.
    QOpenGLContext* current = QOpenGLContext::currentContext();
    auto found = PresentWindows().find(window);
    if (found != PresentWindows().end() && current && current->surface() == found->second)
        current->doneCurrent();
    PresentWindows().erase(window);
}

QWindow* FindPresentWindow(void* window)
{
    auto found = PresentWindows().find(window);
    return found == PresentWindows().end() ? nullptr : found->second;
}

GlContext::GlContext() = default;

GlContext::~GlContext()
{
    if (m_context)
        m_context->doneCurrent();
}

bool GlContext::Create()
{
    if (!QGuiApplication::instance())
        return false;
    m_context = std::make_unique<QOpenGLContext>();
    m_context->setFormat(CoreFormat());
    if (!m_context->create())
        return false;
    m_surface = std::make_unique<QOffscreenSurface>();
    m_surface->setFormat(m_context->format());
    m_surface->create();
    if (!m_context->makeCurrent(m_surface.get()))
        return false;
    m_functions = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(m_context.get());
    return m_functions && m_functions->initializeOpenGLFunctions();
}

void GlContext::MakeCurrent()
{
    // Drawing goes to framebuffers of ours, so any surface will do: staying
    // on the window the last present used spares switching the context's
    // drawable twice a frame, which costs the window's buffers every time.
    if (QOpenGLContext::currentContext() != m_context.get())
        m_context->makeCurrent(m_surface.get());
}

bool GlContext::MakeCurrentOn(QWindow* window)
{
    if (!window || !window->handle())
        return false;
    // Drawing straight into the window asks for it before every draw.
    if (QOpenGLContext::currentContext() == m_context.get() && m_context->surface() == window)
        return true;
    return m_context->makeCurrent(window);
}

void GlContext::SwapBuffers(QWindow* window)
{
    m_context->swapBuffers(window);
}

QOpenGLFunctions* GlContext::Basic() const
{
    return m_context->functions();
}

bool GlContext::HasExtension(const char* name) const
{
    return m_context->hasExtension(name);
}

unsigned GlContext::DefaultFramebuffer() const
{
    return m_context->defaultFramebufferObject();
}

} // namespace platform::gfx
