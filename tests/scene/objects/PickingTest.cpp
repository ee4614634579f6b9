/*
 * Checks how an object is chosen by a ray in the scene or by a point on the map, and how the map's
 * extent and drawing gather the objects. Probes are given fixed answers (a pick distance, a map
 * hit, a footprint), so the tests exercise the choice among objects and not real geometry. The
 * outcome also depends on the edit options, which are read from the registry: a test that changes
 * them must call LoadEditOptions before it picks, and the fixture puts them back afterwards.
 */
#include "SceneProbe.h"

#include "app/services/EditOptions.h"
#include "app/services/RegistrySettings.h"
#include "routing/DijkstraNetwork.h"
#include "view/Camera.h"

#include <QImage>
#include <QPainter>

namespace {

using namespace scenetest;

// The editing rules look into a route network, so the one picked here is a
// real (empty) network that the ray hits at a given distance.
class CPickableNetwork : public CDijkstraNetwork {
public:
    explicit CPickableNetwork(float fDistance) : CDijkstraNetwork(nullptr), m_fDistance(fDistance) {}
    float Pick(const D3DXMATRIX*, const D3DXVECTOR3*) override { return m_fDistance; }

private:
    float m_fDistance;
};

class PickingTest : public SceneTest {
protected:
    // The option flags outlive the test in both the registry and the loaded options, so both are
    // set back to all bits on; otherwise later tests would find mesh objects uneditable.
    void TearDown() override
    {
        WriteRegistryDword("Edit options", "Flags", 0xFFFFFFFF);
        LoadEditOptions();
        SceneTest::TearDown();
    }

    CGameObject* Pick(bool any) { return CGameObject::PickObject(&ray, &direction, any); }

    CProbe* MakeAt(const std::string& name, float distance, OBJECTTYPE type = OBJTYPE_NONE)
    {
        CProbe* p = Make(name, type);
        p->fPickDistance = distance;
        return p;
    }

