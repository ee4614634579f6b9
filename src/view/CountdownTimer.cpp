/*
 * Runs the round's clock and draws it as three textured digits in a frame, with a banner once the
 * round is lost or won. Each Render takes the elapsed time off, lets AdvanceRound move the state
 * from playing through lost or won to over and back, and then queues the drawing. The digit
 * vertices are rewritten about once a second, not every frame. Buffers, textures and round state
 * are static, so constructing another timer resets the round.
 */
#include "view/CountdownTimer.h"

#include "app/audio/Sound.h"
#include "app/input/UserControls.h"
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WindowMessages.h"
#include "view/ScreenQuad.h"
#include "view/ViewReadouts.h"
#include "wheelchair/WheelchairHUD.h"
#include "wheelchair/WheelchairTexture.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr const char* kTimerRestoreCaption = "CCountdownTimer::RestoreDeviceObjects()";
constexpr const char* kTimerRebuildCaption = "CCountdownTimer::RebuildVertexBuffer()";
constexpr const char* kCreateFailed = "Failed to create vertex buffer";
constexpr const char* kLockFailed = "Failed to lock vertex buffer";
constexpr D3DCOLOR kTimerWhite = 0xFFFFFFFF;
constexpr D3DCOLOR kOpaqueBlack = 0xFF000000;
constexpr int kDigitVertices = 18;
// The digit strip holds 0 to 9 side by side.
constexpr float kGlyphWidth = 0.1f;
// A share of the larger screen side, not of the height: 1920 by 1080 puts the top of the digits at
// 67.2 pixels.
constexpr float kDigitTopShare = 0.035f;
// The banner is a band across the middle of the screen.
constexpr float kBannerEdgeShare = 0.375f;

SCREENVERTEX Vertex(float x, float y, float u, float v)
{
    return SCREENVERTEX{x, y, 1.0f, 1.0f, kTimerWhite, u, v};
}

} // namespace

CCountdownTimer* CCountdownTimer::s_pTimer = nullptr;
IDirect3DVertexBuffer9* CCountdownTimer::s_pDigitVB = nullptr;
IDirect3DVertexBuffer9* CCountdownTimer::s_pFrameVB = nullptr;
IDirect3DVertexBuffer9* CCountdownTimer::s_pBannerVB = nullptr;
IDirect3DTexture9* CCountdownTimer::s_pDigitTexture = nullptr;
IDirect3DTexture9* CCountdownTimer::s_pFrameTexture = nullptr;
IDirect3DTexture9* CCountdownTimer::s_pLostTexture = nullptr;
IDirect3DTexture9* CCountdownTimer::s_pWonTexture = nullptr;
CSound* CCountdownTimer::s_pLoseSound = nullptr;
int CCountdownTimer::s_nState = 0;
float CCountdownTimer::s_fStateTime = 0;
int CCountdownTimer::s_bRunning = 0;
int CCountdownTimer::s_bReloadRequested = 0;

CCountdownTimer::CCountdownTimer() : CGameObject(kTimerWhite), m_fDigitTime(GetTime())
{
    s_pTimer = this;
    // A new timer starts a new run: the round has not begun.
    s_nState = kPlaying;
    s_fStateTime = 0;
    s_bRunning = 0;
    s_bReloadRequested = 0;
    // The destructor leaves the sound alone, so a new one is made only when there was none or the
    // old one is no longer listed.
    if (!s_pLoseSound || !CSound::IsListed(s_pLoseSound))
        s_pLoseSound = new CSound("ZANT\\LoseGame.wav");
    if (GetDevice())
        RestoreDeviceObjects(GetDevice());
}

CCountdownTimer::~CCountdownTimer()
{
    DeleteDeviceObjects();
    if (s_pTimer == this)
        s_pTimer = nullptr;
}

float CCountdownTimer::GetRoundSeconds()
{
    const char* text = std::getenv("BRELMORA_ROUND_SECONDS");
    // Text that is no number gives 0 and so falls back to kRoundSeconds, as zero and negative
    // values do.
    const float seconds = text ? std::strtof(text, nullptr) : 0.0f;
    return seconds > 0 ? seconds : kRoundSeconds;
}

