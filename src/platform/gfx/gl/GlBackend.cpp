// Context, targets, uploads, read-back and present. Drawing is in
// GlBackendDraw.cpp.
#include "platform/gfx/gl/GlBackend.h"

#include "platform/gfx/DeviceTestHooks.h"
#include "platform/gfx/Direct3DSurface9.h"
#include "platform/gfx/Direct3DTexture9.h"

#include <QOpenGLFunctions_3_3_Core>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace platform::gfx {

// Makes no OpenGL objects; that waits for the first Open.
GlBackend::GlBackend() = default;

// Deleting OpenGL objects needs their context current, so that comes first, and the programs and
// statistics go while it still is. The texture targets leave their colour texture alone, as it is
// listed in m_textures and deleted from there.
GlBackend::~GlBackend()
{
    if (!m_gl)
        return;
    m_context->MakeCurrent();
    DestroyTarget(m_backBuffer);
    for (auto& [key, target] : m_textureTargets)
        DestroyTarget(target);
    for (auto& [key, texture] : m_textures)
        m_gl->glDeleteTextures(1, &texture.name);
    for (auto& [key, buffer] : m_buffers)
        m_gl->glDeleteBuffers(1, &buffer.name);
    m_programs.clear();
    m_gl->glDeleteVertexArrays(1, &m_vao);
    m_gl->glDeleteBuffers(1, &m_streamVertices);
    m_gl->glDeleteBuffers(1, &m_streamIndices);
    m_gl->glDeleteTextures(1, &m_whiteTexture);
    m_gl->glDeleteSamplers(D3DMAXSTAGES, m_samplers);
    m_statistics.Release();
}

// The first call makes the context and the objects shared by all drawing; later calls only take
// over the window and settle the size. A width or height of 0 is filled in for the caller.
bool GlBackend::Open(HWND window, UINT& width, UINT& height)
{
    if (!m_context) {
        m_context = std::make_unique<GlContext>();
        if (!m_context->Create()) {
            // Dropping the context lets a later Open try again from the start.
            m_context.reset();
            return false;
        }
        m_gl = m_context->Functions();
        m_basic = m_context->Basic();
        m_gl->glGenVertexArrays(1, &m_vao);
        // A core profile draws nothing without a vertex array object bound.
        m_gl->glBindVertexArray(m_vao);
        m_gl->glGenBuffers(1, &m_streamVertices);
        m_gl->glGenBuffers(1, &m_streamIndices);
        m_gl->glGenSamplers(D3DMAXSTAGES, m_samplers);
        // One opaque white pixel: sampling it gives 1 in every channel, so multiplying by it
        // changes nothing.
        const BYTE white[4] = {255, 255, 255, 255};
        m_gl->glGenTextures(1, &m_whiteTexture);
        m_gl->glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
        m_gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, white);
        GLfloat range[2] = {1.0f, 64.0f};
        m_gl->glGetFloatv(GL_POINT_SIZE_RANGE, range);
        // The query gives the smallest and the largest size; the largest is kept.
        m_maxPointSize = range[1];
        // Point sizes then come from gl_PointSize in the vertex program instead of glPointSize.
        m_gl->glEnable(GL_PROGRAM_POINT_SIZE);
        // Sprite coordinates start at the top of the sprite, as row 0 of
        // our targets is at the top.
        m_gl->glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_LOWER_LEFT);
        // Direct3D takes the flat-shaded colour from a triangle's first vertex, OpenGL by default
        // from its last.
        m_gl->glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
        m_renderer = reinterpret_cast<const char*>(m_gl->glGetString(GL_RENDERER));
        m_statistics.Init(m_gl, m_context->HasExtension("GL_ARB_pipeline_statistics_query"));
    }
    m_window = window;
    QWindow* qtWindow = FindPresentWindow(window);
    // If either side is 0, both are taken from the window, in real pixels: 800 wide at a ratio of
    // 1.5 gives 1200. Without a window the fallback below fills in just the side that is 0.
    if (qtWindow && (width == 0 || height == 0)) {
        width = UINT(qtWindow->width() * qtWindow->devicePixelRatio());
        height = UINT(qtWindow->height() * qtWindow->devicePixelRatio());
    }
    if (width == 0)
        width = 640;
    if (height == 0)
        height = 480;
    return true;
}

