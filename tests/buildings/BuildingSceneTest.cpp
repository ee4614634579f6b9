// Buildings in the scene: made from descriptions, kept in their list, saved
// and loaded, restored into device buffers and drawn each view mode's way.
#include "buildings/BuildingFixture.h"

#include "app/shell/SceneFile.h"
#include "buildings/BuildingMeshWriter.h"
#include "mission/PhotoOp.h"
#include "support/FileBytes.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstring>
#include <fstream>

using buildingtest::BuildingFixture;
using buildingtest::kGround;

namespace {

// Builds CBuilding objects against the fixture's device and ground and checks what becomes of them
// in the scene: where they stand, which texture indices they accept, who is current after a
// deletion, what a point hits, and what a save and a load keep. Buildings are made with new and
// reached again through CBuilding's static list and current pointer, which all tests share, along
// with the message box history. A test therefore counts on starting with no buildings. The loading
// tests write a scene file into the fixture's folder, read it back and look the objects up in the
// list.
class BuildingSceneTest : public BuildingFixture {};

// A writer made without arrays stores nothing and only counts, so the result is what the whole
// mesh needs, whatever the capacity of the device buffers.
int CountMeshIndices(BldgDesc d)
{
    CBuildingMeshWriter counter;
    CBuilding::GenerateMesh(d, counter);
    return counter.GetIndexCount();
}

} // namespace

TEST_F(BuildingSceneTest, StandsOnTheGroundAndRestoresItsMeshAtOnce)
{
    BldgDesc d;
    d.Flags = BldgDesc::kDome | BldgDesc::kCornice;
    // Has to follow the flags: with kCornice set, Zdim includes the cornice, and the roof height
    // checked below is the ground plus Zdim.
    d.ComputeHeights();
    auto* building = new CBuilding(30, 40, d);
    const D3DXMATRIX& m = *building->GetWorldMatrix();
    EXPECT_EQ(30.0f, m._41);
    EXPECT_EQ(40.0f, m._42);
    EXPECT_FLOAT_EQ(kGround, m._43);
    EXPECT_EQ(CountMeshIndices(d), building->GetIndexCount());
    // 13 quads of four vertices, nine for the plain default building and four for its cornice, and
    // then the 211 vertices of the dome: 263 in all.
    EXPECT_EQ(4 * 13 + 211, building->GetVertexCount());
    EXPECT_FLOAT_EQ(kGround + d.Zdim, building->GetRoofHeight());
    // A second restore leaves the mesh as it is.
    const long long draws = m_device.Recorder().DrawCount();
    EXPECT_EQ(S_OK, building->RestoreDeviceObjects(m_device.Get()));
    EXPECT_EQ(4 * 13 + 211, building->GetVertexCount());
    EXPECT_EQ(draws, m_device.Recorder().DrawCount());
    EXPECT_EQ(building, CBuilding::GetCurrentBuilding());
}

