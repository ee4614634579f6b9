// The ellipsoid markers' vertex shader (resource 909): GLSL text whose
// entry point "VertexShader" lights a vertex with the scene's directional
// light, adds the specular highlight as the second colour and fogs it.
#pragma once

const char* EllipsoidVertexShaderText();