std::string GlBackend::Description() const
{
    return m_renderer;
}

// What color names depends on the samples: a renderbuffer when multisampled, otherwise a texture,
// deleted only if the target made it. OpenGL ignores the name 0, so a target that was never made
// can be passed too, and the reset at the end lets it be used again.
void GlBackend::DestroyTarget(Target& target)
{
    m_gl->glDeleteFramebuffers(1, &target.fbo);
    m_gl->glDeleteRenderbuffers(1, &target.depth);
    if (target.samples > 0) {
        m_gl->glDeleteRenderbuffers(1, &target.color);
        m_gl->glDeleteFramebuffers(1, &target.resolveFbo);
        m_gl->glDeleteTextures(1, &target.resolveColor);
    } else if (target.ownsColor) {
        m_gl->glDeleteTextures(1, &target.color);
    }
    target = Target{};
}

// Builds a framebuffer with depth and stencil in one of two shapes: multisampled renderbuffers
// with a single-sampled copy beside them, or one texture, either the caller's or its own. On false
// the names made so far stay in target for DestroyTarget to free. The binding is left changed, so
// callers bind what they need afterwards.
bool GlBackend::MakeTarget(Target& target, UINT width, UINT height, int samples, unsigned colorTexture)
{
    target.width = width;
    target.height = height;
    target.samples = samples;
    m_gl->glGenFramebuffers(1, &target.fbo);
    m_gl->glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    m_gl->glGenRenderbuffers(1, &target.depth);
    m_gl->glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
    if (samples > 0) {
        m_gl->glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
        m_gl->glGenRenderbuffers(1, &target.color);
        m_gl->glBindRenderbuffer(GL_RENDERBUFFER, target.color);
        m_gl->glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        m_gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.color);
    } else {
        m_gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        target.color = colorTexture;
        // A colorTexture of 0 asks for a texture of our own, which DestroyTarget then has to
        // delete.
        target.ownsColor = colorTexture == 0;
        if (!target.color) {
            m_gl->glGenTextures(1, &target.color);
            m_gl->glBindTexture(GL_TEXTURE_2D, target.color);
            m_gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        }
        m_gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    }
    m_gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    const bool complete = m_gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // A new target starts black with the far depth and stencil 0, not
        // with whatever the memory held.
        m_gl->glDisable(GL_SCISSOR_TEST);
        m_gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        m_gl->glDepthMask(GL_TRUE);
        m_gl->glStencilMask(0xFF);
        m_gl->glClearColor(0, 0, 0, 0);
        m_gl->glClearDepth(1.0);
        m_gl->glClearStencil(0);
        m_gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    // glReadPixels cannot read a multisampled framebuffer, so ResolvedFramebuffer needs a plain
    // one of the same size to copy into.
    if (samples > 0 && complete) {
        m_gl->glGenTextures(1, &target.resolveColor);
        m_gl->glBindTexture(GL_TEXTURE_2D, target.resolveColor);
        m_gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        m_gl->glGenFramebuffers(1, &target.resolveFbo);
        m_gl->glBindFramebuffer(GL_FRAMEBUFFER, target.resolveFbo);
        m_gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.resolveColor, 0);
    }
    return complete;
}

