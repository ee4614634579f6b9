// Data-fusion icons: shown only in the low-resolution view, at the owner's
// place on the ground (a little above a street), hidden with the owner's
// children, gone with the owner, and a missing record logged per owner.
#include "scene/meshes/MeshObjectFixture.h"

#include "routing/Street.h"
#include "view/DataFusionIcon.h"

#include <algorithm>

namespace {

// An owner that can hide its children.
class COwner : public CGameObject {
public:
    // The owner stands at height 50, far from the ground, so an icon that copied its height would
    // be noticed.
    COwner(float x, float y) : CGameObject(0xFFFFFFFF) { D3DXMatrixTranslation(GetWorldMatrix(), x, y, 50); }
    bool IsChildVisible(CGameObject*) override { return m_bShowChildren; }
    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }
    bool m_bShowChildren = true;
};

class DataFusionIconTest : public scenetest::MeshObjectTest {
protected:
    void SetUp() override
    {
        MeshObjectTest::SetUp();
        // The ground rises along x, so a height taken at the wrong x comes out wrong too.
        OpenTerrain([](int x, int) { return 0.1f * float(x); });
        m_camera = new CCamera(CCamera::kKindMain);
        // The camera is at (30, 45, 8). The third row, its look direction, points along +y,
        // towards the owners at (40, 60).
        D3DXMATRIX frame(-1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 30, 45, 8, 1);
        m_camera->SetMatrix(&frame);
        m_camera->SetFieldOfView(0.785f); // and so its frustum
    }
    void TearDown() override
    {
        CCamera::DeleteAll();
        MeshObjectTest::TearDown();
    }
    // Counts the draws of this icon alone. Render is also what moves the icon to its owner, so a
    // test has to call this before it reads the icon's world matrix.
    size_t DrawsOf(CGameObject* icon)
    {
        m_device.Recorder().ClearRecords();
        icon->Render(m_device.Get());
        return m_device.Recorder().Draws().size();
    }
    CCamera* m_camera = nullptr;
};

TEST_F(DataFusionIconTest, anIconShowsOnlyInTheLowResolutionViewAtItsOwnersPlaceOnTheGround)
{
    // Symbols are drawn whole in the low-resolution view.
    Cube("TruckIcon.x", CMeshProperties::kDefaultFlags | CMeshProperties::kLoresHighResolution);
    COwner* owner = new COwner(40, 60);
    CDataFusionIcon* icon = CDataFusionIcon::Create("TruckIcon", owner);
    ASSERT_NE(nullptr, icon);
    EXPECT_EQ(OBJTYPE_DATAFUSIONICON, icon->GetType());
    EXPECT_EQ(owner, icon->GetParent());
    for (int mode : {0, 2, 3}) {
        m_camera->SetViewMode(mode);
        EXPECT_EQ(0u, DrawsOf(icon)) << "view mode " << mode;
    }
    m_camera->SetViewMode(CCamera::kViewModeLowResolution);
    EXPECT_GT(DrawsOf(icon), 0u);
    // A reference and not a copy, so the later checks see where the icon is after each draw.
    const D3DXMATRIX& world = *icon->GetWorldMatrix();
    EXPECT_FLOAT_EQ(40.0f, world._41);
    EXPECT_FLOAT_EQ(60.0f, world._42);
    EXPECT_NEAR(CTerrain::GetElevation(40, 60), world._43, 1e-5f) << "on the ground, not at the owner's height";

    // It follows the owner, and lies a little above a street.
    const D3DXVECTOR2 start(20, 30), end(20, 90);
    new CStreet(&start, &end, 6);
    owner->GetWorldMatrix()->_41 = 20;
    // Called for its effect: the draw takes over the owner's new place, and the count is not
    // needed.
    DrawsOf(icon);
    EXPECT_FLOAT_EQ(20.0f, world._41);
    EXPECT_NEAR(CTerrain::GetElevation(20, 60) + CDataFusionIcon::kStreetLift, world._43, 1e-5f);

    owner->m_bShowChildren = false;
    EXPECT_EQ(0u, DrawsOf(icon)) << "hidden with the owner's children";
}

TEST_F(DataFusionIconTest, theIconGoesWithItsOwnerAndIsNotSavedOfItsOwn)
{
    Cube("threatBomb.x");
    COwner* owner = new COwner(40, 60);
    CDataFusionIcon* icon = CDataFusionIcon::Create("threatBomb", owner);
    ASSERT_NE(nullptr, icon);
    CXmlDocument doc;
    XMLNODE root = doc.AddElement(nullptr, "Scene", nullptr);
    icon->SaveToFile(&doc, root);
    EXPECT_EQ(0, doc.GetChildCount(root)) << "the owner brings its icon back";
    // Deleting the owner takes the icon with it, so from here on the pointer may only be asked
    // about and not followed.
    delete owner;
    EXPECT_FALSE(CGameObject::IsAlive(icon));
}

TEST_F(DataFusionIconTest, aMissingRecordIsLoggedForEachOwnerAndMakesNoIcon)
{
    const int before = CGameObject::GetObjectCount();
    COwner* first = new COwner(10, 10);
    COwner* second = new COwner(20, 20);
    // No Cube call has made a TruckIcon record in this test, so the lookup fails for both owners.
    EXPECT_EQ(nullptr, CDataFusionIcon::Create("TruckIcon", first));
    EXPECT_EQ(nullptr, CDataFusionIcon::Create("TruckIcon", second));
    // The two new objects are the owners themselves; a failed Create leaves no half-made icon
    // behind.
    EXPECT_EQ(before + 2, CGameObject::GetObjectCount());
    const std::vector<std::string> lines = testsupport::LogLines();
    // Both lines have the same text, so a log that told a missing name only once would give 1.
    EXPECT_EQ(2, std::count(lines.begin(), lines.end(), "ERROR: Could not find Data Fusion Icon named: \"TruckIcon\""));
    EXPECT_TRUE(platform::MessageBoxService::History().empty()) << "not shown over the view";
}

} // namespace
