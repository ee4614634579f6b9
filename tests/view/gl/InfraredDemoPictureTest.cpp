// The demo town in the infrared view, through the whole program on OpenGL:
// what lies under each pixel is told by a pick along its ray, and each kind of
// thing shows its own heat. The picture is kept, when the test fails, for a
// person to look at.
#include "aircraft/gl/DemoPictureFixture.h"
#include "app/services/RegistrySettings.h"
#include "environment/ParticleSystem.h"
#include "platform/gl/GlScenePixels.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"
#include "support/KeptPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

using demopicture::Picture;
using demopicture::WritePng;

enum class Kind { kGround, kStreet, kBuilding, kTruck };

struct Mean {
    double sum = 0;
    int count = 0;
    double Value() const { return count ? sum / count : -1; }
};

class InfraredDemoPictureTest : public demopicture::DemoPictureTest {
protected:
    void SetUp() override
    {
        DemoPictureTest::SetUp();
        // The static has a test of its own; here it would only blur the heat.
        WriteRegistryDword("RangeFinder", "Infrared Static Transparency", 0);
        StartDemo();
    }
    void TearDown() override
    {
        WriteRegistryDword("RangeFinder", "Infrared Static Transparency", 64);
        DemoPictureTest::TearDown();
    }

    // The grey of the infrared picture, the persistence settled on it.
    Picture Infrared()
    {
        CCamera::GetMainCamera()->SetViewMode(CCamera::kViewModeInfrared);
        Picture picture;
        for (int frame = 0; frame < 8; ++frame)
            picture = Frame(0.01);
        return picture;
    }

    // What the pixel's ray meets first, when it is one of the kinds compared.
    static bool KindAt(CTalvex* app, int x, int y, Kind* pKind)
    {
        app->ComputePickRay(x, y);
        const D3DXMATRIX& eye = *CCamera::GetMainCamera()->GetWorldMatrix();
        CGameObject* hit = CGameObject::PickObject(&eye, app->GetPickRay(), true);
        if (!hit)
            return GroundUnder(eye, *app->GetPickRay(), pKind);
        char name[64] = "";
        hit->GetName(name, sizeof name);
        switch (hit->GetType()) {
        case OBJTYPE_BUILDING: *pKind = Kind::kBuilding; return true;
        case OBJTYPE_STREET: *pKind = Kind::kStreet; return true;
        case OBJTYPE_MESHOBJECT:
            *pKind = Kind::kTruck;
            return std::string(name).find("Truck") != std::string::npos;
        default: return false;
        }
    }
    // Open ground near enough not to be lost in the fog.
    static bool GroundUnder(const D3DXMATRIX& eye, const D3DXVECTOR3& ray, Kind* pKind)
    {
        const D3DXVECTOR3 origin(eye._41, eye._42, eye._43);
        for (float d = 1; d < 120; d += 0.5f) {
            const D3DXVECTOR3 p = origin + ray * d;
            if (p.z < CTerrain::GetElevation(p.x, p.y)) {
                *pKind = Kind::kGround;
                return true;
            }
        }
        return false;
    }
    // The warmest grey in a square about where a point of the world shows.
    static int WarmestAbout(const Picture& picture, const D3DXVECTOR3& p, int half)
    {
        const POINT at = gltest::Project(gltest::ViewProjection(*CCamera::GetMainCamera()), p, picture.width,
                                         picture.height);
        int warmest = -1;
        for (int y = at.y - half; y <= at.y + half; ++y)
            for (int x = at.x - half; x <= at.x + half; ++x)
                if (x >= 0 && y >= 0 && x < int(picture.width) && y < int(picture.height))
                    warmest = std::max(warmest, int(picture.At(x, y) & 0xFF));
        return warmest;
    }
    // The warmest of the walking figures in the view, at their waists.
    static int WarmestFigure(const Picture& picture)
    {
        int warmest = -1;
        for (CGameObject* p = CGameObject::GetFirst(); p; p = p->GetNext()) {
            if (p->GetType() != OBJTYPE_TINY)
                continue;
            const D3DXMATRIX& m = *p->GetWorldMatrix();
            warmest = std::max(warmest, WarmestAbout(picture, D3DXVECTOR3(m._41, m._42, m._43 + 0.9f), 3));
        }
        return warmest;
    }
};

TEST_F(InfraredDemoPictureTest, groundStreetsBuildingsTrucksFiguresAndFireEachShowTheirOwnHeat)
{
    const Picture picture = Infrared();
    WritePng(testsupport::PictureFile("infrared_demo.png"), picture);
    std::map<Kind, Mean> heat;
    for (int y = 4; y < int(picture.height); y += 6)
        for (int x = 4; x < int(picture.width); x += 6) {
            Kind kind;
            if (!KindAt(m_app, x, y, &kind))
                continue;
            heat[kind].sum += double(picture.At(x, y) & 0xFF);
            heat[kind].count += 1;
        }
    CParticleSystem* fire = Fire();
    ASSERT_NE(nullptr, fire);
    const D3DXMATRIX* w = fire->GetWorldMatrix();
    const int flames = WarmestAbout(picture, D3DXVECTOR3(w->_41, w->_42, w->_43 + 0.8f), 5);
    const int figure = WarmestFigure(picture);

    const char* names[] = {"ground", "street", "building", "truck"};
    for (const auto& [kind, mean] : heat)
        std::printf("%s: %.0f over %d pixels\n", names[int(kind)], mean.Value(), mean.count);
    std::printf("fire: %d, figure: %d\n", flames, figure);
    for (Kind kind : {Kind::kGround, Kind::kStreet, Kind::kBuilding, Kind::kTruck})
        ASSERT_GT(heat[kind].count, 20) << names[int(kind)] << " is not in the view";
    // From the cold ground up to the fire, each a clear step warmer.
    const double ladder[] = {heat[Kind::kGround].Value(), heat[Kind::kStreet].Value(), heat[Kind::kBuilding].Value(),
                             heat[Kind::kTruck].Value(), double(flames)};
    for (int i = 1; i < 5; ++i)
        EXPECT_GT(ladder[i], ladder[i - 1] + 15) << "step " << i;
    // People are warm bodies, much warmer than the walls around them.
    EXPECT_GT(figure, heat[Kind::kBuilding].Value() + 60);
}

} // namespace
