// Compiling a shader of ours from GLSL text. The profile names the stage
// ("vs_..." or "ps_..."); the entry point is the text's function that the
// stage runs: `void <entry>()` for a vertex shader, `vec4 <entry>()` for a
// pixel shader. The compiled code goes to CreateVertexShader or
// CreatePixelShader, the constant table sets the shader's uniforms by name.
// The text is checked here as far as it can be without a device; the device
// builds the program when the shader is made from the code.
#pragma once

#include "platform/gfx/effects/D3DXBuffer.h"
#include "platform/gfx/effects/D3DXConstantTable.h"
#include "platform/gfx/effects/D3DXEffectFunctions.h"

HRESULT D3DXCompileShader(const char* source, UINT length, const void* defines, void* include,
    const char* entry, const char* profile, DWORD flags, LPD3DXBUFFER* code, LPD3DXBUFFER* errors,
    LPD3DXCONSTANTTABLE* table);
HRESULT D3DXCompileShaderFromFileA(const char* file, const void* defines, void* include, const char* entry,
    const char* profile, DWORD flags, LPD3DXBUFFER* code, LPD3DXBUFFER* errors, LPD3DXCONSTANTTABLE* table);
