// The markers' developer dialog ("Shader Dialog"): loads the vertex or
// pixel shader the markers draw with from a GLSL file, or returns either
// stage to the fixed function. Modeless, one at a time, a child of the main
// window placed in its bottom right corner (left of the racing game's
// read-outs there); moving it redraws the scene.
#pragma once

#include "platform/win/WinTypes.h"

class CEllipsoidShaderDialog {
public:
    static constexpr int kLoadVertexShader = 1523;
    static constexpr int kLoadPixelShader = 1402;
    static constexpr int kDefaultVertexShader = 1561;
    static constexpr int kDefaultPixelShader = 1562;

    // Makes the dialog unless it is open; then shows it.
    static void Show(HWND hMainWindow);
    static HWND GetDialog();
    static void Close();
    // A control's command, as its button sends it.
    static void OnCommand(int nControl);

private:
    // The shader file the user picks, or false on a cancel.
    static bool AskForFile(const char* pszProposed, const char* pszFilter, const char* pszTitle,
        const char* pszExtension, char* pszPath, DWORD nSize);
};