TEST_F(BuildingSceneTest, IndicesBeyondTheirGroupFallToTheLastEntry)
{
    BldgDesc d;
    // RoofTex 1 is out of range as well, since the group holds one tile, while CorniceTex 0 is in
    // range and has to come through unchanged.
    d.DoorTex = 12, d.DomeTex = 99, d.WallColor = 3, d.RoofTex = 1, d.CorniceTex = 0;
    BldgOpening openings[3];
    openings[0].Flags = BldgOpening::kWindow, openings[0].Texture = 7, openings[0].Color = 5;
    openings[1].Flags = BldgOpening::kDoor, openings[1].Texture = 4;
    openings[2].Flags = BldgOpening::kEmpty, openings[2].Texture = 7, openings[2].Color = 9;
    d.Walls[2].SetOpenings(openings, 3);
    d.Walls[2].Texture = 5;
    auto* building = new CBuilding(10, 10, d);
    const BldgDesc& b = building->GetDesc();
    EXPECT_EQ(1, b.DoorTex);  // two door tiles
    // DomeTex is held to the colour group just as WallColor is, so 99 becomes 2, the last of three
    // entries.
    EXPECT_EQ(2, b.DomeTex);  // three colours
    EXPECT_EQ(2, b.WallColor);
    EXPECT_EQ(0, b.RoofTex);  // one roof tile
    EXPECT_EQ(0, b.CorniceTex);
    EXPECT_EQ(0, b.Walls[2].Texture);
    EXPECT_EQ(0, b.Walls[2].pOpenings[0].Texture);
    EXPECT_EQ(2, b.Walls[2].pOpenings[0].Color);
    EXPECT_EQ(1, b.Walls[2].pOpenings[1].Texture);
    EXPECT_EQ(7, b.Walls[2].pOpenings[2].Texture); // empty openings are left alone
    EXPECT_EQ(9, b.Walls[2].pOpenings[2].Color);
    // The caller's description keeps its values and its own openings.
    EXPECT_EQ(12, d.DoorTex);
    // With one array shared by both, the change of the window's texture from 7 to 0 would show in
    // the caller's description too.
    EXPECT_NE(d.Walls[2].pOpenings, b.Walls[2].pOpenings);
}

TEST_F(BuildingSceneTest, AMeshBeyondTheCapacitiesIsReportedWithWhatItNeeded)
{
    BldgDesc d;
    d.Stories = 40, d.XwindowRepeat = d.YwindowRepeat = 20;
    d.WindowWidthFactor = d.WindowHeightFactor = d.WindowVertOffset = 0.5f;
    // With every bit of -1 set, all 20 bays of a side get a window instead of the single one the
    // default masks give.
    d.WindowMaskPosX = d.WindowMaskNegX = d.WindowMaskPosY = d.WindowMaskNegY = -1;
    d.ComputeHeights();
    // Four door tiles, then 39 upper storeys of 80 windows at five quads each (the pane and four
    // strips of wall), then the roof: 15605 quads, or 62420 vertices and 93630 indices.
    const int needed = 4 * (4 + 39 * 80 * 5 + 1);
    auto* building = new CBuilding(10, 10, d);
    const auto& boxes = platform::MessageBoxService::History();
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ("Error:  Vertices allocated = 16000   Vertices used = " + std::to_string(needed), boxes[0].text);
    EXPECT_EQ("Error:  Indices allocated = 24000   Indices used = " + std::to_string(needed / 4 * 6), boxes[1].text);
    EXPECT_EQ("CBuilding::RestoreDeviceObjects()", boxes[0].caption);
    EXPECT_LE(building->GetVertexCount(), CBuilding::kMaxVertices);
    EXPECT_LE(building->GetIndexCount(), CBuilding::kMaxIndices);
    // Pieces are dropped whole, so the mesh may stop short of the limit, but by less than the six
    // indices of a quad. A count of 23994 or lower would mean that a quad was refused although it
    // still fitted.
    EXPECT_GT(building->GetIndexCount(), CBuilding::kMaxIndices - 6);
}

TEST_F(BuildingSceneTest, DeletingTheCurrentBuildingMakesTheNewestCurrent)
{
    auto* a = new CBuilding(10, 10, BldgDesc());
    auto* b = new CBuilding(20, 10, BldgDesc());
    auto* c = new CBuilding(30, 10, BldgDesc());
    EXPECT_EQ(c, CBuilding::GetCurrentBuilding());
    delete c;
    EXPECT_EQ(b, CBuilding::GetCurrentBuilding());
    // The oldest building is not the current one, so deleting it leaves the current pointer alone,
    // but the head of the list has to move on to b.
    delete a;
    EXPECT_EQ(b, CBuilding::GetCurrentBuilding());
    EXPECT_EQ(b, CBuilding::GetFirstBuilding());
    delete b;
    EXPECT_EQ(nullptr, CBuilding::GetCurrentBuilding());
    EXPECT_EQ(0, CBuilding::GetCount());
}

