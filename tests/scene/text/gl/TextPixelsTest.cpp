// Text labels on OpenGL: where their glyphs' pixels land and what colour
// they take.
#include "platform/gl/GlTestDevice.h"
#include "scene/text/Text.h"
#include "view/MapOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

using gltest::GlDevice;

namespace {

constexpr UINT kWidth = 160;
constexpr UINT kHeight = 64;

// Pixels lit by a label: any channel above a faint level.
struct LitArea {
    int left = kWidth, top = kHeight, right = -1, bottom = -1;
    int count = 0;
    int brightest = 0;
};

class TextPixelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, device.Get());
        CGameObject::InitAllDeviceObjects(device.Get());
        // The device-wide settings the application makes once.
        device->SetRenderState(D3DRS_ALPHAREF, 8);
        device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        ASSERT_EQ(S_OK, CText::RestoreStaticDeviceObjcts(device.Get()));
    }
    void TearDown() override
    {
        CGameObject::DeleteAll();
        CText::InvalidateStaticDeviceObjects();
        CGameObject::InitAllDeviceObjects(nullptr);
    }

    // One frame with one label over black.
    LitArea Draw(float x, float y, DWORD color, const char* text)
    {
        CGameObject::IncrementFrameCount();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        CText::Print(x, y, color, text);
        CGameObject::RenderAll(device.Get());
        device->EndScene();
        return Lit(device.Read());
    }

    static LitArea Lit(const std::vector<D3DCOLOR>& pixels)
    {
        LitArea area;
        for (int y = 0; y < int(kHeight); ++y) {
            for (int x = 0; x < int(kWidth); ++x) {
                const D3DCOLOR c = pixels[y * kWidth + x];
                const int level = std::max({int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)});
                area.brightest = std::max(area.brightest, level);
                if (level <= 0x30)
                    continue;
                ++area.count;
                area.left = std::min(area.left, x);
                area.right = std::max(area.right, x);
                area.top = std::min(area.top, y);
                area.bottom = std::max(area.bottom, y);
            }
        }
        return area;
    }

    // One frame with one label over a ground of one colour.
    std::vector<D3DCOLOR> DrawOver(DWORD ground, DWORD color, const char* text, bool outlined)
    {
        CGameObject::IncrementFrameCount();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, ground, 1.0f, 0);
        device->BeginScene();
        if (outlined)
            CText::PrintOutlined(4, 20, color, text);
        else
            CText::Print(4, 20, color, text);
        CGameObject::RenderAll(device.Get());
        device->EndScene();
        return device.Read();
    }

    // How far an outlined label's letters stand out from the pixels right
    // round them: the ratio of the mean luminances (plus the usual 0.05 of
    // flare) of the pixels its glyphs cover whole and of the pixels beside
    // them that no glyph touches. The glyphs' cover is the plain label's,
    // white over black.
    double LetterContrast(DWORD ground, DWORD color)
    {
        const char* text = "(46) Hawk";
        const std::vector<D3DCOLOR> cover = DrawOver(0xFF000000, 0xFFFFFFFF, text, false);
        const std::vector<D3DCOLOR> shown = DrawOver(ground, color, text, true);
        std::vector<int> level(cover.size());
        for (size_t i = 0; i < cover.size(); ++i)
            level[i] = int(cover[i] & 0xFF);
        const int most = *std::max_element(level.begin(), level.end());
        double letters = 0, beside = 0;
        int nLetters = 0, nBeside = 0;
        for (int y = 1; y + 1 < int(kHeight); ++y) {
            for (int x = 1; x + 1 < int(kWidth); ++x) {
                const size_t i = size_t(y) * kWidth + size_t(x);
                if (level[i] * 4 >= most * 3) {
                    letters += Luminance(shown[i]);
                    ++nLetters;
                } else if (level[i] == 0 && NextToMost(level, x, y, most)) {
                    beside += Luminance(shown[i]);
                    ++nBeside;
                }
            }
        }
        EXPECT_GT(nLetters, 30);
        EXPECT_GT(nBeside, 30);
        const double l1 = letters / std::max(nLetters, 1), l2 = beside / std::max(nBeside, 1);
        return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
    }

    static bool NextToMost(const std::vector<int>& change, int x, int y, int most)
    {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (change[size_t(y + dy) * kWidth + size_t(x + dx)] * 4 >= most * 3)
                    return true;
            }
        }
        return false;
    }

    static double Luminance(D3DCOLOR c)
    {
        auto linear = [](D3DCOLOR channel) {
            const double v = double(channel & 0xFF) / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c >> 16) + 0.7152 * linear(c >> 8) + 0.0722 * linear(c);
    }

    GlDevice device{kWidth, kHeight};
};

