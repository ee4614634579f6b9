// The demo's open country in each sensor view, through the whole program on
// OpenGL and with the static at its set strength: the sky and the ground must
// stay apart, so that a user sees the horizon and the land under it. The
// pictures are kept, when the test fails, for a person to look at.
#include "aircraft/gl/DemoPictureFixture.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"
#include "support/KeptPictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using demopicture::Picture;
using demopicture::WritePng;

struct Tally {
    double sum = 0;
    double squares = 0;
    int count = 0;
    void Add(double value) { sum += value, squares += value * value, ++count; }
    double Value() const { return count ? sum / count : -1; }
    double Spread() const { return count ? std::sqrt(squares / count - Value() * Value()) : 0; }
};

enum class Seen { kSky, kGround, kOther };

class SensorHorizonPictureTest : public demopicture::DemoPictureTest {
protected:
    // The picture of a view, the persistence settled on it.
    Picture View(int nViewMode)
    {
        CCamera::GetMainCamera()->SetViewMode(nViewMode);
        Picture picture;
        for (int frame = 0; frame < 8; ++frame)
            picture = Frame(0.01);
        return picture;
    }

    // Ground when the pixel's ray meets the terrain near by; sky when it
    // rises and meets nothing for a long way.
    Seen WhatIsAt(int x, int y) const
    {
        m_app->ComputePickRay(x, y);
        const D3DXMATRIX& eye = *CCamera::GetMainCamera()->GetWorldMatrix();
        const D3DXVECTOR3 origin(eye._41, eye._42, eye._43), ray = *m_app->GetPickRay();
        for (float d = 1; d < 2000; d += d < 150 ? 0.5f : 5.0f) {
            const D3DXVECTOR3 p = origin + ray * d;
            if (p.z < CTerrain::GetElevation(p.x, p.y))
                return d < 150 ? Seen::kGround : Seen::kOther;
        }
        return ray.z > 0.03f ? Seen::kSky : Seen::kOther;
    }

    // The brightness of a sensor picture: its green, which the infrared grey
    // shares.
    static int Brightness(D3DCOLOR c) { return int((c >> 8) & 0xFF); }
};

TEST_F(SensorHorizonPictureTest, everySensorViewShowsTheSkyApartFromTheGround)
{
    ASSERT_NO_FATAL_FAILURE(StartDemo("tessivar.scn"));
    struct {
        int viewMode;
        const char* name;
    } views[] = {{CCamera::kViewModeNightVision, "night_vision"}, {CCamera::kViewModeInfrared, "infrared"}};
    for (const auto& view : views) {
        SCOPED_TRACE(view.name);
        const Picture picture = View(view.viewMode);
        WritePng(testsupport::PictureFile(std::string(view.name) + ".png"), picture);
        Tally sky, ground, all;
        // The middle of the picture, clear of the darkened corners.
        const int w = int(picture.width), h = int(picture.height);
        for (int y = h / 8; y < h - h / 8; y += 6)
            for (int x = w / 5; x < w - w / 5; x += 6) {
                const int brightness = Brightness(picture.At(x, y));
                all.Add(brightness);
                switch (WhatIsAt(x, y)) {
                case Seen::kSky: sky.Add(brightness); break;
                case Seen::kGround: ground.Add(brightness); break;
                case Seen::kOther: break;
                }
            }
        std::printf("%s: sky %.0f over %d, ground %.0f over %d, spread %.1f\n", view.name, sky.Value(), sky.count,
                    ground.Value(), ground.count, all.Spread());
        ASSERT_GT(sky.count, 200) << "the sky is not in the view";
        ASSERT_GT(ground.count, 200) << "the ground is not in the view";
        // A clear step at the horizon, and a picture that is not one flat
        // colour with the static on it.
        EXPECT_GT(std::abs(sky.Value() - ground.Value()), 30);
        EXPECT_GT(all.Spread(), 15);
    }
}

} // namespace
