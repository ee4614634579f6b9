// A whole round of the wheelchair game on a real device: the start screen
// and its click, fifteen good apples grabbed one after another, the win,
// the game-over screen, the first scene loaded again and the click that
// starts the next round; the row of apples and the countdown's digits are
// read back from the picture. The start screen fades out after the click
// whatever texture stage the last draw left.
//
// With BRELMORA_TEST_SCREENSHOTS naming a folder, the pictures the test
// looks at are also written there (PPM) for a person to look at.
#include "../WheelchairFixture.h"

#include "app/services/AppMessages.h"
#include "app/shell/SceneFile.h"
#include "platform/gl/GlTestDevice.h"
#include "scene/math/MathUtil.h"
#include "view/CountdownTimer.h"
#include "view/ScreenRecords.h"
#include "wheelchair/Apple.h"
#include "support/ColorChannels.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace wheelchairtest {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr D3DCOLOR kSky = 0xFF0000FF;
constexpr float kFrame = 1.0f / 30;
// The frames no look follows are ten a second: the round keeps the same
// time at any frame rate, and each frame draws the whole terrain, most of
// the test's time on Mesa's software rasteriser.
constexpr float kUnseenFrame = 0.1f;

using testsupport::Red, testsupport::Green, testsupport::Blue;

// Seven-segment patterns: a top, b upper right, c lower right, d bottom,
// e lower left, f upper left, g middle.
constexpr unsigned kDigitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
// Where each segment lies in a digit's 25.6 x 32 cell.
constexpr float kSegmentSpots[7][2] = {{13, 4.5f}, {20.5f, 10}, {20.5f, 22}, {13, 27.5f},
                                       {5.5f, 22},  {5.5f, 10},  {13, 16}};

class RoundPictureTest : public WheelchairTestOn<gltest::GlDevice> {
protected:
    void SetUp() override
    {
        WheelchairTestOn<gltest::GlDevice>::SetUp();
        ASSERT_NE(nullptr, m_device.Get());
        // The application's standing state.
        IDirect3DDevice9* d = m_device.Get();
        d->SetRenderState(D3DRS_LIGHTING, FALSE);
        d->SetRenderState(D3DRS_ALPHAREF, 8);
        d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
        d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        // The first scene: the chair alone on the flat ground.
        m_scene = m_folder.File("round.mob");
        std::ofstream(m_scene) << "<Scene><Wheelchair Coords=\"100,100\" Angle=\"0\"/></Scene>";
        m_hud = new CWheelchairHUD();
        m_timer = new CCountdownTimer();
        ASSERT_TRUE(CSceneFile::Load(m_scene.c_str(), nullptr));
        ASSERT_NE(nullptr, CWheelchair::GetWheelchair());
    }

