// The words of the round's screens and banners ("APPLE GAME", "CLICK TO
// START", "GAME OVER", "CLICK TO PLAY AGAIN", "YOU WIN!!") stand whole in the
// part of the view that the Course Editor leaves in sight where it opens
// over the view, at the screen's top right below the view's read-outs.
#include "editors/PlannerPlace.h"
#include "platform/res/ResourceTable.h"
#include "resources/WheelchairTextures.h"

#include <QMargins>
#include <QRect>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// The picture's texels that are not its plain background, as shares of its
// width and height: the screens' words are saturated or white over a dark
// grain, the banners' words and their halo opaque where the rest is clear.
struct Shares {
    double left = 1, top = 1, right = 0, bottom = 0;
};

bool IsWords(const std::uint8_t* bgra, bool bBanner)
{
    if (bBanner)
        return bgra[3] > 0;
    const bool red = bgra[2] > 150 && bgra[0] < 60, white = bgra[0] > 200 && bgra[1] > 200 && bgra[2] > 200;
    return red || white;
}

Shares WordsOf(unsigned nId, bool bBanner)
{
    WheelchairTextureResource(nId);
    const platform::res::ResourceData tga = platform::res::FindResourceData(nId);
    const auto* bytes = static_cast<const std::uint8_t*>(tga.data);
    const int width = bytes[12] | bytes[13] << 8, height = bytes[14] | bytes[15] << 8;
    Shares words;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!IsWords(bytes + 18 + 4 * (std::size_t(y) * std::size_t(width) + std::size_t(x)), bBanner))
                continue;
            words.left = std::min(words.left, double(x) / width);
            words.right = std::max(words.right, double(x + 1) / width);
            words.top = std::min(words.top, double(y) / height);
            words.bottom = std::max(words.bottom, double(y + 1) / height);
        }
    }
    return words;
}

TEST(RoundWordsTest, standWholeBesideTheCourseEditorOverTheView)
{
    // The Course Editor's frame at the demo terrain's map, and the window
    // manager's title bar and borders round the main view.
    const QSize editor(503, 598);
    const QMargins decoration(1, 23, 1, 1);
    const struct {
        unsigned id;
        const char* what;
        bool bBanner;
        // Where the picture is drawn: the screens fill the view, the banners
        // a band across its middle.
        double top, bottom;
    } pictures[] = {{3056, "start screen", false, 0, 1},
                    {3053, "game-over screen", false, 0, 1},
                    {3054, "lost banner", true, 0.375, 0.625},
                    {3055, "won banner", true, 0.375, 0.625}};
    const QSize screens[] = {{1024, 768}, {1280, 1024}, {1366, 768}, {1600, 1000}, {1600, 1200}, {1920, 1080}};
    for (const auto& picture : pictures) {
        const Shares words = WordsOf(picture.id, picture.bBanner);
        ASSERT_LT(words.left, words.right) << picture.what << " shows no words";
        for (const QSize& screen : screens) {
            const QRect area(QPoint(0, 0), screen);
            const QRect main(0, 0, screen.width() * 9 / 10, screen.height() * 9 / 10);
            const QRect view = main.marginsRemoved(decoration);
            const QRect placed(
                planner::PlaceBesideMainWindow(area, main, editor, planner::ViewReadoutsOnScreen(view)), editor);
            const double band = picture.bottom - picture.top;
            const QRect shown(QPoint(view.left() + int(words.left * view.width()),
                                     view.top() + int((picture.top + words.top * band) * view.height())),
                              QPoint(view.left() + int(words.right * view.width()),
                                     view.top() + int((picture.top + words.bottom * band) * view.height())));
            EXPECT_FALSE(shown.intersects(placed))
                << picture.what << " on " << screen.width() << "x" << screen.height() << ": words from x "
                << shown.left() << " to " << shown.right() << ", the Course Editor from x " << placed.left();
        }
    }
}

} // namespace