// Replaces the old back buffer, if there is one, and forgets the frame in progress, so the next
// use decides afresh where to draw. Needs a successful Open first. Without a device window in the
// parameters the one from Open stays.
bool GlBackend::CreateBackBuffer(const D3DPRESENT_PARAMETERS& parameters)
{
    if (!m_gl)
        return false;
    m_context->MakeCurrent();
    DestroyTarget(m_backBuffer);
    if (parameters.hDeviceWindow)
        m_window = parameters.hDeviceWindow;
    m_frameStarted = false;
    m_drawWindow = nullptr;
    // Quality level i of the non-maskable type stands for i + 1 samples.
    int samples = 0;
    // Quality 3 gives 4 samples and quality 0 plain drawing; a type above non-maskable is itself
    // the count, so type 4 gives 4.
    if (parameters.MultiSampleType == D3DMULTISAMPLE_NONMASKABLE && parameters.MultiSampleQuality > 0)
        samples = int(parameters.MultiSampleQuality) + 1;
    else if (parameters.MultiSampleType > D3DMULTISAMPLE_NONMASKABLE)
        samples = int(parameters.MultiSampleType);
    return MakeTarget(m_backBuffer, parameters.BackBufferWidth, parameters.BackBufferHeight, samples, 0);
}

namespace {

// How many frames go to our own framebuffer after a read-back of the
// window's: about two seconds of frames.
constexpr int kOwnBufferFramesAfterReadBack = 120;

// Cuts the result to whole pixels just as Open does: 1001 at a ratio of 1.25 gives 1251.
// StartFrame compares for equality, so a different rounding here would keep a size chosen by Open
// from matching its window.
UINT PixelWidth(const QWindow& window)
{
    return UINT(window.width() * window.devicePixelRatio());
}

UINT PixelHeight(const QWindow& window)
{
    return UINT(window.height() * window.devicePixelRatio());
}

} // namespace

// Asks for at least the 24 depth and 8 stencil bits our own targets have. It looks at the default
// framebuffer of whatever is current, so the window must have been made current before, and it
// leaves that framebuffer bound.
bool GlBackend::WindowHasDepthStencil()
{
    GLint depth = 0, stencil = 0;
    m_gl->glBindFramebuffer(GL_FRAMEBUFFER, m_context->DefaultFramebuffer());
    m_gl->glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
        &depth);
    m_gl->glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE,
        &stencil);
    return depth >= 24 && stencil >= 8;
}

// A frame starts with its first use of the back buffer after a present: it
// goes straight into the window when the window is the back buffer's size,
// shown, single-sampled and has depth and stencil; otherwise into ours.
void GlBackend::StartFrame()
{
    // Set before the early returns, so the choice is made once per frame even when it falls on our
    // own buffer; a null m_drawWindow stands for that.
    m_frameStarted = true;
    m_drawWindow = nullptr;
    QWindow* window = FindPresentWindow(m_window);
    if (!window || !window->isExposed() || m_ownBufferFrames > 0 || m_backBuffer.samples > 0 ||
        DeviceTestHooks::Get().presentByCopy)
        return;
    if (PixelWidth(*window) != m_backBuffer.width || PixelHeight(*window) != m_backBuffer.height)
        return;
    // The order matters: the depth and stencil query only speaks of this window once it is
    // current.
    if (m_context->MakeCurrentOn(window) && WindowHasDepthStencil())
        m_drawWindow = window;
}

// Whether the back buffer is in the window, which is still there.
bool GlBackend::WindowHoldsBackBuffer()
{
    if (m_drawWindow && FindPresentWindow(m_window) != m_drawWindow)
        m_drawWindow = nullptr;  // the window went away: the rest of the frame goes to ours
    // Also makes the window current, so after a true result the caller can use the default
    // framebuffer straight away.
    return m_drawWindow && m_context->MakeCurrentOn(m_drawWindow);
}

// The first row in OpenGL's terms of a band of the bound target.
int GlBackend::TargetRow(int top, int height) const
{
    // Our targets keep the top row first, the window its bottom row. With a height of 600, a band
    // at top 100 and 200 high starts at 600 - 100 - 200 = 300 in the window and at 100 in ours.
    // Relies on m_intoWindow, so BindTarget has to run before.
    return m_intoWindow ? int(m_backBuffer.height) - top - height : top;
}