    // One frame: the update pass, then the picture. A reload the round
    // asks for is done as the main window does it.
    void Frame(float dt = kFrame)
    {
        m_time += dt;
        CGameObject::FrameMoveAll(m_time, dt, 1);
        IDirect3DDevice9* d = m_device.Get();
        d->BeginScene();
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kSky, 1.0f, 0);
        // The view from behind and above the chair's start, whatever the
        // chair asks of the camera.
        const D3DXVECTOR3 eye(40, 100, 40), target(100, 100, 5);
        D3DXMATRIX look;
        m_camera->SetMode(CCamera::kModeDefault, nullptr);
        m_camera->SetMatrix(BuildLookMatrix(&look, &eye, &target));
        CCamera::BeginRender(m_camera);
        CGameObject::RenderAll(d);
        d->EndScene();
        for (const AppMessage& m : CMessageService::GetRecorded())
            if (m.uMsg == WM_APP_RELOAD_SCENE && m.bPosted) {
                ++m_nReloads;
                CSceneFile::Load(m_scene.c_str(), nullptr);
            }
        CMessageService::ClearRecorded();
    }
    // The frames of a span of time, the last one at the standard rate.
    void Frames(float seconds)
    {
        float t = 0;
        for (; t + kUnseenFrame + kFrame < seconds; t += kUnseenFrame)
            Frame(kUnseenFrame);
        for (; t < seconds; t += kFrame)
            Frame();
    }
    void Click()
    {
        CUserControls::OnMouseMessage(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        Frame();
        CUserControls::OnMouseMessage(nullptr, WM_LBUTTONUP, 0, 0);
    }
    // A good apple put by the hand, grabbed, and the frames until it is
    // scored (or wins) and the grab is over.
    void GrabAGoodApple()
    {
        CWheelchair* chair = CWheelchair::GetWheelchair();
        D3DXVECTOR3 hand;
        chair->GetHandPosition(&hand);
        const D3DXVECTOR3 near(hand.x + 2, hand.y, hand.z);
        ASSERT_NE(nullptr, CApple::Create(&near, CApple::kGood));
        const int entries = CWheelchairHUD::GetEntryCount();
        s_flags = INPUT_RESET_VEHICLE;
        Frame();
        s_flags = 0;
        for (int i = 0; i < 100; ++i) {
            Frame(kUnseenFrame);
            const bool scored = CWheelchairHUD::GetEntryCount() > entries ||
                                CCountdownTimer::GetState() == CCountdownTimer::kWon;
            if (scored && chair->GetGrabEndTime() < 0)
                return;
        }
        FAIL() << "the apple was never scored";
    }

    // The last frame's pixels, for the looks that follow.
    void Look() { m_pixels = m_device.Read(); }
    D3DCOLOR At(int x, int y) const { return m_pixels[std::size_t(y) * kWidth + std::size_t(x)]; }
    // Right of the middle of entry i's apple: that apple or the next one
    // over it, and the sky after the last.
    D3DCOLOR RowEntry(int i) const
    {
        const float w = kWidth * 2.0f / 15;
        const int x = int(float(i) * w / 2 + w / 2 + 30);
        return x < kWidth ? At(x, int(kHeight - w + 0.5625f * w)) : kSky;
    }
    static bool IsGoodApple(D3DCOLOR c) { return Red(c) > 150 && Green(c) < 80 && Blue(c) < 80; }
    static bool IsSky(D3DCOLOR c) { return Blue(c) > 200 && Red(c) < 40 && Green(c) < 40; }
    int EntriesShown() const
    {
        int n = 0;
        while (n < CWheelchairHUD::kMaxEntries && IsGoodApple(RowEntry(n)))
            ++n;
        return n;
    }

    // The three digits, left to right, as the picture shows them; -1 for a
    // pattern that is no digit.
    std::vector<int> DigitsShown() const
    {
        SCREENVERTEX* v = nullptr;
        CCountdownTimer::GetDigitBuffer()->Lock(0, 0, reinterpret_cast<void**>(&v), 0);
        std::vector<std::pair<float, int>> digits;
        for (int q = 0; q < 3; ++q) {
            float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
            for (int k = 0; k < 6; ++k) {
                const SCREENVERTEX& p = v[q * 6 + k];
                left = std::min(left, p.x), right = std::max(right, p.x);
                top = std::min(top, p.y), bottom = std::max(bottom, p.y);
            }
            unsigned lit = 0;
            for (int s = 0; s < 7; ++s) {
                const int x = int(left + kSegmentSpots[s][0] * (right - left) / 25.6f);
                const int y = int(top + kSegmentSpots[s][1] * (bottom - top) / 32);
                lit |= Green(At(x, y)) > 150 ? 1u << s : 0u;
            }
            int digit = -1;
            for (int d = 0; d < 10; ++d)
                digit = kDigitSegments[d] == lit ? d : digit;
            digits.emplace_back(left, digit);
        }
        CCountdownTimer::GetDigitBuffer()->Unlock();
        std::sort(digits.begin(), digits.end());
        return {digits[0].second, digits[1].second, digits[2].second};
    }
    // Pixels of the band y0..y1 that pass the test.
    int CountInBand(int y0, int y1, bool (*test)(D3DCOLOR)) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < kWidth; x += 2)
                n += test(At(x, y)) ? 1 : 0;
        return n;
    }

    void Screenshot(const char* name) const
    {
        const char* folder = std::getenv("BRELMORA_TEST_SCREENSHOTS");
        if (!folder)
            return;
        std::ofstream out(std::string(folder) + "/" + name + ".ppm", std::ios::binary);
        out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
        for (D3DCOLOR c : m_pixels)
            out << char(Red(c)) << char(Green(c)) << char(Blue(c));
    }

    std::string m_scene;
    CWheelchairHUD* m_hud = nullptr;
    CCountdownTimer* m_timer = nullptr;
    std::vector<D3DCOLOR> m_pixels;
    int m_nReloads = 0;
};

bool IsStartScreen(D3DCOLOR c) { return Green(c) > Red(c) + 20 && Green(c) > Blue(c) + 20 && Green(c) < 120; }
bool IsTitleRed(D3DCOLOR c) { return Red(c) > 180 && Green(c) < 60 && Blue(c) < 60; }
bool IsWhite(D3DCOLOR c) { return Red(c) > 200 && Green(c) > 200 && Blue(c) > 200; }

