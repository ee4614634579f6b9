// Vertex side of a draw: the fixed-function transform, lighting and fog
// uniforms, an effect's parameters, and the vertex attributes.
#include "platform/gfx/gl/GlBackend.h"

#include "platform/gfx/Direct3DDevice9.h"
#include "platform/gfx/EffectPassBinding.h"
#include "platform/gfx/VertexLayout.h"
#include "platform/math/D3DXMath.h"

#include <QOpenGLFunctions>
#include <QOpenGLFunctions_3_3_Core>

#include <algorithm>
#include <vector>

namespace platform::gfx {

namespace {

// Feeds the vertex stage: fixed-function matrices, material, lights and fog, or an effect's
// parameters, then the vertex attributes and the draw call itself. The uniform setters write to
// the program in use, so it must be current before they run. BindVertices leaves the array buffer
// and attribute pointers set, and DrawElements relies on them, adding only the indices. Vertices
// and indices come either from the caller's memory, copied into a stream buffer for each draw, or
// from buffer objects passed with their version to BufferName.
GLenum IndexType(D3DFORMAT format)
{
    return format == D3DFMT_INDEX32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
}

} // namespace

void GlBackend::SetVertexUniforms(const DeviceState& state, GlProgram& program)
{
    const auto& rs = state.rs;
    const D3DXMATRIX world(&state.world._11), view(&state.view._11), projection(&state.projection._11);
    // Direct3D multiplies row vectors, so the product reads left to right: world, view,
    // projection.
    const D3DXMATRIX worldView = world * view;
    const D3DXMATRIX worldViewProj = worldView * projection;
    D3DXMATRIX inverse, normalMatrix;
    // Normals need the inverse transpose to stay perpendicular under uneven scaling: a scale of 2
    // along x becomes 0.5. A singular matrix has no inverse, and the identity stands in.
    if (!D3DXMatrixInverse(&inverse, nullptr, &worldView))
        D3DXMatrixIdentity(&inverse);
    D3DXMatrixTranspose(&normalMatrix, &inverse);
    // GL_FALSE keeps the memory order. OpenGL takes the rows as columns, so that matrix times
    // column vector in a shader equals Direct3D's row vector times matrix.
    m_gl->glUniformMatrix4fv(program.Location("ff_worldView"), 1, GL_FALSE, &worldView._11);
    m_gl->glUniformMatrix4fv(program.Location("ff_worldViewProj"), 1, GL_FALSE, &worldViewProj._11);
    m_gl->glUniformMatrix4fv(program.Location("ff_normalMatrix"), 1, GL_FALSE, &normalMatrix._11);
    auto u1f = [&](const char* name, float value) { m_gl->glUniform1f(program.Location(name), value); };
    auto u4f = [&](const char* name, const D3DCOLORVALUE& c) { m_gl->glUniform4f(program.Location(name), c.r, c.g, c.b, c.a); };
    const D3DVIEWPORT9& vp = state.viewport;
    m_gl->glUniform4f(program.Location("ff_viewport"), float(vp.X), float(vp.Y), float(vp.Width), float(vp.Height));
    u4f("ff_matDiffuse", state.material.Diffuse);
    u4f("ff_matAmbient", state.material.Ambient);
    u4f("ff_matSpecular", state.material.Specular);
    u4f("ff_matEmissive", state.material.Emissive);
    u1f("ff_matPower", state.material.Power);
    const D3DXCOLOR ambient(rs[D3DRS_AMBIENT]);
    u4f("ff_globalAmbient", ambient);
    SetLightUniforms(state, program);
    u1f("ff_fogStart", state.RenderStateFloat(D3DRS_FOGSTART));
    u1f("ff_fogEnd", state.RenderStateFloat(D3DRS_FOGEND));
    u1f("ff_pointSize", state.RenderStateFloat(D3DRS_POINTSIZE));
    m_gl->glUniform3f(program.Location("ff_pointScaleABC"), state.RenderStateFloat(D3DRS_POINTSCALE_A),
        state.RenderStateFloat(D3DRS_POINTSCALE_B), state.RenderStateFloat(D3DRS_POINTSCALE_C));
}

// Sends an effect's parameters by name; those the linked program does not use have no location and
// are skipped. The values must hold elements times the floats of one element, since OpenGL reads
// that many from the pointer.
void GlBackend::SetEffectUniforms(const EffectPassBinding& pass, GlProgram& program)
{
    if (!pass.parameters)
        return;
    // Units below this belong to the texture stages. The counter advances only for samplers that
    // have a texture, so the first takes unit D3DMAXSTAGES, the next one more.
    GLint unit = GLint(D3DMAXSTAGES);
    for (const EffectParameter& parameter : *pass.parameters) {
        const int location = program.Location(parameter.name);
        if (location < 0)
            continue;
        const float* values = parameter.values.data();
        const GLsizei count = parameter.elements;
        switch (parameter.type) {
        case ParameterType::Int:
        case ParameterType::Bool: {
            // Integers and booleans are converted from the parameter's float storage, as an int
            // uniform cannot be set through the float calls.
            std::vector<GLint> ints(parameter.values.begin(), parameter.values.end());
            m_gl->glUniform1iv(location, count, ints.data());
            break;
        }
        case ParameterType::Float:
            m_gl->glUniform1fv(location, count, values);
            break;
        case ParameterType::Vector:
            if (parameter.floatsPerElement == 2)
                m_gl->glUniform2fv(location, count, values);
            else if (parameter.floatsPerElement == 3)
                m_gl->glUniform3fv(location, count, values);
            else
                m_gl->glUniform4fv(location, count, values);
            break;
        case ParameterType::Matrix:
            m_gl->glUniformMatrix4fv(location, count, GL_FALSE, values);
            break;
        case ParameterType::Sampler:
            // samp0-samp3 read the stages; other samplers their own texture.
            if (parameter.texture) {
                m_gl->glActiveTexture(GL_TEXTURE0 + unit);
                m_gl->glBindTexture(GL_TEXTURE_2D, TextureName(parameter.texture));
                // These textures share the sampler object of stage 0, and so its filters and
                // addressing, which BindTextures sets later in the same draw.
                m_gl->glBindSampler(unit, m_samplers[0]);
                m_gl->glUniform1i(location, unit++);
            }
            break;
        }
    }
}

// Binds the vertex source and describes its layout to OpenGL. Returns false when there is nothing
// usable to draw from, and Issue then skips the draw.
bool GlBackend::BindVertices(const DeviceState& state, const DrawCall& call)
{
    const VertexLayout layout = state.Layout();
    // With a buffer bound, GL reads an attribute's "pointer" as an offset into
    // it: offsets are added as numbers, since arithmetic on a null pointer is
    // undefined.
    std::size_t base = 0;
    UINT stride = state.streamStride;
    if (call.userVertices) {
        stride = call.userStride;
        m_gl->glBindBuffer(GL_ARRAY_BUFFER, m_streamVertices);
        // Replaces the buffer's whole contents, so nothing of an earlier draw is kept: 4 vertices
        // of 24 bytes make 96.
        m_gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(call.userVertexCount) * stride, call.userVertices,
            GL_STREAM_DRAW);
    } else {
        const IDirect3DVertexBuffer9* buffer = state.streamSource.Get();
        // The returned name is not needed: the pointers below refer to whatever is bound to
        // GL_ARRAY_BUFFER, so this call has to leave the buffer bound.
        BufferName(buffer, buffer->Bytes(), buffer->GetLength(), buffer->GetVersion(), GL_ARRAY_BUFFER);
        base = state.streamOffset;
    }
    // OpenGL would read a stride of 0 as tightly packed attributes, which is not what the state
    // says.
    if (stride == 0)
        return false;
    // Enabled arrays outlive a draw. One left over from another layout would go on reading with
    // its old pointer, so all are switched off first.
    for (int slot = 0; slot < kAttributeSlots; ++slot)
        m_gl->glDisableVertexAttribArray(slot);
    // Inputs the vertex lacks read as the platform's defaults.
    m_basic->glVertexAttrib4f(kDiffuse, 1, 1, 1, 1);
    // A slot whose array is disabled takes these constants. Zero specular adds nothing to the
    // colour.
    m_basic->glVertexAttrib4f(kSpecular, 0, 0, 0, 0);
    m_basic->glVertexAttrib4f(kNormal, 0, 0, 0, 0);
    for (int set = 0; set < 4; ++set)
        m_basic->glVertexAttrib4f(kTexCoord0 + set, 0, 0, 0, 1);
    m_basic->glVertexAttrib1f(kPointSize, 1);
    for (const VertexAttribute& attribute : layout.attributes) {
        // A stream offset of 32 and an attribute offset of 12 give 44, the byte where the first
        // vertex has this attribute.
        const void* pointer = reinterpret_cast<const void*>(base + attribute.offset);
        m_gl->glEnableVertexAttribArray(attribute.slot);
        switch (attribute.type) {
        case AttributeType::Float:
            m_gl->glVertexAttribPointer(attribute.slot, attribute.components, GL_FLOAT, GL_FALSE, stride, pointer);
            break;
        case AttributeType::Color:
            // Colours are B, G, R, A bytes in memory.
            m_gl->glVertexAttribPointer(attribute.slot, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, pointer);
            break;
        // Without normalising, a byte of 255 arrives as 255.0; the normalised case below makes it
        // 1.0.
        case AttributeType::UByte:
            m_gl->glVertexAttribPointer(attribute.slot, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride, pointer);
            break;
        case AttributeType::UByteNormalized:
            m_gl->glVertexAttribPointer(attribute.slot, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, pointer);
            break;
        case AttributeType::Short:
            m_gl->glVertexAttribPointer(attribute.slot, attribute.components, GL_SHORT, GL_FALSE, stride, pointer);
            break;
        }
    }
    return true;
}