TEST_F(BuildingSceneTest, NamesAnswerWithTheNameOrBuilding)
{
    auto* plain = new CBuilding(10, 10, BldgDesc());
    char buf[16];
    EXPECT_EQ(0, plain->GetName(buf, sizeof buf));
    EXPECT_STREQ("Building", buf);
    // Filled beforehand so that leftovers would show: three characters and the terminator are all
    // that fits.
    char tiny[4] = "xyz";
    EXPECT_EQ(0, plain->GetName(tiny, sizeof tiny)); // what fits, never past the buffer
    EXPECT_STREQ("Bui", tiny);
}

TEST_F(BuildingSceneTest, FootprintsRectangularAndRound)
{
    BldgDesc d;
    d.Xdim = 10, d.Ydim = 6;
    auto* square = new CBuilding(30, 30, d);
    d.Flags = BldgDesc::kRound;
    auto* round = new CBuilding(60, 30, d);
    // The round building is an ellipse with half-axes 5 and 3 round (60, 30). The corner point
    // lies 4.8 and 2.8 from its centre, inside the enclosing rectangle but outside the ellipse, as
    // 0.92 + 0.87 is more than 1. The point beside it is 6 away and outside both.
    const D3DXVECTOR2 corner(64.8f, 32.8f), centre(60, 30), beside(66, 30), edge(35, 30);
    EXPECT_FALSE(round->ContainsPoint(&corner));
    EXPECT_TRUE(round->ContainsPoint(&centre));
    // FindAtPoint goes by the enclosing rectangle, so it returns the round building even for a
    // point that ContainsPoint has just refused.
    EXPECT_EQ(round, CBuilding::FindAtPoint(&corner));
    EXPECT_EQ(nullptr, CBuilding::FindAtPoint(&beside));
    EXPECT_TRUE(square->IsInFootprint(&edge)); // the edge counts as inside
    // Turned a quarter round, the long side runs along y.
    square->RotateAndRaise(std::acos(-1.0f) / 2, 0);
    // Both points are 4.5 from the centre. After the turn the half-length along y is 5 and along x
    // only 3, so the first is inside and the second outside; without the turn it would be the
    // other way about.
    const D3DXVECTOR2 alongY(30, 34.5f), alongX(34.5f, 30);
    EXPECT_TRUE(square->ContainsPoint(&alongY));
    EXPECT_FALSE(square->ContainsPoint(&alongX));
    EXPECT_EQ(square, CBuilding::FindAtPoint(&alongY));
}

