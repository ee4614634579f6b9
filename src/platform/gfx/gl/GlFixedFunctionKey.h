// The part of the device state that changes the code of a draw's programs:
// texture-stage operations and arguments, which stages have a texture, the
// alpha test and its function, fog, lighting with each light's type,
// specular, material colour sources, pre-transformed vertices and point
// sprites. Each key is compiled into programs of its own, with these values
// as constants, so that a pixel runs only the code its state needs;
// everything else (matrices, colours, ranges) stays in uniforms.
#pragma once

#include <string>

namespace platform::gfx {

struct DeviceState;
struct VertexLayout;

struct GlFixedFunctionKey {
    // The pixel epilogue, shared with effect programs.
    int pointSprite = 0, fogEnable = 0, alphaTest = 0, alphaFunc = 0;
    // The texture stages.
    int colorOp[4] = {}, colorArg1[4] = {}, colorArg2[4] = {};
    int alphaOp[4] = {}, alphaArg1[4] = {}, alphaArg2[4] = {};
    int hasTexture[4] = {};
    int addSpecular = 0;
    // The vertex stage.
    int pretransformed = 0, lighting = 0, normalize = 0, localViewer = 0, specularEnable = 0;
    int materialSource[4] = {};  // diffuse, specular, ambient, emissive: 0 material, 1 colour 1, 2 colour 2
    int lightType[8] = {};       // 0 off, 1 point, 2 spot, 3 directional
    int fogMode = 0, rangeFog = 0;
    int texIndex[4] = {};
    int hasPointSize = 0, pointScale = 0;

    // Values that cannot change what is drawn are left at zero, so that
    // states drawing alike share one key.
    static GlFixedFunctionKey From(const DeviceState& state, const VertexLayout& layout);

    // A compact name of the whole key, and of its epilogue part alone.
    std::string Id() const;
    std::string EpilogueId() const;

    // GLSL constants standing in for the uniforms of the same names.
    std::string EpilogueConstants() const;
    std::string VertexConstants() const;
    std::string PixelConstants() const;
};

} // namespace platform::gfx