TEST_F(RoundPictureTest, aWholeRoundFromTheStartClickToTheNextRound)
{
    // The start screen covers everything until the click.
    Frames(0.5f);
    Look();
    Screenshot("1-start");
    EXPECT_TRUE(IsStartScreen(At(100, 700))) << std::hex << At(100, 700);
    EXPECT_TRUE(IsStartScreen(At(900, 60))) << std::hex << At(900, 60);
    EXPECT_FLOAT_EQ(300, m_timer->GetRemaining());
    Click();
    Frames(1.5f);
    Look();
    Screenshot("2-playing");
    EXPECT_FALSE(IsStartScreen(At(100, 700)));
    EXPECT_TRUE(IsSky(At(100, 60))) << std::hex << At(100, 60);
    EXPECT_EQ((std::vector<int>{4, 5, 8}), DigitsShown());
    EXPECT_EQ(0, EntriesShown());

    // Fourteen apples fill the row; the fifteenth wins.
    for (int pick = 1; pick <= 15; ++pick) {
        SCOPED_TRACE(testing::Message() << "apple " << pick);
        GrabAGoodApple();
        Look();
        if (pick == 3)
            Screenshot("3-three-apples");
        EXPECT_EQ(std::min(pick, 14), EntriesShown());
    }
    EXPECT_EQ(CCountdownTimer::kWon, CCountdownTimer::GetState());
    Frame();
    Look();
    Screenshot("4-won");
    // Its words take the left half of the view (about 3000 pixels here).
    EXPECT_GT(CountInBand(330, 440, IsTitleRed), 2000) << "the won banner";
    EXPECT_EQ(14, EntriesShown());

    // Five seconds on: the game-over screen, and the first scene again.
    Frames(5.2f);
    Look();
    Screenshot("5-game-over");
    EXPECT_EQ(CCountdownTimer::kOver, CCountdownTimer::GetState());
    EXPECT_GT(CountInBand(230, 370, IsTitleRed), 5000) << "the game-over screen";
    EXPECT_EQ(1, m_nReloads);
    ASSERT_NE(nullptr, CWheelchair::GetWheelchair());
    Frames(1);
    EXPECT_EQ(1, m_nReloads) << "once";

    // A click: an empty row and the whole time again; the game-over screen
    // fades out and the banner stays.
    Click();
    EXPECT_FLOAT_EQ(300, m_timer->GetRemaining());
    Frames(1.2f);
    Look();
    Screenshot("6-next-round");
    EXPECT_LT(CountInBand(230, 370, IsTitleRed), 500) << "the game-over screen is gone";
    EXPECT_TRUE(IsSky(At(100, 60))) << std::hex << At(100, 60);
    EXPECT_GT(CountInBand(kHeight * 512 / 580, kHeight * 564 / 580, IsWhite), 1000) << "the banner";
    EXPECT_EQ(CCountdownTimer::kPlaying, CCountdownTimer::GetState());
    EXPECT_EQ((std::vector<int>{4, 5, 8}), DigitsShown());
    EXPECT_EQ(0, EntriesShown());

    // The first and the last minute of a round; the digits change once a
    // second, so each time is drawn at once.
    const struct {
        float remaining;
        std::vector<int> digits;
    } times[] = {{300, {5, 0, 0}}, {299.5f, {4, 5, 9}}, {59.5f, {0, 5, 9}}, {0.5f, {0, 0, 0}}};
    for (const auto& t : times) {
        m_timer->SetRemaining(t.remaining);
        m_timer->RebuildVertexBuffer();
        Frame();
        Look();
        EXPECT_EQ(t.digits, DigitsShown()) << t.remaining;
    }
}

// The start screen fades through its vertices' alpha within a second of the
// click. The sky and the terrain leave texture stage 0 taking the alpha from
// the texture alone; the screen drawn after them kept its full strength to
// the end.
TEST_F(RoundPictureTest, theStartScreenFadesAfterTheClickWhateverStageTheLastDrawLeft)
{
    Frames(0.5f);
    Look();
    const D3DCOLOR covered = At(100, 60);
    Click();
    Frames(0.3f);
    m_device.Get()->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    Frame();
    Look();
    Screenshot("fading");
    const D3DCOLOR fading = At(100, 60);
    Frames(1);
    Look();
    const D3DCOLOR sky = At(100, 60);
    ASSERT_TRUE(IsSky(sky)) << std::hex << sky;
    // About 0.4 s after the click the screen shows at about 0.6 of its
    // strength over the sky.
    const int full = Blue(sky) - Blue(covered), shown = Blue(sky) - Blue(fading);
    EXPECT_LT(5 * shown, 4 * full) << std::hex << "0x" << fading << " between 0x" << covered << " and 0x" << sky;
    EXPECT_GT(5 * shown, full) << std::hex << "0x" << fading << " between 0x" << covered << " and 0x" << sky;
}

// The panel's display is black: nothing of the scene behind it (here the
// sky) shows between and around the digits.
TEST_F(RoundPictureTest, theCountdownPanelsBlackDisplayHidesTheSceneBehindIt)
{
    Frames(0.5f);
    Click();
    Frames(1.5f);
    Look();
    Screenshot("countdown-panel");
    ASSERT_TRUE(IsSky(At(100, 60))) << std::hex << At(100, 60);
    // On 1024 x 768 the panel spans x 389 to 635 and y 0 to 128, its digits
    // x 451 to 573 and y 36 to 87, its heading above them.
    for (const auto& [x, y] : {std::pair{410, 100}, std::pair{610, 60}, std::pair{512, 110}, std::pair{430, 50}}) {
        const D3DCOLOR c = At(x, y);
        EXPECT_LE(Red(c) + Green(c) + Blue(c), 12) << x << "," << y << ": " << std::hex << c;
    }
}

} // namespace
} // namespace wheelchairtest
