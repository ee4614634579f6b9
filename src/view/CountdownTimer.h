// The wheelchair game's countdown: three digits M:SS at the top centre of
// the screen in a framed display, and the end of a round. When the time runs
// out the round is lost (lose sound, "GAME OVER" banner); when the HUD
// declares it won the "YOU WIN!!" banner shows; five seconds after either the
// HUD's game-over screen shows, the first scene is reloaded and the next left
// click starts a new round of 300 seconds.
//
// One timer exists, made by the application in game mode 4; its buffers,
// textures, sound and the round's state are class-wide. Drawn in the
// transparent pass. Main thread only.
#pragma once

#include "scene/objects/GameObject.h"
#include "view/ViewReadouts.h"

class CSound;

class CCountdownTimer : public CGameObject {
public:
    static constexpr float kRoundSeconds = 300.0f;
    // A round's length: kRoundSeconds, or with BRELMORA_ROUND_SECONDS set to
    // a positive number that many seconds. A test seam: a journey reaches a
    // round's end without waiting out five minutes.
    static float GetRoundSeconds();
    // A won or lost round shows its banner this long before it is over.
    static constexpr float kBannerSeconds = 5.0f;
    // The round's states.
    static constexpr int kPlaying = 0;
    static constexpr int kLost = 1;
    static constexpr int kWon = 2;
    static constexpr int kOver = 3;

    CCountdownTimer();
    ~CCountdownTimer() override;

    static CCountdownTimer* GetCountdownTimer() { return s_pTimer; }
    // The round's state and the time it was entered.
    static void SetState(int nState);
    static int GetState() { return s_nState; }
    static float GetStateTime() { return s_fStateTime; }
    // The HUD's start click; the countdown then runs for the rest of the run.
    static void StartRunning() { s_bRunning = 1; }
    static int IsRunning() { return s_bRunning; }

    float GetRemaining() const { return m_fRemaining; }
    void SetRemaining(float fSeconds) { m_fRemaining = fSeconds; }
    // Minutes, tens and units of seconds shown for a remaining time.
    static void GetDigits(float fRemaining, int digits[3]);

    void RebuildVertexBuffer();

    void DeleteDeviceObjects() override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9* pDevice) override;
    void RenderTransparent(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;

    static IDirect3DVertexBuffer9* GetDigitBuffer() { return s_pDigitVB; }
    static IDirect3DVertexBuffer9* GetFrameBuffer() { return s_pFrameVB; }
    static IDirect3DVertexBuffer9* GetBannerBuffer() { return s_pBannerVB; }

private:
    void CountDown();
    void AdvanceRound();

    float m_fRemaining = GetRoundSeconds();
    float m_fDigitTime;
    float m_fTimeScale = 1.0f;
    float m_fDigitSize = kCountdownDigitShare;
    int m_nDigitCount = 3;

    static CCountdownTimer* s_pTimer;
    static IDirect3DVertexBuffer9* s_pDigitVB;
    static IDirect3DVertexBuffer9* s_pFrameVB;
    static IDirect3DVertexBuffer9* s_pBannerVB;
    static IDirect3DTexture9* s_pDigitTexture;
    static IDirect3DTexture9* s_pFrameTexture;
    static IDirect3DTexture9* s_pLostTexture;
    static IDirect3DTexture9* s_pWonTexture;
    static CSound* s_pLoseSound;
    static int s_nState;
    static float s_fStateTime;
    static int s_bRunning;
    static int s_bReloadRequested;
};
