// The demo town's sky through the whole program on OpenGL: the sky picture
// with the sun disc where the light comes from, and in the Monochrome scheme
// the plain sky colour with the pulsing markers. The pictures are kept, when
// the test fails, for a person to look at.
#include "aircraft/gl/DemoPictureFixture.h"
#include "environment/Horizon.h"
#include "environment/Lighting.h"
#include "environment/SkyObject.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"
#include "support/KeptPictures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using demopicture::Differs;
using demopicture::Picture;
using demopicture::WritePng;

int Brightness(D3DCOLOR c) { return int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF); }

class SkyDemoPictureTest : public demopicture::DemoPictureTest {
protected:
    static std::vector<CSkyObject*> SkyObjects(int kind)
    {
        std::vector<CSkyObject*> found;
        for (CGameObject* p = CGameObject::GetFirst(); p; p = p->GetNext())
            if (auto* sky = dynamic_cast<CSkyObject*>(p); sky && sky->GetKind() == kind)
                found.push_back(sky);
        return found;
    }
    // The main camera turned to look along a direction from where it is.
    static void LookAlong(const D3DXVECTOR3& direction)
    {
        CCamera* camera = CCamera::GetMainCamera();
        const D3DXMATRIX* w = camera->GetWorldMatrix();
        const D3DXVECTOR3 eye(w->_41, w->_42, w->_43), at = eye + direction, up(0, 0, 1);
        D3DXMATRIX view, world;
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixInverse(&world, nullptr, &view);
        camera->SetMatrix(&world);
    }
    static POINT Middle(const Picture& picture) { return {LONG(picture.width / 2), LONG(picture.height / 2)}; }
};

TEST_F(SkyDemoPictureTest, theDemoOpensOnItsSkyWithTheSunAndMonochromeShowsTheMarkers)
{
    ASSERT_NO_FATAL_FAILURE(StartDemo());
    EXPECT_EQ(CGameObject::IsDistanceFogOn() ? 285 : 284, CHorizon::GetSkyBitmap());
    ASSERT_EQ(1u, SkyObjects(CSkyObject::kSun).size());
    ASSERT_EQ(4u, SkyObjects(CSkyObject::kMarker).size());

    const Picture town = Frame(0.05);
    WritePng(testsupport::PictureFile("sky_demo.png"), town);

    const D3DXMATRIX* light = GetLightDirectionMatrix();
    ASSERT_LT(light->_33, 0) << "the demo's sun is up";
    LookAlong(D3DXVECTOR3(-light->_31, -light->_32, -light->_33));
    const Picture sun = Frame(0.05);
    WritePng(testsupport::PictureFile("sky_demo_sun.png"), sun);
    const POINT m = Middle(sun);
    EXPECT_GT(Brightness(sun.At(m.x, m.y)), 600) << "a white disc at the centre";

    CTerrain::SetColorScheme(CTerrain::kColorSchemeMonochrome);
    const Picture mono = Frame(0.05);
    WritePng(testsupport::PictureFile("sky_demo_monochrome.png"), mono);
    EXPECT_FALSE(Differs(GetSkyClearColor(), mono.At(m.x, 2))) << "the plain sky colour";
    // The top of the town's view is smooth sky, so the picture shows there
    // as a colour of its own, not as detail along the row.
    EXPECT_TRUE(Differs(town.At(m.x, 2), mono.At(m.x, 2))) << "the sky picture, not the plain sky colour";
    EXPECT_LT(Brightness(mono.At(m.x, m.y)), 600) << "no sun";
    // Looking at a marker.
    const D3DXMATRIX* o = SkyObjects(CSkyObject::kMarker)[0]->GetOrientation();
    LookAlong(D3DXVECTOR3(-o->_31, -o->_32, -o->_33));
    const Picture marker = Frame(0.05);
    WritePng(testsupport::PictureFile("sky_demo_marker.png"), marker);
    int ringPixels = 0;
    for (int y = m.y - 30; y <= m.y + 30; ++y)
        for (int x = m.x - 30; x <= m.x + 30; ++x)
            ringPixels += Brightness(marker.At(x, y)) > Brightness(GetSkyClearColor()) + 60 ? 1 : 0;
    EXPECT_GT(ringPixels, 10) << "the ring shows unless a building stands in front";
}

} // namespace
