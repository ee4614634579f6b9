// The wheelchair game's screen overlay and the keeper of its round rules: a
// row of apple icons along the bottom edge, one entry per scored apple,
// where a rotten apple eats itself and up to two entries before it; the
// win when a good apple comes with 14 entries in the row; the start screen
// until the first left click, and the game-over screen and the banner the
// countdown asks for.
//
// One HUD exists, made by the application in game mode 4; all its state is
// class-wide, so the apples and the countdown reach it without an object.
// Main thread only.
#pragma once

#include "scene/objects/GameObject.h"

class CSound;

class CWheelchairHUD : public CGameObject {
public:
    static constexpr int kMaxEntries = 15;
    // A good apple with this many entries in the row wins the round.
    static constexpr int kWinningEntries = 14;
    // Entry states: a good apple, two stages of rot, eaten (fading out).
    static constexpr int kGood = 0;
    static constexpr int kRotting = 1;
    static constexpr int kRotten = 2;
    static constexpr int kEaten = 3;
    static constexpr int kRowVertices = 6 * kMaxEntries;

    CWheelchairHUD();
    ~CWheelchairHUD() override;

    static void AddGoodApple();
    static void AddRottenApple();
    // The countdown's restart: an empty row, the game-over screen fading out
    // and the banner from now on.
    static void ClearEntries() { s_nEntryCount = 0; }
    static void StartCountdownFade();
    static void RebuildCountdownFadeVertexBuffer();

    // The start and game-over screens cover the whole view in game mode 4:
    // a click on them is the game's (it starts a round), not the editor's.
    static bool IsWaitingForClick();

    static int GetEntryCount() { return s_nEntryCount; }
    static int GetEntryState(int i) { return s_anEntryState[i]; }
    static int GetEliminationCounter() { return s_nEliminationCounter; }
    static int IsStartScreenShown() { return s_bStartScreen; }
    static int IsStarted() { return s_bStarted; }
    static int IsGameOverFading() { return s_bGameOverFade; }
    static int IsBannerShown() { return s_bBanner; }
    static IDirect3DVertexBuffer9* GetRowBuffer() { return s_pRowVB; }
    static IDirect3DVertexBuffer9* GetStartScreenBuffer() { return s_pStartVB; }
    static IDirect3DVertexBuffer9* GetGameOverBuffer() { return s_pGameOverVB; }

    void DeleteDeviceObjects() override;
    void FrameMove() override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9* pDevice) override;
    void RenderTransparent(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;

private:
    static void AdvanceRot(float fNow);
    static void RebuildVertexBuffer();
    static void RebuildFlashVertexBuffer();
    static void RemoveEntry(int i);
    static void PlaySound(CSound* pSound);

    static int s_nEntryCount;
    static int s_anEntryState[kMaxEntries];
    static float s_afEntryTime[kMaxEntries];
    static int s_nEliminationCounter;
    static int s_bStartScreen;
    static int s_bStarted;
    static float s_fStartClickTime;
    static int s_bGameOverFade;
    static float s_fGameOverFadeStart;
    static int s_bBanner;
    static CSound* s_pChewingSound;
    static CSound* s_pEliminationSound;
    static CSound* s_pWinSound;
    static IDirect3DTexture9* s_pIconTexture;
    static IDirect3DTexture9* s_pStartTexture;
    static IDirect3DTexture9* s_pGameOverTexture;
    static IDirect3DTexture9* s_pBannerTexture;
    static IDirect3DVertexBuffer9* s_pRowVB;
    static IDirect3DVertexBuffer9* s_pStartVB;
    static IDirect3DVertexBuffer9* s_pGameOverVB;
    static IDirect3DVertexBuffer9* s_pBannerVB;
};
