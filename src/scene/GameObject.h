// The scene-object base class. For now it holds the class-wide values that
// every component reads: the simulation time of the frame, the frame counter,
// the game mode, the window handles, the rendering options, the fog distances,
// the back-buffer description and the on-screen debug values. Plain static
// data, read and written on the main thread.
#pragma once

#include "platform/win/WinTypes.h"

struct D3DSURFACE_DESC;

class CGameObject {
public:
    static constexpr int kDebugValueCount = 5;

    static float GetTime() { return s_fTime; }
    static float GetElapsedTime() { return s_fElapsedTime; }
    static float GetTimeRate() { return s_fTimeRate; }

    static int GetFrameCount() { return s_nFrameCount; }
    static int IncrementFrameCount() { return ++s_nFrameCount; }

    static int GetGameMode() { return s_nGameMode; }
    static void SetGameMode(int nMode) { s_nGameMode = nMode; }
    static int GetSafeMode() { return s_nSafeMode; }
    static void SetSafeMode(int nSafeMode) { s_nSafeMode = nSafeMode; }

    static HWND GetMainWindow() { return s_hMainWindow; }
    static void SetMainWindow(HWND hWnd) { s_hMainWindow = hWnd; }
    static HWND GetTerrainEditorWindow() { return s_hTerrainEditorWindow; }
    static void SetTerrainEditorWindow(HWND hWnd) { s_hTerrainEditorWindow = hWnd; }

    static int GetSpecularEnabled() { return s_bSpecular; }
    static void SetSpecularEnabled(int bEnabled) { s_bSpecular = bEnabled; }
    // Fog is on only when the setting is on and the camera being rendered is
    // not in low-resolution mode; a camera must exist.
    static int IsDistanceFogOn();
    static int SetDistanceFog(int bOn); // returns the value it replaces
    static int GetTerrainGradient() { return s_bTerrainGradient; }
    static void SetTerrainGradient(int bOn) { s_bTerrainGradient = bOn; }
    static int GetTerrainMottling() { return s_bTerrainMottling; }
    static void SetTerrainMottling(int bOn) { s_bTerrainMottling = bOn; }
    static int GetLevelOfDetail() { return s_bLevelOfDetail; }
    static int SetLevelOfDetail(int bOn); // returns the value it replaces
    static int GetMipFilter() { return s_nMipFilter; }
    static void SetMipFilter(int nFilter) { s_nMipFilter = nFilter; }
    static int GetUseVertexShaders() { return s_bUseVertexShaders; }
    static void SetUseVertexShaders(int bUse) { s_bUseVertexShaders = bUse; }

    static float GetFogStart() { return s_fFogStart; }
    static float GetFogEnd() { return s_fFogEnd; }
    // Start and end push each other so that the start never passes the end.
    static void SetFogStart(float fDistance);
    static void SetFogEnd(float fDistance);

    static const D3DSURFACE_DESC* GetBackBufferDesc() { return s_pBackBufferDesc; }
    static void SetBackBufferDesc(const D3DSURFACE_DESC* pDesc) { s_pBackBufferDesc = pDesc; }

    static int GetDebugDisplay() { return s_bDebugDisplay; }
    static void SetDebugDisplay(int bOn) { s_bDebugDisplay = bOn; }
    // Five values; FLT_MAX marks an unused slot.
    static float* GetDebugValues() { return s_afDebugValues; }

protected:
    // The frame update stores the master timer's reading here once a frame.
    static void SetSimulationTime(float fTime, float fElapsedTime, float fTimeRate);

private:
    static float s_fTime;
    static float s_fElapsedTime;
    static float s_fTimeRate;
    static int s_nFrameCount;
    static int s_nGameMode;
    static int s_nSafeMode;
    static HWND s_hMainWindow;
    static HWND s_hTerrainEditorWindow;
    static int s_bSpecular;
    static int s_bDistanceFog;
    static int s_bTerrainGradient;
    static int s_bTerrainMottling;
    static int s_bLevelOfDetail;
    static int s_nMipFilter;
    static int s_bUseVertexShaders;
    static float s_fFogStart;
    static float s_fFogEnd;
    static const D3DSURFACE_DESC* s_pBackBufferDesc;
    static int s_bDebugDisplay;
    static float s_afDebugValues[kDebugValueCount];
};