// Stamps the time of entry too, because AdvanceRound measures the banner's five seconds from it.
void CCountdownTimer::SetState(int nState)
{
    s_nState = nState;
    s_fStateTime = GetTime();
}

// Digits come units first, with the fraction cut off: 125.7 becomes 125 and gives 5, 0 and 2, read
// as 2:05. Anything below one second gives three zeros.
void CCountdownTimer::GetDigits(float fRemaining, int digits[3])
{
    const int n = int(fRemaining);
    digits[0] = (n % 60) % 10;
    digits[1] = (n % 60) / 10;
    digits[2] = n / 60;
}

HRESULT CCountdownTimer::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    const D3DSURFACE_DESC* pDesc = GetBackBufferDesc();
    if (s_pDigitVB || !pDevice || !pDesc)
        return S_OK;
    const float W = float(pDesc->Width), H = float(pDesc->Height);
    LoadWheelchairTexture(pDevice, 3050, kOpaqueBlack, &s_pDigitTexture);
    LoadWheelchairTexture(pDevice, 3052, 0, &s_pFrameTexture);
    LoadWheelchairTexture(pDevice, 3054, 0, &s_pLostTexture);
    LoadWheelchairTexture(pDevice, 3055, 0, &s_pWonTexture);
    HRESULT hr = pDevice->CreateVertexBuffer(kDigitVertices * sizeof(SCREENVERTEX), 0, SCREENVERTEX::FVF,
                                             D3DPOOL_DEFAULT, &s_pDigitVB, nullptr);
    if (FAILED(hr)) {
        MessageBox(GetMainWindow(), kCreateFailed, kTimerRestoreCaption, MB_OK);
        return hr;
    }
    SCREENVERTEX quad[4];
    // At a height of 800 the band runs from 300 to 500, a quarter of the screen.
    const float e = kBannerEdgeShare * H;
    MakeFanQuad(quad, 0, e, W, H - e, kTimerWhite);
    if (FAILED(hr = CreateQuadBuffer(pDevice, 0, quad, &s_pBannerVB, kCreateFailed, kLockFailed, kTimerRestoreCaption)))
        return hr;
    const QUADLAYOUT frame = CountdownFrameLayout(W, H, m_fDigitSize);
    MakeFanQuad(quad, frame.left, frame.top, frame.right, frame.bottom, kTimerWhite);
    // Its creation is told as the restore's, its filling as the rebuild's.
    if (FAILED(hr = CreateQuadBuffer(pDevice, 0, quad, &s_pFrameVB, kCreateFailed, kLockFailed, kTimerRestoreCaption,
                                     kTimerRebuildCaption)))
        return hr;
    RebuildVertexBuffer();
    return S_OK;
}

void CCountdownTimer::RebuildVertexBuffer()
{
    const D3DSURFACE_DESC* pDesc = GetBackBufferDesc();
    if (!s_pDigitVB || !pDesc)
        return;
    SCREENVERTEX* v = nullptr;
    if (FAILED(s_pDigitVB->Lock(0, 0, reinterpret_cast<void**>(&v), 0))) {
        MessageBox(GetMainWindow(), kLockFailed, kTimerRebuildCaption, MB_OK);
        return;
    }
    const float K = float(std::max(pDesc->Width, pDesc->Height));
    const float w = K * m_fDigitSize, h = w * kCountdownDigitAspect;
    // Centres the three digits: at width 800 with digits 40 wide the row starts at 400 - 60 = 340.
    const float left = float(pDesc->Width) / 2 - 3 * w / 2, top = K * kDigitTopShare;
    int digits[3];
    GetDigits(m_fRemaining, digits);
    for (int i = 0; i < 3; ++i) {
        // The array starts with the units but the screen with the minutes, so digit 0 takes the
        // rightmost slot, two widths from the left.
        const float x0 = left + float(2 - i) * w, x1 = x0 + w, y1 = top + h;
        const float u0 = float(digits[i]) * kGlyphWidth, u1 = u0 + kGlyphWidth;
        SCREENVERTEX* d = v + 6 * i;
        d[0] = Vertex(x0, top, u0, 0), d[1] = Vertex(x1, top, u1, 0), d[2] = Vertex(x1, y1, u1, 1);
        d[3] = Vertex(x0, top, u0, 0), d[4] = Vertex(x1, y1, u1, 1), d[5] = Vertex(x0, y1, u0, 1);
    }
    // Starts the wait for the next rewrite. The early returns above leave the old time, so a
    // running countdown tries again on its next pass.
    m_fDigitTime = GetTime();
    s_pDigitVB->Unlock();
}