// Issues the call in one of three ways: without indices, with indices from the caller's memory, or
// from an index buffer. BindVertices must have succeeded before.
void GlBackend::DrawElements(const DeviceState& state, const DrawCall& call)
{
    const GLenum mode = [&] {
        switch (call.type) {
        case D3DPT_POINTLIST: return GLenum(GL_POINTS);
        case D3DPT_LINELIST: return GLenum(GL_LINES);
        case D3DPT_LINESTRIP: return GLenum(GL_LINE_STRIP);
        case D3DPT_TRIANGLESTRIP: return GLenum(GL_TRIANGLE_STRIP);
        case D3DPT_TRIANGLEFAN: return GLenum(GL_TRIANGLE_FAN);
        default: return GLenum(GL_TRIANGLES);
        }
    }();
    // OpenGL counts vertices, not primitives: two triangles take 6 as a list but 4 as a strip.
    const GLsizei count = GLsizei(VerticesForPrimitives(call.type, call.primitiveCount));
    if (!call.indexed) {
        m_gl->glDrawArrays(mode, GLint(call.startVertex), count);
        return;
    }
    if (call.userIndices) {
        // Sizes the upload and must agree with IndexType: 6 indices take 12 bytes at 16 bits and
        // 24 at 32. Drawing starts at the first index; startIndex and baseVertex play no part
        // here.
        const UINT size = call.userIndexFormat == D3DFMT_INDEX32 ? 4 : 2;
        m_gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_streamIndices);
        m_gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(count) * size, call.userIndices, GL_STREAM_DRAW);
        m_gl->glDrawElements(mode, count, IndexType(call.userIndexFormat), nullptr);
        return;
    }
    const IDirect3DIndexBuffer9* indices = state.indices.Get();
    BufferName(indices, indices->Bytes(), indices->GetLength(), indices->GetVersion(), GL_ELEMENT_ARRAY_BUFFER);
    // OpenGL wants a byte offset, so a startIndex of 6 with 2-byte indices gives 12. baseVertex is
    // added to each index after it is read, which leaves the buffer's contents unchanged.
    const std::size_t offset = std::size_t(call.startIndex) * indices->IndexSize();
    m_gl->glDrawElementsBaseVertex(mode, count, IndexType(indices->GetFormat()),
        reinterpret_cast<const void*>(offset), call.baseVertex);
}

} // namespace platform::gfx