TEST_F(BuildingSceneTest, TheMapIconIsHitWithinSixteenPixels)
{
    auto* building = new CBuilding(30, 30, BldgDesc());
    // A planner map of 100 pixels over 100 units: the icon at (30, 30).
    const int size[2] = {100, 100};
    const float view[4] = {0, 0, 100, 100};
    QImage image(100, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    // HitTest is given neither the map's size nor its view, so the building has to be drawn on the
    // map before it can be hit there.
    building->DrawOnPlannerMap(&painter, size, view);
    // The limit itself is excluded: 15 pixels from the icon's centre is a hit, 16 is not.
    const POINT inside{30 + 15, 30}, outside{30 + 16, 30};
    EXPECT_TRUE(building->HitTest(&inside, nullptr));
    EXPECT_FALSE(building->HitTest(&outside, nullptr));
}

TEST_F(BuildingSceneTest, ScenesSaveAndLoadBuildingsWithTheirFacePhotoOps)
{
    BldgDesc d;
    d.Xdim = 4, d.Ydim = 3, d.Stories = 3, d.Flags = BldgDesc::kCornice | BldgDesc::kPhotoOpRoof;
    d.WallColor = 2;
    d.ComputeHeights();
    BldgOpening window;
    window.Flags = BldgOpening::kWindow;
    d.Walls[1].SetOpenings(&window, 1);
    auto* first = new CBuilding(20, 30, d);
    // Of the photo-op flags only the roof's is set, so after loading face 4 has a photo-op and
    // face 0 has none.
    first->UpdateFacePhotoOps();
    first->RotateAndRaise(0.5f, 0);
    new CBuilding(40, 30, BldgDesc());
    CXmlDocument doc;
    XMLNODE root = doc.AddElement(nullptr, "Scene", nullptr);
    CGameObject::SaveAll(&doc, root);
    doc.ReleaseNode(root);
    const std::string path = m_folder.File("scene.mob");
    ASSERT_EQ(S_OK, doc.Save(path.c_str()));

    // Two buildings exist before the load and two after it, so loading replaces the scene instead
    // of adding to it. The pointer first must not be used from here on.
    ASSERT_TRUE(CSceneFile::Load(path.c_str(), nullptr));
    ASSERT_EQ(2, CBuilding::GetCount());
    CBuilding* loaded = CBuilding::GetFirstBuilding();
    const D3DXMATRIX& m = *loaded->GetWorldMatrix();
    EXPECT_FLOAT_EQ(20, m._41);
    EXPECT_FLOAT_EQ(kGround, m._43);
    // The world matrix multiplies row vectors, so its first row holds the cosine and sine of the
    // turn, and atan2 gives back the 0.5 radians.
    EXPECT_NEAR(0.5f, std::atan2(m._12, m._11), 1e-5f);
    const BldgDesc& b = loaded->GetDesc();
    EXPECT_EQ(d.Flags, b.Flags);
    EXPECT_EQ(3, b.Stories);
    EXPECT_EQ(2, b.WallColor);
    EXPECT_FLOAT_EQ(d.Zdim, b.Zdim);
    // The wall's opening is saved and loaded although kEditWalls is not among the flags.
    ASSERT_EQ(1, b.Walls[1].nOpenings);
    char name[32];
    EXPECT_EQ(0, loaded->GetName(name, sizeof name));
    EXPECT_STREQ("Building", name);
    CPhotoOp* roof = loaded->GetFacePhotoOp(4);
    ASSERT_NE(nullptr, roof);
    EXPECT_EQ(nullptr, loaded->GetFacePhotoOp(0));
    DWORD flags;
    float xAngle, yAngle, threshold, magnification;
    roof->GetSettings(&flags, &xAngle, &yAngle, &threshold, &magnification);
    EXPECT_EQ(16u, flags);
    EXPECT_FLOAT_EQ(0.3f, xAngle);
    EXPECT_FLOAT_EQ(50.0f, threshold);
    EXPECT_FLOAT_EQ(1.0f, magnification);
    // A face photo-op lies right on its face, without the 0.5 by which a free-standing one is
    // lifted above the roof or the ground.
    EXPECT_NEAR(kGround + d.Zdim, roof->GetWorldMatrix()->_43, 1e-5f);
    EXPECT_FLOAT_EQ(40, CBuilding::GetFirstBuilding()->GetNextBuilding()->GetWorldMatrix()->_41);
}

TEST_F(BuildingSceneTest, APhotoOpChildOutsideTheFiveFacesIsSkipped)
{
    const std::string path = m_folder.File("odd.mob");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before it is loaded.
    std::ofstream(path) << "<Scene><Building XCoord=\"10\" YCoord=\"12\" Name=\"Mill\"><BldgDesc Xdim=\"2\" "
                           "Ydim=\"2\" Stories=\"1\" GrndFloorHeight=\"1\" XdoorRepeat=\"1\" YdoorRepeat=\"1\"/>"
                           "<PhotoOp Index=\"7\"/><PhotoOp Index=\"1\" Flags=\"16\" MagnificationFactor=\"3\"/>"
                           "</Building></Scene>";
    ASSERT_TRUE(CSceneFile::Load(path.c_str(), nullptr));
    ASSERT_EQ(1, CBuilding::GetCount());
    CBuilding* building = CBuilding::GetFirstBuilding();
    char name[32];
    building->GetName(name, sizeof name);
    EXPECT_STREQ("Mill", name);
    EXPECT_NE(nullptr, building->GetFacePhotoOp(1));
    int photoOps = 0;
    // Walks all game objects and not just the building's faces, so that a photo-op made for index
    // 7 and then left without a face would be counted too.
    for (CGameObject* p = CGameObject::GetFirst(); p; p = p->GetNext())
        photoOps += p->GetType() == OBJTYPE_PHOTOOP;
    EXPECT_EQ(1, photoOps);
}

// A hand-written scene may give a face photo-op any Flags, or none: it lies
// on its face all the same, and a save writes it once, under its building.
TEST_F(BuildingSceneTest, AFacePhotoOpReadWithoutItsOwnerBitIsTheFacesAndIsSavedOnce)
{
    // The face bit is added whatever the file says, and the known bit 2 is kept beside it, but 32
    // does not survive the load.
    const struct {
        const char* flags; // the attribute as written, none when null
        DWORD loaded;
    } cases[] = {
        {nullptr, CPhotoOp::kBuildingFace},
        {"0", CPhotoOp::kBuildingFace},
        {"2", CPhotoOp::kBuildingFace | CPhotoOp::kUnlimitedDistance},
        {"32", CPhotoOp::kBuildingFace},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags ? c.flags : "no Flags");
        const std::string path = m_folder.File("hand.mob");
        std::ofstream(path) << "<Scene><Building XCoord=\"10\" YCoord=\"12\"><BldgDesc Xdim=\"2\" Ydim=\"2\" "
                               "Stories=\"1\" GrndFloorHeight=\"1\" XdoorRepeat=\"1\" YdoorRepeat=\"1\"/>"
                               "<PhotoOp Index=\"2\""
                            << (c.flags ? std::string(" Flags=\"") + c.flags + "\"" : std::string())
                            << " DistanceThreshold=\"40\"/></Building></Scene>";
        ASSERT_TRUE(CSceneFile::Load(path.c_str(), nullptr));
        ASSERT_EQ(1, CBuilding::GetCount());
        CPhotoOp* photoOp = CBuilding::GetFirstBuilding()->GetFacePhotoOp(2);
        ASSERT_NE(nullptr, photoOp);
        DWORD flags;
        float xAngle, yAngle, threshold, magnification;
        photoOp->GetSettings(&flags, &xAngle, &yAngle, &threshold, &magnification);
        EXPECT_EQ(c.loaded, flags);
        // A drag moves a free-standing photo-op only.
        const D3DXMATRIX placed = *photoOp->GetWorldMatrix();
        // The position was copied beforehand, since GetWorldMatrix returns a pointer and a matrix
        // compared with itself would hide a move.
        photoOp->MoveTo(90, 90);
        EXPECT_EQ(placed._41, photoOp->GetWorldMatrix()->_41) << "dragged off its face";

        ASSERT_TRUE(CSceneFile::Save(m_folder.File("saved.mob").c_str()));
        const std::string saved = testsupport::ReadFileBytes(m_folder.File("saved.mob"));
        // A face photo-op is in the list of game objects and also belongs to its building, so a
        // save that wrote it from both places would show a second tag here.
        const size_t first = saved.find("<PhotoOp");
        ASSERT_NE(std::string::npos, first) << saved;
        EXPECT_EQ(std::string::npos, saved.find("<PhotoOp", first + 1)) << "written twice:\n" << saved;
        EXPECT_LT(first, saved.find("</Building>")) << saved;
    }
}