void CCountdownTimer::DeleteDeviceObjects()
{
    ReleaseAll(&s_pDigitVB, &s_pFrameVB, &s_pBannerVB, &s_pDigitTexture, &s_pFrameTexture, &s_pLostTexture,
               &s_pWonTexture);
}

void CCountdownTimer::Render(IDirect3DDevice9*)
{
    // Posted, not sent: reloading deletes the scene, which this pass is
    // still walking.
    if (s_bReloadRequested) {
        PostMessage(GetMainWindow(), WM_APP_RELOAD_SCENE, 0, 0);
        s_bReloadRequested = 0;
    }
    // In this order a clock that reaches zero loses the round in the same pass. A reload that
    // AdvanceRound requests is posted at the start of the next Render.
    CountDown();
    AdvanceRound();
    QueueTransparent(0.1f);
}

void CCountdownTimer::CountDown()
{
    if (!s_bRunning)
        return;
    const float left = m_fRemaining - GetElapsedTime() / m_fTimeScale;
    // Clamped to exactly 0, which AdvanceRound tests for with ==: 0.3 seconds left and a 0.5
    // second frame give 0, not -0.2.
    m_fRemaining = left > 0 ? left : 0;
    if (GetTime() - m_fDigitTime >= m_fTimeScale)
        RebuildVertexBuffer();
}

void CCountdownTimer::AdvanceRound()
{
    const float now = GetTime();
    // The state test keeps this to one pass: the time stays 0 while the banner shows, yet the
    // sound and the state time must not start again.
    if (m_fRemaining == 0 && s_nState == kPlaying) {
        SetState(kLost);
        if (s_pLoseSound)
            s_pLoseSound->Play(1.0f, 0.0f, 0);
    } else if ((s_nState == kLost || s_nState == kWon) && now - s_fStateTime > kBannerSeconds) {
        SetState(kOver);
        CWheelchairHUD::RebuildCountdownFadeVertexBuffer();
        s_bReloadRequested = 1;
    }
    // Not an else: the pass that ends the banner can already take a click and start the next
    // round.
    if (s_nState == kOver && (CUserControls::GetFrameMouseKeyFlags() & MK_LBUTTON)) {
        CWheelchairHUD::ClearEntries();
        SetState(kPlaying);
        // Must be refilled before the next pass, or a playing state with 0 left would be lost at
        // once; the rewrite below reads it too.
        m_fRemaining = GetRoundSeconds();
        RebuildVertexBuffer();
        CWheelchairHUD::StartCountdownFade();
    }
}

void CCountdownTimer::RenderTransparent(IDirect3DDevice9* pDevice)
{
    // Depth and fog are off so that the scene cannot cover or tint the overlay. Drawing order
    // alone decides what lies on top, hence frame, digits, banner.
    pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    pDevice->SetFVF(SCREENVERTEX::FVF);
    pDevice->SetVertexShader(nullptr);
    DrawFanQuad(pDevice, s_pFrameTexture, s_pFrameVB);
    if (s_pDigitVB) {
        pDevice->SetTexture(0, s_pDigitTexture);
        pDevice->SetStreamSource(0, s_pDigitVB, 0, sizeof(SCREENVERTEX));
        pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, UINT(2 * m_nDigitCount));
    }
    if (s_nState == kWon)
        DrawFanQuad(pDevice, s_pWonTexture, s_pBannerVB);
    else if (s_nState == kLost)
        DrawFanQuad(pDevice, s_pLostTexture, s_pBannerVB);
    RestoreOverlayState(pDevice);
}
