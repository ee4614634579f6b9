// The OpenGL 3.3 core context the device draws with, current on an
// offscreen surface, or on a window's surface while presenting.
#pragma once

#include <memory>

class QOpenGLContext;
class QOffscreenSurface;
class QOpenGLFunctions_3_3_Core;
class QOpenGLFunctions;
class QWindow;

namespace platform::gfx {

class GlContext {
public:
    GlContext();
    ~GlContext();

    bool Create();
    void MakeCurrent();
    bool MakeCurrentOn(QWindow* window);
    void SwapBuffers(QWindow* window);
    unsigned DefaultFramebuffer() const;
    bool HasExtension(const char* name) const;
    QOpenGLFunctions_3_3_Core* Functions() const { return m_functions; }
    QOpenGLFunctions* Basic() const;

private:
    std::unique_ptr<QOpenGLContext> m_context;
    std::unique_ptr<QOffscreenSurface> m_surface;
    QOpenGLFunctions_3_3_Core* m_functions = nullptr;
};

// Makes a window one the device can draw into: an OpenGL surface with the
// depth and stencil the device's frames need, so that they can be drawn
// straight into it. Call before the window is shown.
void PreparePresentWindow(QWindow* window);

// Which Qt window stands for a window handle when presenting; the window
// service registers its windows here.
void SetPresentWindow(void* window, QWindow* qtWindow);
QWindow* FindPresentWindow(void* window);

} // namespace platform::gfx