// Binds the framebuffer for the state's render target and sets viewport and depth range to suit. A
// null surface, or one that is no texture level, means the back buffer, which may be the window
// itself. Drawing to a texture does not start a frame.
GlBackend::Target* GlBackend::BindTarget(const DeviceState& state)
{
    const IDirect3DSurface9* surface = state.renderTarget.Get();
    Target* target = &m_backBuffer;
    bool intoWindow = false;
    if (surface && surface->GetKind() == IDirect3DSurface9::Kind::TextureLevel) {
        const IDirect3DTexture9* texture = surface->Container();
        auto found = m_textureTargets.find(texture);
        if (found == m_textureTargets.end()) {
            // The texture gets its framebuffer on first use and keeps it until Forget. It is made
            // around the name that m_textures holds, so the target does not own the colour.
            const unsigned color = TextureName(texture);
            found = m_textureTargets.emplace(texture, Target{}).first;
            MakeTarget(found->second, surface->Desc().Width, surface->Desc().Height, 0, color);
        }
        target = &found->second;
    } else {
        if (!m_frameStarted)
            StartFrame();
        intoWindow = WindowHoldsBackBuffer();
    }
    // Bound only here because MakeTarget and StartFrame above can both leave another framebuffer
    // bound.
    m_gl->glBindFramebuffer(GL_FRAMEBUFFER, intoWindow ? m_context->DefaultFramebuffer() : target->fbo);
    if (intoWindow != m_intoWindow) {
        // A sprite's first texture row is at its top on the screen.
        m_gl->glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, intoWindow ? GL_UPPER_LEFT : GL_LOWER_LEFT);
        m_intoWindow = intoWindow;
    }
    const D3DVIEWPORT9& vp = state.viewport;
    m_gl->glViewport(GLint(vp.X), TargetRow(int(vp.Y), int(vp.Height)), GLsizei(vp.Width), GLsizei(vp.Height));
    // Direct3D's viewport carries its depth range; OpenGL sets it on its own.
    m_gl->glDepthRange(vp.MinZ, vp.MaxZ);
    return target;
}

// Gives a framebuffer whose colour can be read. A single-sampled target is its own answer; for a
// multisampled one the samples are merged into the copy on every call, so the result holds only
// until the next drawing.
unsigned GlBackend::ResolvedFramebuffer(Target& target)
{
    if (target.samples == 0)
        return target.fbo;
    m_gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, target.fbo);
    m_gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.resolveFbo);
    m_gl->glBlitFramebuffer(0, 0, target.width, target.height, 0, 0, target.width, target.height,
        GL_COLOR_BUFFER_BIT, GL_NEAREST);
    return target.resolveFbo;
}

namespace {

void FormatOf(D3DFORMAT format, GLenum& type)
{
    // With GL_BGRA the reversed layout puts alpha in the top four bits, as A4R4G4B4 does: 0xF800
    // is opaque with red at 8 of 15. Other formats are read as four bytes in the order blue,
    // green, red, alpha.
    type = format == D3DFMT_A4R4G4B4 ? GL_UNSIGNED_SHORT_4_4_4_4_REV : GL_UNSIGNED_BYTE;
}

} // namespace

// Returns the OpenGL texture standing for a Direct3D one, making it on first use and sending the
// pixels again when its version has changed. The map entry appears by itself, with name 0 meaning
// not made yet.
unsigned GlBackend::TextureName(const IDirect3DTexture9* texture)
{
    Uploaded& uploaded = m_textures[texture];
    if (!uploaded.name) {
        m_gl->glGenTextures(1, &uploaded.name);
        m_gl->glBindTexture(GL_TEXTURE_2D, uploaded.name);
        // OpenGL otherwise expects levels down to 1x1 and treats a shorter chain as incomplete
        // when filtering between levels. Three levels give a last level of 2.
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(texture->GetLevelCount()) - 1);
        // X8R8G8B8 has no alpha; it reads as opaque.
        if (texture->Format() == D3DFMT_X8R8G8B8)
            m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
        // A render target gets storage without pixels, since its picture comes from drawing.
        if (texture->IsRenderTarget()) {
            const D3DSURFACE_DESC& desc = texture->Level(0)->Desc();
            m_gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, desc.Width, desc.Height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                nullptr);
        }
    }
    // Render targets are left out because an upload would overwrite what was drawn into them.
    if (uploaded.version != texture->GetVersion() && !texture->IsRenderTarget()) {
        m_gl->glBindTexture(GL_TEXTURE_2D, uploaded.name);
        // Rows are read without padding: three 16-bit pixels take 6 bytes, where the default
        // alignment of 4 would step 8 and slant the picture.
        m_gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        GLenum type;
        FormatOf(texture->Format(), type);
        for (DWORD level = 0; level < texture->GetLevelCount(); ++level) {
            const IDirect3DSurface9* surface = texture->Level(level);
            m_gl->glTexImage2D(GL_TEXTURE_2D, GLint(level), GL_RGBA8, surface->Desc().Width, surface->Desc().Height,
                0, GL_BGRA, type, surface->Pixels());
        }
    }
    uploaded.version = texture->GetVersion();
    return uploaded.name;
}

