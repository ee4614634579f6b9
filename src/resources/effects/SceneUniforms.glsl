//! library SceneUniforms
// The values every scene effect takes, set by name for each draw: the
// object's matrices, the sun's direction, the eye, the scene's ambient and
// directional totals, the material and the fog. An effect's parameters
// start with these, in this order and with these defaults.
uniform mat4 matWorld;
uniform mat4 matWorldView;
uniform mat4 matWorldViewProj;
uniform mat4 matInverseWorld;
uniform vec4 vecLight;
uniform vec4 vecEyePoint;
uniform vec4 TotalAmbient;
uniform vec4 TotalDiffuse;
uniform vec4 materialDiffuse;
uniform vec4 materialEmissive;
uniform vec4 materialSpecular;
uniform float fSpecularPower;
uniform float fFogEnd = 300.0;
uniform float fRcpFogEndMinusFogStart = 0.006414368;