TEST_F(BuildingSceneTest, TheFirstBuildingWithoutAMainWindowIsReportedAndStaysBare)
{
    CGameObject::SetMainWindow(nullptr);
    auto* building = new CBuilding(10, 10, BldgDesc());
    const auto& boxes = platform::MessageBoxService::History();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Attempt to create CBuilding without main window.", boxes[0].text);
    EXPECT_EQ("CBuilding::CommonConstructorLogic()", boxes[0].caption);
    EXPECT_EQ(0, building->GetIndexCount());
    EXPECT_EQ(nullptr, CBuilding::GetCurrentBuilding());
    // The building without a window still joins the list and counts, but it gets no mesh and does
    // not become current.
    EXPECT_EQ(1, CBuilding::GetCount());
}

TEST_F(BuildingSceneTest, BoundsTakeInAwningsBalconiesAndTheDome)
{
    // 4 x 2, walls 3 high; an awning reaching 0.5 on +X, a balcony 0.5 deep
    // on -Y, a dome as high as 0.5 x the shorter side.
    BldgDesc d;
    d.Xdim = 4, d.Ydim = 2, d.Stories = 1, d.GrndFloorHeight = 3;
    // Both widths are fractions of the 3 high storey, so 1/6 gives the reach of 0.5.
    d.AwningAngle = 0, d.AwningWidth = 1.0f / 6, d.BalconyWidth = 1.0f / 6;
    d.DomeDiameterFactor = 0.5f, d.DomeHeightFactor = 1;
    d.Flags = BldgDesc::kAwningPosX | BldgDesc::kBalconyNegY | BldgDesc::kDome;
    d.ComputeHeights();
    auto* building = new CBuilding(20, 30, d);
    BOUNDINGVOLUME v;
    ASSERT_TRUE(building->GetBoundingVolume(&v));
    // The box leaves the awning out; the sphere takes it in.
    EXPECT_NEAR(-2.0f, v.vBoxMin.x, 1e-5f);
    EXPECT_NEAR(2.0f, v.vBoxMax.x, 1e-5f);
    EXPECT_NEAR(-1.5f, v.vBoxMin.y, 1e-5f);
    EXPECT_NEAR(1.0f, v.vBoxMax.y, 1e-5f);
    // The dome is 0.5 x 2 = 1 wide and, at a height factor of 1, as high, which puts its top at 3
    // + 1 = 4.
    EXPECT_NEAR(4.0f, v.vBoxMax.z, 1e-5f);
    // The box is relative to the building, the sphere's centre is in the world. With the awning x
    // runs from -2 to 2.5, whose middle 0.25 is added to 20.
    EXPECT_NEAR(20.25f, v.vCenter.x, 1e-4f);
    EXPECT_NEAR(29.75f, v.vCenter.y, 1e-4f);
    EXPECT_NEAR(kGround + 2.0f, v.vCenter.z, 1e-4f);
    // Half the diagonal of the whole extent, 4.5 by 2.5 by 4, or about 3.26.
    EXPECT_NEAR(std::sqrt(4.5f * 4.5f + 2.5f * 2.5f + 16.0f) / 2, v.fRadius, 1e-4f);
}

TEST_F(BuildingSceneTest, AFreeStandingPhotoOpSitsOnTheRoofUnderItAndOnTheGroundBeside)
{
    BldgDesc d;
    // The roof covers 25 to 35 on both axes, so (31, 29) and (28, 33) lie over it and (60, 60)
    // does not.
    d.Xdim = 10, d.Ydim = 10;
    d.ComputeHeights();
    auto* building = new CBuilding(30, 30, d);
    auto* photoOp = new CPhotoOp(31, 29, 0, 0, 0, 1, 50);
    EXPECT_FLOAT_EQ(building->GetRoofHeight() + 0.5f, photoOp->GetWorldMatrix()->_43);
    // Moved off the building it comes down to the ground, and back up again.
    photoOp->MoveTo(60, 60);
    EXPECT_FLOAT_EQ(kGround + 0.5f, photoOp->GetWorldMatrix()->_43);
    photoOp->MoveTo(28, 33);
    EXPECT_FLOAT_EQ(building->GetRoofHeight() + 0.5f, photoOp->GetWorldMatrix()->_43);
}