    D3DXMATRIX ray = [] {
        D3DXMATRIX m;
        D3DXMatrixIdentity(&m);
        return m;
    }();
    D3DXVECTOR3 direction{1, 0, 0};
};

TEST_F(PickingTest, theNearestHitWinsAndTheFirstAmongEquals)
{
    // FLT_MAX is the distance of a miss, so an object that returns it is not picked even when it
    // is the only one.
    MakeAt("missed", FLT_MAX);
    MakeAt("far", 30);
    CProbe* first = MakeAt("first", 10);
    MakeAt("second", 10);
    EXPECT_EQ(first, Pick(false));
    CGameObject::DeleteAll();
    EXPECT_EQ(nullptr, Pick(false));
    MakeAt("missed", FLT_MAX);
    EXPECT_EQ(nullptr, Pick(true));
}

TEST_F(PickingTest, aHeldMapWinsWhereverItIsHitUnlessAnyObjectWillDo)
{
    CProbe* nearOne = MakeAt("near", 1);
    // At 50 the map lies far behind the probe at 1, so it can win only by its type.
    CProbe* map = MakeAt("map", 50, OBJTYPE_HELDMAP);
    EXPECT_EQ(map, Pick(false));
    EXPECT_EQ(nearOne, Pick(true));
}

TEST_F(PickingTest, kindsThatAreNotEditableArePickedOnlyWhenAnyObjectWillDo)
{
    WriteRegistryDword("Edit options", "Flags", 0xFFFFFFFF & ~0x4u); // "Mesh objects" off
    LoadEditOptions();
    struct Case {
        OBJECTTYPE type;
        bool editable;
    } cases[] = {
        {OBJTYPE_MESHOBJECT, false}, {OBJTYPE_VEHICLE, false},  {OBJTYPE_APPLETREE, true},
        {OBJTYPE_BUILDING, true},    {OBJTYPE_ELLIPSOID, true}, {OBJTYPE_DIJKSTRANETWORK, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The cast gives both branches a common pointer type. Either object joins the scene when
        // constructed, which is how Pick finds it and DeleteAll removes it.
        CGameObject* p = c.type == OBJTYPE_DIJKSTRANETWORK ? static_cast<CGameObject*>(new CPickableNetwork(5))
                                                           : MakeAt("p", 5, c.type);
        EXPECT_EQ(c.editable ? p : nullptr, Pick(false));
        EXPECT_EQ(p, Pick(true));
        EXPECT_EQ(c.editable ? 1 : 0, IsObjectTypeEditable(p));
        CGameObject::DeleteAll();
    }
}

TEST_F(PickingTest, theMainCamerasTargetIsSkippedWhileTheViewerSitsInsideIt)
{
    struct Case {
        // The target at 0.5 is always nearer than the other probe at 20, so picking the farther
        // one shows that the target was skipped.
        int mode;
        bool skipped;
    } cases[] = {{273, true}, {7, true}, {4, true}, {0, true}, {6, true}, {868, false}, {205, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CProbe* cockpit = MakeAt("cockpit", 0.5f);
        CProbe* outside = MakeAt("outside", 20);
        new CCamera(CCamera::kKindMain, c.mode, cockpit);
        EXPECT_EQ(c.skipped ? outside : cockpit, Pick(true));
        CGameObject::DeleteAll();
    }
}

TEST_F(PickingTest, mapQueriesTakeTheFirstObjectInListOrder)
{
    CProbe* hidden = Make("hidden", OBJTYPE_MESHOBJECT);
    CProbe* a = Make("a", OBJTYPE_STREET);
    CProbe* b = Make("b");
    hidden->bHitOnMap = a->bHitOnMap = b->bHitOnMap = true;
    b->bContainsPoint = true;
    // With this bit off, hidden cannot be edited. Selection therefore passes over it to a,
    // although hidden comes first in the list and is hit too.
    WriteRegistryDword("Edit options", "Flags", 0xFFFFFFFF & ~0x4u);
    LoadEditOptions();

    const POINT pixel = {3, 4};
    // The first hit that may be edited; the name query takes any.
    EXPECT_EQ(a, CGameObject::SelectAtMapPoint(&pixel, nullptr));
    EXPECT_EQ(a, CGameObject::GetSelected());
    char name[16];
    EXPECT_EQ(0, CGameObject::GetNameAtMapPoint(3, 4, name, sizeof(name)));
    EXPECT_STREQ("hidden", name);
    // A buffer that is too small yields the size needed: "hidden" takes 6 characters and the
    // terminator, so 7.
    EXPECT_EQ(7, CGameObject::GetNameAtMapPoint(3, 4, name, 2));

    const D3DXVECTOR2 point(1, 1);
    EXPECT_EQ(b, CGameObject::FindContaining(&point));

    hidden->bHitOnMap = a->bHitOnMap = b->bHitOnMap = false;
    // A click that hits nothing also clears the selection made above.
    EXPECT_EQ(nullptr, CGameObject::SelectAtMapPoint(&pixel, nullptr));
    EXPECT_EQ(nullptr, CGameObject::GetSelected());
    EXPECT_EQ(0, CGameObject::GetNameAtMapPoint(3, 4, name, sizeof(name)));
    EXPECT_STREQ("", name);
}

TEST_F(PickingTest, theSceneExtentIsTheUnionOfTheFootprints)
{
    CProbe* a = Make("a");
    CProbe* b = Make("b");
    // Its extent keeps the inverted defaults (minimum FLT_MAX, maximum -FLT_MAX), which change
    // nothing when merged.
    Make("none");
    std::copy_n(std::begin({-5.0f, 2.0f, 0.0f, 1.0f}), 4, a->afExtent);
    std::copy_n(std::begin({1.0f, 8.0f, -3.0f, 0.5f}), 4, b->afExtent);
    float minX, maxX, minY, maxY;
    ASSERT_TRUE(CGameObject::GetSceneExtent(&minX, &maxX, &minY, &maxY));
    EXPECT_EQ(-5, minX);
    EXPECT_EQ(8, maxX);
    EXPECT_EQ(-3, minY);
    EXPECT_EQ(1, maxY);
}

TEST_F(PickingTest, theMapIsFilledWithItsBackgroundThenEveryObjectDrawsOnIt)
{
    Make("a");
    Make("b");
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter must be destroyed before the pixels are read, hence the inner scope. The
        // probes only note the call and paint nothing, so the background stays visible.
        QPainter painter(&image);
        const int size[2] = {8, 6};
        const float view[4] = {0, 100, 0, 100};
        CGameObject::DrawAllOnMap(&painter, size, view);
    }
    EXPECT_EQ(qRgb(0x29, 0x29, 0x45), image.pixel(0, 0));
    EXPECT_EQ(qRgb(0x29, 0x29, 0x45), image.pixel(7, 5));
    EXPECT_EQ((Names{"a", "b"}), Calls("map"));
}

} // namespace