// The same scheme for vertex and index data, with kind as the binding point. The buffer is left
// bound there whether or not anything was uploaded, and bytes is read only when the version
// differs.
unsigned GlBackend::BufferName(const void* buffer, const BYTE* bytes, UINT length, std::uint64_t version,
    unsigned kind)
{
    Uploaded& uploaded = m_buffers[buffer];
    if (!uploaded.name)
        m_gl->glGenBuffers(1, &uploaded.name);
    m_gl->glBindBuffer(kind, uploaded.name);
    if (uploaded.version != version) {
        m_gl->glBufferData(kind, length, bytes, GL_DYNAMIC_DRAW);
        uploaded.version = version;
    }
    return uploaded.name;
}

// The maps are keyed by address, so an object's entries must go when it does; a new object at the
// same address would otherwise inherit the old OpenGL name. The kind of object is not told, so
// each map is searched.
void GlBackend::Forget(const void* object)
{
    if (!m_gl)
        return;
    m_context->MakeCurrent();
    // The framebuffer goes before the texture attached to it; DestroyTarget does not delete that
    // texture, which the next step does.
    if (auto target = m_textureTargets.find(object); target != m_textureTargets.end()) {
        DestroyTarget(target->second);
        m_textureTargets.erase(target);
    }
    if (auto texture = m_textures.find(object); texture != m_textures.end()) {
        m_gl->glDeleteTextures(1, &texture->second.name);
        m_textures.erase(texture);
    }
    if (auto buffer = m_buffers.find(object); buffer != m_buffers.end()) {
        m_gl->glDeleteBuffers(1, &buffer->second.name);
        m_buffers.erase(buffer);
    }
}

// The clearing itself is in ClearNow; this adds the counting around it, so that a clear is
// recorded with its flags when statistics are wanted.
void GlBackend::Clear(const DeviceState& state, DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color,
    float z, DWORD stencil)
{
    m_context->MakeCurrent();
    if (!Counting()) {
        ClearNow(state, count, rects, flags, color, z, stencil);
        return;
    }
    m_statistics.Begin();
    ClearNow(state, count, rects, flags, color, z, stencil);
    DrawStatistics statistics;
    statistics.kind = DrawStatistics::Kind::Clear;
    statistics.clearFlags = flags;
    m_statistics.End(statistics);
}

