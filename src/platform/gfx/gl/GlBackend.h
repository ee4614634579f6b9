// The OpenGL backend: a 3.3 core context through Qt. The back buffer is the
// window's own framebuffer when it matches the window, so that presenting
// is a swap; otherwise a framebuffer of ours with depth and stencil
// (multisampled when asked, then resolved), presented by a blit. Buffers and
// textures are uploaded when their contents changed since the last draw.
#pragma once

#include "platform/gfx/GfxBackend.h"
#include "platform/gfx/gl/GlContext.h"
#include "platform/gfx/gl/GlPipelineStatistics.h"
#include "platform/gfx/gl/GlProgram.h"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>

namespace platform::gfx {

struct EffectPassBinding;
struct GlFixedFunctionKey;
struct VertexLayout;

class GlBackend : public GfxBackend {
public:
    GlBackend();
    ~GlBackend() override;

    bool Open(HWND window, UINT& width, UINT& height) override;
    std::string Description() const override;
    float MaxPointSize() const override { return m_maxPointSize; }
    DWORD MultiSampleQualityLevels() const override { return 4; }
    bool CreateBackBuffer(const D3DPRESENT_PARAMETERS& parameters) override;
    void Clear(const DeviceState& state, DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color,
        float z, DWORD stencil) override;
    void Draw(const DeviceState& state, const DrawCall& call) override;
    HRESULT Present(HWND window) override;
    HRESULT ReadRenderTarget(const IDirect3DSurface9* target, BYTE* bgra, UINT pitch) override;
    void Forget(const void* object) override;

    // The log of the last program that failed to build, for the effect
    // framework's compile errors.
    const std::string& LastProgramLog() const { return m_lastProgramLog; }
    bool BuildsProgram(const EffectPassBinding& pass);
    // How many programs were compiled: one for each state key first drawn.
    int ProgramBuilds() const { return m_programBuilds; }

private:
    struct Target {
        unsigned fbo = 0, color = 0, depth = 0;
        unsigned resolveFbo = 0, resolveColor = 0;  // multisampled targets only
        UINT width = 0, height = 0;
        int samples = 0;
        bool ownsColor = false;
    };
    struct Uploaded {
        unsigned name = 0;
        std::uint64_t version = 0;
    };

    void DestroyTarget(Target& target);
    bool MakeTarget(Target& target, UINT width, UINT height, int samples, unsigned colorTexture);
    Target* BindTarget(const DeviceState& state);
    void StartFrame();
    bool WindowHoldsBackBuffer();
    bool WindowHasDepthStencil();
    int TargetRow(int top, int height) const;
    HRESULT ReadWindow(BYTE* bgra, UINT pitch);
    unsigned ResolvedFramebuffer(Target& target);
    unsigned TextureName(const IDirect3DTexture9* texture);
    unsigned BufferName(const void* buffer, const BYTE* bytes, UINT length, std::uint64_t version, unsigned kind);
    GlProgram* ProgramFor(const DeviceState& state, const GlFixedFunctionKey& key);
    void ApplyRenderStates(const DeviceState& state);
    void ApplyStencil(const DeviceState& state);
    void BindTextures(const DeviceState& state, GlProgram& program);
    void SetFixedFunctionUniforms(const DeviceState& state, GlProgram& program, const GlFixedFunctionKey& key);
    void SetVertexUniforms(const DeviceState& state, GlProgram& program);
    void SetLightUniforms(const DeviceState& state, GlProgram& program);
    void SetEffectUniforms(const EffectPassBinding& pass, GlProgram& program);
    bool BindVertices(const DeviceState& state, const DrawCall& call);
    void DrawElements(const DeviceState& state, const DrawCall& call);
    void Issue(const DeviceState& state, const DrawCall& call, const GlFixedFunctionKey& key);
    void ClearNow(const DeviceState& state, DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
        DWORD stencil);
    HRESULT PresentNow(HWND window);
    static bool Counting();

    std::unique_ptr<GlContext> m_context;
    class QOpenGLFunctions_3_3_Core* m_gl = nullptr;
    class QOpenGLFunctions* m_basic = nullptr;  // calls the 3.3 class leaves out
    Target m_backBuffer;
    // The window frames are presented to, and the one the back buffer is
    // drawn straight into in this frame (none: our framebuffer). Pictures
    // in the window's framebuffer are the right way up for it, those in
    // ours upside down, so that row 0 of every target is its first row.
    HWND m_window = nullptr;
    QWindow* m_drawWindow = nullptr;
    bool m_frameStarted = false;
    bool m_intoWindow = false;  // the target bound last is the window's
    // Frames still drawn into our framebuffer after the back buffer was
    // read back: captures that read every frame read a buffer that a swap
    // leaves alone.
    int m_ownBufferFrames = 0;
    std::unordered_map<const void*, Target> m_textureTargets;
    std::unordered_map<const void*, Uploaded> m_textures;
    std::unordered_map<const void*, Uploaded> m_buffers;
    std::map<std::string, std::unique_ptr<GlProgram>> m_programs;
    std::string m_lastProgramLog;
    int m_programBuilds = 0;
    GlPipelineStatistics m_statistics;
    unsigned m_vao = 0;
    unsigned m_streamVertices = 0, m_streamIndices = 0;
    unsigned m_whiteTexture = 0;
    unsigned m_samplers[D3DMAXSTAGES] = {};
    float m_maxPointSize = 64.0f;
    std::string m_renderer;
};

} // namespace platform::gfx