TEST_F(TextPixelsTest, glyphsFillTheLabelsBoxFromItsCornerAcrossItsWidth)
{
    struct Case {
        const char* text;
        float x, y;
    } cases[] = {{"HIH", 10, 12}, {"Hg|H", 60, 30}, {"MWM", 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const float width = CText::GetTextWidth(c.text);
        ASSERT_GT(width, 20.0f);
        const LitArea area = Draw(c.x, c.y, 0xFFFFFFFF, c.text);
        ASSERT_GT(area.count, 30);
        // Inside the box of GetTextWidth x 20 pixels from (x, y), the
        // pixels whose centres it covers...
        EXPECT_GE(area.left, int(c.x));
        EXPECT_LT(area.right, int(std::ceil(c.x + width)));
        EXPECT_GE(area.top, int(c.y));
        EXPECT_LT(area.bottom, int(c.y + CText::kHeight));
        // ... and across it, the outer stems at its ends, but for their
        // side bearings.
        EXPECT_LE(area.left, int(c.x) + 3);
        EXPECT_GE(area.right, int(c.x + width) - 4);
    }
}

TEST_F(TextPixelsTest, aLabelShowsItsColourAtItsAlphaTimesTheGlyphs)
{
    struct Case {
        const char* name;
        DWORD color;
        int minBrightest, maxBrightest;
        DWORD absentChannels;
    } cases[] = {
        {"opaque green", 0xFF00FF00, 0xE0, 0xFF, 0x00FF00FF},
        {"half-transparent white", 0x80FFFFFF, 0x70, 0x90, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGameObject::IncrementFrameCount();
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        CText::Print(20, 20, c.color, "HHH");
        CGameObject::RenderAll(device.Get());
        const std::vector<D3DCOLOR> pixels = device.Read();
        const LitArea area = Lit(pixels);
        EXPECT_GE(area.brightest, c.minBrightest);
        EXPECT_LE(area.brightest, c.maxBrightest);
        for (D3DCOLOR pixel : pixels)
            ASSERT_EQ(0u, pixel & c.absentChannels);
    }
}

// Controls show the blank; every letter of the code page is drawn, so a
// name beyond ASCII ("J\xFCrgen", "Zo\xEB") is drawn as it is written.
TEST_F(TextPixelsTest, controlsShowTheBlankAndEveryLetterOfTheCodePageIsDrawn)
{
    const float blank = CText::GetTextWidth(" ");
    ASSERT_GT(blank, 0.0f);
    for (const char* text : {"\x01", "\x1F", "\x81", "\x9D"}) {
        SCOPED_TRACE(int(static_cast<unsigned char>(text[0])));
        EXPECT_EQ(blank, CText::GetTextWidth(text));
        EXPECT_EQ(0, Draw(30, 30, 0xFFFFFFFF, text).count);
    }
    // The euro sign and the typographic letters lie in the code page's own
    // range, the accented letters above it.
    for (const char* text : {"~", "\x80", "\x8C", "\xC8", "\xEB", "\xFC", "\xFF"}) {
        SCOPED_TRACE(int(static_cast<unsigned char>(text[0])));
        EXPECT_NE(blank, CText::GetTextWidth(text));
        EXPECT_GT(Draw(30, 30, 0xFFFFFFFF, text).count, 0) << "not drawn";
    }
    // Each letter its own glyph, not one stand-in for all.
    EXPECT_NE(Draw(30, 30, 0xFFFFFFFF, "\xEB").count, Draw(30, 30, 0xFFFFFFFF, "\xFC").count);
}

// The ring lies one pixel round the glyphs, and the strip that draws it
// with the letters lights nothing further away.
TEST_F(TextPixelsTest, anOutlinedLabelLightsOnlyItsGlyphsAndThePixelsRoundThem)
{
    const char* text = "(46) Hawk";
    // Lit, or (the plain label's) touched at all: the ring's copies overlap,
    // so faint edges of neighbouring glyph pixels add up to a lit pixel.
    const auto lit = [](D3DCOLOR c) {
        return std::max({int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)}) > 0x30;
    };
    const auto touched = [](D3DCOLOR c) { return (c & 0x00FFFFFF) != 0; };
    const std::vector<D3DCOLOR> plain = DrawOver(0xFF000000, 0xFFFFFFFF, text, false);
    // Navy: the ring is white, so every pixel of it shows over black.
    const std::vector<D3DCOLOR> outlined = DrawOver(0xFF000000, 0xFF000080, text, true);
    int ring = 0, stray = 0;
    for (int y = 0; y < int(kHeight); ++y) {
        for (int x = 0; x < int(kWidth); ++x) {
            const size_t i = size_t(y) * kWidth + size_t(x);
            if (!lit(outlined[i]) || lit(plain[i]))
                continue;
            bool nextToGlyph = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    nextToGlyph |= x + dx >= 0 && x + dx < int(kWidth) && y + dy >= 0 && y + dy < int(kHeight)
                                   && touched(plain[size_t(y + dy) * kWidth + size_t(x + dx)]);
            ++(nextToGlyph ? ring : stray);
        }
    }
    EXPECT_GT(ring, 100);
    EXPECT_EQ(0, stray);
}

// The standings print each row in its player's marker colour over the
// scene; dark hues over mid-tone ground must read as well as bright ones.
TEST_F(TextPixelsTest, outlinedLettersStandOutFromTheGroundInEveryMarkerColour)
{
    struct Ground {
        const char* name;
        DWORD color;
    } grounds[] = {{"grass", 0xFF5A6B3C}, {"haze", 0xFF9AA5B0}, {"rock", 0xFF6E6660}};
    for (const Ground& ground : grounds) {
        for (int i = 0; i < CMapOverlay::kMarkerColors; ++i) {
            const DWORD color = CMapOverlay::GetMarkerColor(i);
            SCOPED_TRACE(testing::Message() << ground.name << ", marker colour " << i << std::hex << " 0x" << color);
            EXPECT_GE(LetterContrast(ground.color, color), 3.0);
        }
    }
}

} // namespace

// The texture was sized for one face; a wider face that stands in for it
// must be drawn smaller rather than lose the last rows of glyphs.
TEST_F(TextPixelsTest, everyGlyphLiesInsideTheSharedTexture)
{
    for (int c = 32; c < 256; ++c) {
        const float* pGlyph = CText::GetGlyphRect(static_cast<char>(c));
        EXPECT_GE(pGlyph[0], 0.0f) << "character " << c;
        EXPECT_GE(pGlyph[1], 0.0f) << "character " << c;
        EXPECT_LE(pGlyph[2], 1.0f) << "character " << c;
        EXPECT_LE(pGlyph[3], 1.0f) << "character " << c;
        EXPECT_GT(pGlyph[3], pGlyph[1]) << "character " << c;
    }
}