void GlBackend::ClearNow(const DeviceState& state, DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color,
    float z, DWORD stencil)
{
    // Comes first because the TargetRow calls below depend on where the target lies.
    BindTarget(state);
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        mask |= GL_COLOR_BUFFER_BIT;
        // glClear obeys the write masks while a Direct3D clear does not, so each part opens its
        // own mask. They stay open afterwards.
        m_gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The colour is 0xAARRGGBB: 0x80FF0000 gives red 1 and alpha 128 / 255, about 0.5.
        m_gl->glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f,
            (color >> 24) / 255.0f);
    }
    if (flags & D3DCLEAR_ZBUFFER) {
        mask |= GL_DEPTH_BUFFER_BIT;
        m_gl->glDepthMask(GL_TRUE);
        m_gl->glClearDepth(z);
    }
    if (flags & D3DCLEAR_STENCIL) {
        mask |= GL_STENCIL_BUFFER_BIT;
        m_gl->glStencilMask(0xFF);
        m_gl->glClearStencil(GLint(stencil));
    }
    // A clear covers the viewport, or the given rectangles inside it.
    m_gl->glEnable(GL_SCISSOR_TEST);
    const D3DVIEWPORT9& vp = state.viewport;
    // No rectangles means the whole viewport; the loop below then does not run.
    if (count == 0) {
        m_gl->glScissor(GLint(vp.X), TargetRow(int(vp.Y), int(vp.Height)), GLsizei(vp.Width), GLsizei(vp.Height));
        m_gl->glClear(mask);
    }
    for (DWORD i = 0; i < count; ++i) {
        // Cuts the rectangle to the viewport: with the viewport at x 100 and 200 wide, one from 50
        // to 150 clears 100 to 150.
        const LONG left = std::max<LONG>(rects[i].x1, LONG(vp.X));
        const LONG top = std::max<LONG>(rects[i].y1, LONG(vp.Y));
        const LONG right = std::min<LONG>(rects[i].x2, LONG(vp.X + vp.Width));
        const LONG bottom = std::min<LONG>(rects[i].y2, LONG(vp.Y + vp.Height));
        // Nothing left inside the viewport; a negative size would be an error to glScissor.
        if (right <= left || bottom <= top)
            continue;
        m_gl->glScissor(left, TargetRow(top, bottom - top), right - left, bottom - top);
        m_gl->glClear(mask);
    }
    // Blits obey the scissor as well, so leaving it on would cut the picture when it is resolved
    // or presented.
    m_gl->glDisable(GL_SCISSOR_TEST);
}

