// The course gate flash's vertex shader (resource 927): GLSL text whose
// entry point "VertexShader" places a column vertex, colours it with the
// material's emissive colour (its alpha is the fade) and fogs it.
#pragma once

const char* GateEffectVertexShaderText();
