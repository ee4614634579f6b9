// The kinds of scene object that stay off the planner's map: the debris of
// an impact, what flies or drives by itself, the held board and the figures
// that walk on their own. None draws an icon, none is named under
// the mouse, none is selected by a click or moved by a drag, at its own
// place or at the map's corner where an icon never drawn would sit. A
// plain mesh object shows that each probe finds what is on the map.
#include "editors/PlannerFixture.h"

#include "aircraft/CASAircraft.h"
#include "aircraft/DroneAircraft.h"
#include "aircraft/Missile.h"
#include "aircraft/MissilePhysics.h"
#include "environment/Brick.h"
#include "routing/ConvoyVehicle.h"
#include "routing/PathFollower.h"
#include "routing/RoutedAnimagedMesh.h"
#include "routing/Tiny.h"
#include "scene/animated/AnimatedMeshProperties.h"
#include "scene/meshes/MeshObject.h"
#include "scene/meshes/MeshProperties.h"
#include "platform/win/Window.h"
#include "view/HeldMap.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <functional>
#include <string>

namespace {

using namespace plannertest;

constexpr float kX = 10, kY = 10;

class PlannerOffMapTest : public PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        // Mesh objects take their map icons from the main window's module.
        CGameObject::SetMainWindow(platform::HandleFromWidget(&m_main));

        // A map larger than its area: the area's corner is the map's, where
        // an icon never drawn would sit.
        p = Make(600, 600, 300, 300);
        p->SelectTool(CMissionPlanner::kToolSelect);
    }
    void TearDown() override
    {
        PlannerTest::TearDown();
        CGameObject::SetMainWindow(nullptr);
        CMeshProperties::DeleteAll();
        CAnimatedMeshProperties::DeleteAll();
    }

    QImage Painted()
    {
        QImage image(300, 300, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        p->Paint(&painter);
        return image;
    }
    // The client pixel of a world point, as the map's icons place it.
    QPoint PixelAt(float x, float y) const
    {
        const RECT area = p->GetMapArea();
        const int* world = p->GetWorldRect();
        const float s = float(area.right - area.left) / float(world[2] - world[0]);
        return QPoint(area.left + int((x - float(world[0])) * s), area.top + int((y - float(world[1])) * s));
    }
    static D3DXVECTOR2 Where(CGameObject* object)
    {
        const D3DXMATRIX* m = object->GetWorldMatrix();
        return D3DXVECTOR2(m->_41, m->_42);
    }
    static D3DXMATRIX At(float x, float y)
    {
        D3DXMATRIX world;
        D3DXMatrixTranslation(&world, x, y, 0);
        return world;
    }

    QWidget m_main;
    CMissionPlanner* p = nullptr;
};

TEST_F(PlannerOffMapTest, kindsKeptOffTheMapAreNeitherDrawnNorNamedNorSelectedNorDragged)
{
    const QImage empty = Painted();
    const struct Row {
        const char* kind;
        bool onMap;
        std::function<CGameObject*()> make;
    } rows[] = {
        {"a mesh object", true,
         [] {
             const D3DXMATRIX world = At(kX, kY);
             return new CMeshObject(&world, new CMeshProperties("Crate.x"));
         }},
        {"a brick of an impact's debris", false,
         [] {
             const D3DXMATRIX world = At(kX, kY);
             const D3DXVECTOR3 still(0, 0, 0);
             return new CBrick(&world, new CMeshProperties("Brick0.x"), &still, 0.25f, 0.5f);
         }},
        {"a guided missile", false,
         [] {
             const D3DXMATRIX world = At(kX, kY);
             return new CMissile(&world, new CMeshProperties("Missile.x"), 1.0f, 0, 0, 0,
                                 &MissilePhysics::GetDefault(), 0, nullptr);
         }},
        {"a close-air-support aircraft", false,
         [] {
             CMission* mission = CMission::GetCurrentMission();
             return new CCASAircraft(mission, new CMeshProperties("StrikeAircraft.x"), 20);
         }},
        {"a drone aircraft", false, [] { return new CDroneAircraft(3); }},
        {"the held board", false,
         [] {
             new CMeshProperties("Board.x");
             return CHeldMap::Create("Board.x");
         }},
        {"a convoy vehicle", false,
         [] {
             return new CConvoyVehicle(new CMeshProperties("Truck.x"), new CPathFollower(nullptr, 0, 4, "Trucks"), 0);
         }},
        {"a figure walking a route", false,
         [] {
             return new CRoutedAnimagedMesh(new CAnimatedMeshProperties("Patroller"),
                                            new CPathFollower(nullptr, 0, 1, "Patrol"), 0);
         }},
        {"a wandering figure", false,
         [] {
             const D3DXVECTOR3 at(kX, kY, 0);
             return new CTiny(&at, new CAnimatedMeshProperties("Wanderer"));
         }},
    };
    const QPoint place = PixelAt(kX, kY);
    const QPoint corner(p->GetMapArea().left + 2, p->GetMapArea().top + 2);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        CGameObject* object = row.make();
        ASSERT_NE(nullptr, object);
        // Where the object stands, whatever placed it.
        object->GetWorldMatrix()->_41 = kX;
        object->GetWorldMatrix()->_42 = kY;
        EXPECT_EQ(row.onMap, Painted() != empty) << "an icon drawn";
        for (const QPoint& at : {place, corner}) {
            SCOPED_TRACE(at == place ? "at its place" : "at the map's corner");
            const bool here = row.onMap && at == place;
            CGameObject::SetSelected(nullptr);
            p->OnMouseMove(0, at.x(), at.y());
            const std::string name = p->GetRolloverText() ? p->GetRolloverText() : "";
            EXPECT_EQ(here, !name.empty()) << name;
            Click(p, at);
            EXPECT_EQ(here ? object : nullptr, CGameObject::GetSelected());
            Drag(p, at, at + QPoint(20, 20));
            EXPECT_EQ(here, Where(object) != D3DXVECTOR2(kX, kY)) << Where(object).x << "," << Where(object).y;
            object->GetWorldMatrix()->_41 = kX;
            object->GetWorldMatrix()->_42 = kY;
        }
        CGameObject::SetSelected(nullptr);
        CGameObject::DeleteIfAlive(object);
    }
}

} // namespace