// Copies the target's colour into bgra with the top row first, pitch bytes from row to row. A back
// buffer living in the window goes through ReadWindow, which turns the rows over.
HRESULT GlBackend::ReadRenderTarget(const IDirect3DSurface9* target, BYTE* bgra, UINT pitch)
{
    m_context->MakeCurrent();
    Target* source = &m_backBuffer;
    if (target->GetKind() == IDirect3DSurface9::Kind::TextureLevel) {
        auto found = m_textureTargets.find(target->Container());
        // A texture without an entry has not been bound as a target yet, so there is no
        // framebuffer to read from.
        if (found == m_textureTargets.end())
            return D3DERR_INVALIDCALL;
        source = &found->second;
    } else if (WindowHoldsBackBuffer()) {
        return ReadWindow(bgra, pitch);
    }
    const unsigned fbo = ResolvedFramebuffer(*source);
    m_gl->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    m_gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL counts the row length in pixels of 4 bytes: a pitch of 4096 gives 1024.
    m_gl->glPixelStorei(GL_PACK_ROW_LENGTH, GLint(pitch / 4));
    // Our framebuffers keep row 0 of the target in their first row.
    m_gl->glReadPixels(0, 0, source->width, source->height, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
    // The setting belongs to the context and would change the row step of later reads; 0 means the
    // read's own width.
    m_gl->glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    return D3D_OK;
}

// Expects the window to be current, which WindowHoldsBackBuffer has seen to in ReadRenderTarget.
HRESULT GlBackend::ReadWindow(BYTE* bgra, UINT pitch)
{
    m_gl->glBindFramebuffer(GL_FRAMEBUFFER, m_context->DefaultFramebuffer());
    // The frame has not been swapped yet, so it is still in the back buffer.
    m_gl->glReadBuffer(GL_BACK);
    m_gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
    m_gl->glPixelStorei(GL_PACK_ROW_LENGTH, GLint(pitch / 4));
    m_gl->glReadPixels(0, 0, m_backBuffer.width, m_backBuffer.height, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
    m_gl->glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // The window's first row is its bottom one: turn the rows over.
    std::vector<BYTE> row(std::size_t(m_backBuffer.width) * 4);
    // Swaps rows from both ends inwards through one spare row: of five rows, 0 changes with 4 and
    // 1 with 3, and row 2 stays. Only the pixels move, not the bytes between rows that a wider
    // pitch leaves.
    for (UINT top = 0, bottom = m_backBuffer.height - 1; top < bottom; ++top, --bottom) {
        BYTE* upper = bgra + std::size_t(top) * pitch;
        BYTE* lower = bgra + std::size_t(bottom) * pitch;
        std::copy_n(upper, row.size(), row.data());
        std::copy_n(lower, row.size(), upper);
        std::copy_n(row.data(), row.size(), lower);
    }
    // What a swap leaves in the window's buffer is the driver's choice:
    // the next frames go to ours, for captures that read each of them.
    m_ownBufferFrames = kOwnBufferFramesAfterReadBack;
    return D3D_OK;
}

// Adds the counting around PresentNow, as Clear does around ClearNow.
HRESULT GlBackend::Present(HWND window)
{
    if (!m_gl)
        return D3DERR_INVALIDCALL;
    m_context->MakeCurrent();
    if (!Counting())
        return PresentNow(window);
    m_statistics.Begin();
    const HRESULT hr = PresentNow(window);
    DrawStatistics statistics;
    statistics.kind = DrawStatistics::Kind::Present;
    m_statistics.End(statistics);
    return hr;
}

// Shows the frame in one of two ways: a plain swap when it was drawn in that very window,
// otherwise a blit from our buffer followed by a swap. A frame drawn in one window but presented
// to another is first brought back into ours.
HRESULT GlBackend::PresentNow(HWND window)
{
    // A present without any drawing still has to settle where its frame lies.
    if (!m_frameStarted)
        StartFrame();
    m_frameStarted = false;
    // Counted after StartFrame has looked at it. A read-back sets 120 and the present of that same
    // frame makes it 119, so the 119 frames after it go to our buffer.
    if (m_ownBufferFrames > 0)
        --m_ownBufferFrames;
    QWindow* qtWindow = FindPresentWindow(window);
    // Asked before m_window changes, since the check looks up the window the frame was started
    // for.
    const bool drawnInWindow = WindowHoldsBackBuffer();
    m_window = window;
    if (drawnInWindow && qtWindow == m_drawWindow) {
        m_context->SwapBuffers(qtWindow);
        return D3D_OK;
    }
    if (drawnInWindow) {
        // Presented to another window: the picture comes over into ours,
        // turned upside down as ours keep it, and goes on from there.
        m_gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_context->DefaultFramebuffer());
        m_gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_backBuffer.fbo);
        // Swapping the top and bottom of the destination turns the picture over. StartFrame picks
        // the window only for a single-sampled back buffer, so the sample counts allow this blit.
        m_gl->glBlitFramebuffer(0, 0, m_backBuffer.width, m_backBuffer.height, 0, m_backBuffer.height,
            m_backBuffer.width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    m_drawWindow = nullptr;
    // The samples are merged first because a blit that turns over or scales may not read from a
    // multisampled framebuffer.
    const unsigned fbo = ResolvedFramebuffer(m_backBuffer);
    // With no window to show it in, the present still succeeds: the commands are sent on and the
    // picture stays in our buffer.
    if (!qtWindow || !m_context->MakeCurrentOn(qtWindow)) {
        m_gl->glFlush();
        return D3D_OK;
    }
    const int width = int(PixelWidth(*qtWindow));
    const int height = int(PixelHeight(*qtWindow));
    m_gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    m_gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_context->DefaultFramebuffer());
    // The window's row 0 is at the bottom: the blit turns the image over.
    // At the window's own size it is a plain copy; only a window of another
    // size needs filtering.
    const bool sameSize = UINT(width) == m_backBuffer.width && UINT(height) == m_backBuffer.height;
    m_gl->glBlitFramebuffer(0, 0, m_backBuffer.width, m_backBuffer.height, 0, height, width, 0,
        GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    m_context->SwapBuffers(qtWindow);
    m_context->MakeCurrent();
    return D3D_OK;
}

} // namespace platform::gfx
