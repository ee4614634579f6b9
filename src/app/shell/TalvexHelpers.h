// Small helpers the CTalvex files share: a command's state bits, the main
// camera's view mode, the follow camera mode and a path's extension test.
#pragma once

#include "app/shell/Talvex.h"
#include "view/Camera.h"

#include <cstring>
#include <strings.h>

inline constexpr int kCameraModeFollow = 0;

// GetCommandState's bits for a command.
inline int CommandState(bool bEnabled, bool bTicked = false)
{
    return (bEnabled ? CTalvex::kCommandEnabled : 0) | (bTicked ? CTalvex::kCommandTicked : 0);
}

// The view mode of the main camera, 0 when there is none.
inline int MainViewMode()
{
    const CCamera* camera = CCamera::GetMainCamera();
    return camera ? camera->GetViewMode() : 0;
}

// Whether the path ends in the extension (with its dot), in any case.
inline bool HasExtension(const char* pszPath, const char* pszExtension)
{
    const char* dot = std::strrchr(pszPath, '.');
    return dot && strcasecmp(dot, pszExtension) == 0;
}
