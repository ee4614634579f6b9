// Which way a building is drawn: textured through the lights effect, the
// sensor effect or the fixed-function stages, or as five coloured faces with
// the selection outline; nothing when it is out of view.
#include "buildings/BuildingFixture.h"

#include "app/log/Log.h"
#include "support/LogLines.h"
#include "support/NoFileToRead.h"

#include <filesystem>
#include <string>
#include <vector>

using buildingtest::BuildingFixture;
using buildingtest::kGround;
using platform::gfx::RecordedDraw;

namespace {

// Renders a building on a recording device and examines the draw calls that come out. The camera's
// view mode, the presence of the shared effects and the selection together decide between one draw
// of the whole mesh and five draws of single faces. The draw helper sets up the camera and returns
// just the calls made by its one Render, so each test can compare them with a table or a count.
// Later tests follow the device objects through loss, restoring and rebuilding, and look into the
// buffers of the face box.
class BuildingRenderTest : public BuildingFixture {
protected:
    std::vector<RecordedDraw> Draw(CBuilding* building, int viewMode)
    {
        Look({50, 20, kGround + 10}, {50, 50, kGround}, viewMode);
        // The recorder keeps adding to one list, so the length before rendering marks where this
        // building's draws begin.
        const size_t before = m_device.Recorder().Draws().size();
        m_device->BeginScene();
        building->Render(m_device.Get());
        m_device->EndScene();
        const auto& draws = m_device.Recorder().Draws();
        // The result is a copy, because the recorder's list grows again with the next call.
        return std::vector<RecordedDraw>(draws.begin() + long(before), draws.end());
    }
    // Without shaders the shared effects are not made.
    void DropShaders()
    {
        // The effects are made when device objects are restored, so the old ones must go first and
        // the shader version must be 0 before the restore. Restoring also gives the building its
        // buffers back.
        CGameObject::DeleteAllDeviceObjects();
        platform::gfx::DeviceTestHooks::Get().shaderVersion = 0;
        CGameObject::RestoreAllDeviceObjects(m_device.Get());
        ASSERT_EQ(nullptr, CGameObject::GetLightsEffect());
    }
};

// One row of the tables: what every draw of a building must look like in one view mode. The number
// of draws also tells the check whether to expect the atlas and how many triangles.
struct Expected {
    int viewMode;
    const char* effect;
    const char* technique;
    int draws;      // 1: the whole mesh; 5: the faces
    // A zero here means that the vertex format is not checked, as in the rows drawn with an
    // effect.
    DWORD fvf;
};

void Check(const std::vector<RecordedDraw>& draws, const Expected& e, const CBuilding* building)
{
    // The count must hold before the loop, or an empty list would pass with nothing checked.
    ASSERT_EQ(size_t(e.draws), draws.size());
    for (const RecordedDraw& d : draws) {
        EXPECT_EQ(e.effect, d.effect);
        EXPECT_EQ(e.technique, d.technique);
        EXPECT_EQ(D3DPT_TRIANGLELIST, d.type);
        // A single draw covers all the indices, three to a triangle; a face is a rectangle of two
        // triangles.
        EXPECT_EQ(UINT(e.draws == 1 ? building->GetIndexCount() / 3 : 2), d.primitiveCount);
        if (e.fvf) {
            EXPECT_EQ(e.fvf, d.fvf);
        }
        EXPECT_EQ(DWORD(D3DFILL_SOLID), d.renderState[D3DRS_FILLMODE]);
        // The textured ways draw with the atlas, the face view without.
        EXPECT_EQ(e.draws == 1, d.textures[0] != nullptr);
    }
}

} // namespace

TEST_F(BuildingRenderTest, EachViewModeDrawsItsWay)
{
    auto* building = new CBuilding(50, 50, BldgDesc());
    // With shaders only mode 1 shows the faces; modes 2 and 3 share one effect and differ in its
    // technique.
    const Expected withShaders[] = {
        {0, "Lights", "Default_2_0", 1, 0},
        {1, "Lights", "Default_2_0", 5, 0},
        {2, "NightVision", "Default_2_0", 1, 0},
        {3, "NightVision", "DefaultInfrared", 1, 0},
    };
    for (const Expected& e : withShaders) {
        SCOPED_TRACE(e.viewMode);
        Check(Draw(building, e.viewMode), e, building);
    }
    // The colour swatch multiplies the tile in the normal view only.
    EXPECT_NE(nullptr, Draw(building, 0)[0].textures[1]);
    // This is not undone within the test, so the rows that need shaders have to come first.
    DropShaders();
    // Without its effect the sensor view cannot be drawn, so modes 2 and 3 fall back to the five
    // faces of mode 1.
    const Expected withoutShaders[] = {
        {0, "", "", 1, BUILDINGVERTEX::FVF},
        {1, "", "", 5, PNVERTEX::FVF},
        {2, "", "", 5, PNVERTEX::FVF},
        {3, "", "", 5, PNVERTEX::FVF},
    };
    for (const Expected& e : withoutShaders) {
        SCOPED_TRACE(e.viewMode);
        Check(Draw(building, e.viewMode), e, building);
    }
}

TEST_F(BuildingRenderTest, TheSelectedBuildingShowsItsOutlineInTheFaceView)
{
    auto* building = new CBuilding(50, 50, BldgDesc());
    CGameObject::SetSelected(building);
    const std::vector<RecordedDraw> faces = Draw(building, 1);
    // The outline comes after the five faces, as the sixth draw.
    ASSERT_EQ(6u, faces.size());
    EXPECT_EQ(D3DPT_LINELIST, faces[5].type);
    EXPECT_EQ(8u, faces[5].primitiveCount);
    EXPECT_EQ(DWORD(D3DFVF_XYZ), faces[5].fvf);
    EXPECT_EQ(1u, Draw(building, 0).size()); // not in the normal view
}

TEST_F(BuildingRenderTest, WireframeAndOutOfViewBuildings)
{
    auto* building = new CBuilding(50, 50, BldgDesc());
    CGameObject::SetShowWireframe(1);
    const std::vector<RecordedDraw> wire = Draw(building, 0);
    // The switch is static and shared by all objects. It is set back before the first ASSERT, so
    // that a failure cannot leave it on for later tests.
    CGameObject::SetShowWireframe(0);
    ASSERT_EQ(1u, wire.size());
    EXPECT_EQ(DWORD(D3DFILL_WIREFRAME), wire[0].renderState[D3DRS_FILLMODE]);
    // Behind the camera: skipped before anything is set.
    auto* behind = new CBuilding(50, 5, BldgDesc());
    // The camera stands at y = 20 and looks towards y = 50, so a building at y = 5 lies 15 behind
    // it.
    EXPECT_TRUE(Draw(behind, 0).empty());
    EXPECT_TRUE(Draw(behind, 1).empty());
}

TEST_F(BuildingRenderTest, FaceColoursRankPhotoOpsAboveThreats)
{
    const D3DMATERIAL9& plain = CBuilding::GetFaceMaterial(0, BldgDesc::kPhotoOpRoof);
    // The second argument is the bit of the face being coloured. Here the roof has its photo-op
    // bit set and the building is a known threat, and the photo-op colour wins.
    const D3DMATERIAL9& photoOp = CBuilding::GetFaceMaterial(BldgDesc::kPhotoOpRoof | BldgDesc::kKnownThreat,
                                                             BldgDesc::kPhotoOpRoof);
    // The flags are the same, but this face has no photo-op, so the threat colour shows: red
    // without green.
    const D3DMATERIAL9& known = CBuilding::GetFaceMaterial(BldgDesc::kPhotoOpRoof | BldgDesc::kKnownThreat,
                                                           BldgDesc::kPhotoOpNegX);
    const D3DMATERIAL9& potential = CBuilding::GetFaceMaterial(BldgDesc::kPotentialThreat, BldgDesc::kPhotoOpNegX);
    EXPECT_FLOAT_EQ(1.0f, plain.Diffuse.b);
    EXPECT_FLOAT_EQ(0.4f, photoOp.Emissive.g);
    EXPECT_FLOAT_EQ(0.8f, known.Emissive.r);
    EXPECT_FLOAT_EQ(0.0f, known.Emissive.g);
    EXPECT_FLOAT_EQ(0.3f, potential.Emissive.g);
}

TEST_F(BuildingRenderTest, DeviceObjectsGoAndComeBackWithTheDevice)
{
    auto* building = new CBuilding(50, 50, BldgDesc());
    const int indices = building->GetIndexCount();
    CGameObject::InvalidateAllDeviceObjects();
    // The building itself stays alive; it has merely lost its buffers, and Render then draws
    // nothing.
    EXPECT_EQ(0, building->GetIndexCount());
    EXPECT_TRUE(Draw(building, 0).empty());
    CGameObject::RestoreAllDeviceObjects(m_device.Get());
    // The mesh is generated again from the unchanged description, so the count is the same as
    // before.
    EXPECT_EQ(indices, building->GetIndexCount());
    EXPECT_EQ(1u, Draw(building, 0).size());
    // An edit is applied by a rebuild.
    building->GetDescForEdit().Flags |= BldgDesc::kDome;
    building->Rebuild();
    // The dome adds 1140 indices, which is 380 triangles.
    EXPECT_EQ(indices + 1140, building->GetIndexCount());
}

// The atlas picture that is no file to read is said once, by the reader,
// with what it is; the building draws without it.
TEST_F(BuildingRenderTest, AnAtlasPictureThatIsNoFileToReadIsSaidOnceWithWhatItIs)
{
    CLog::SayRefusedFiles();
    const std::string atlas = m_folder.File("Building.tga");
    for (const testsupport::NoFileToRead& form : testsupport::kNoFileToRead) {
        SCOPED_TRACE(form.what);
        // The loaded picture is dropped before the file is replaced, so that the restore below has
        // to read it again.
        CGameObject::DeleteAllDeviceObjects();
        // remove_all takes away a file as well as a folder with contents, whatever the previous
        // form left at this path.
        std::filesystem::remove_all(atlas);
        form.make(atlas);
        testsupport::StartEmptyLog();
        new CBuilding(50, 50, BldgDesc());
        CGameObject::RestoreAllDeviceObjects(m_device.Get());
        std::vector<std::string> naming;
        // The second search text also catches a line about the failed texture that does not name
        // the file, so a repeated report from another place would raise the count above one.
        for (const std::string& line : testsupport::LogLines())
            if (line.find("Building.tga") != std::string::npos || line.find("Loading texture") != std::string::npos)
                naming.push_back(line);
        ASSERT_EQ(1u, naming.size()) << testing::PrintToString(testsupport::LogLines());
        EXPECT_NE(std::string::npos, naming[0].find(form.reason)) << naming[0];
        // With the building gone the atlas is freed, and the next form starts from a fresh read.
        CGameObject::DeleteAll();
    }
    CGameObject::DeleteAllDeviceObjects();
    // The last form is cleared away before the ordinary files are written again at the same path.
    std::filesystem::remove_all(atlas);
    m_folder.Write();
}

TEST_F(BuildingRenderTest, TheFaceBoxHoldsItsFiveFacesInDrawingOrder)
{
    BldgDesc d;
    // The box spans -2 to 2 in x, -1 to 1 in y and 0 to 3 in z, in the building's own coordinates.
    d.Xdim = 4, d.Ydim = 2, d.Stories = 1, d.GrndFloorHeight = 3;
    d.ComputeHeights();
    auto* building = new CBuilding(50, 50, d);
    IDirect3DVertexBuffer9* vb = building->GetShadowVertexBuffer(1);
    IDirect3DIndexBuffer9* ib = building->GetShadowIndexBuffer(2);
    ASSERT_TRUE(vb && ib);
    void* p = nullptr;
    ASSERT_EQ(S_OK, vb->Lock(0, 0, &p, 0));
    const auto* v = static_cast<const PNVERTEX*>(p);
    // -X, +X, -Y, +Y: each face's four corners share its coordinate; the
    // roof's lie at the top.
    const float planes[4] = {-2, 2, -1, 1};
    // Each face has four vertices of its own, so face f starts at 4 * f: the -Y face, number 2,
    // has vertices 8 to 11. The first two faces are tested by x and the other two by y.
    for (int f = 0; f < 4; ++f)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(planes[f], f < 2 ? v[4 * f + k].p.x : v[4 * f + k].p.y) << f << " " << k;
    // The roof follows the four sides, at vertices 4 * 4 = 16 to 19.
    for (int k = 16; k < 20; ++k)
        EXPECT_EQ(3.0f, v[k].p.z);
    // The normals lean out of their faces, unnormalised.
    EXPECT_FLOAT_EQ(-0.954f, v[0].n.x);
    EXPECT_FLOAT_EQ(0.906f, v[16].n.z);
    vb->Unlock();
    ASSERT_EQ(S_OK, ib->Lock(0, 0, &p, 0));
    const auto* i = static_cast<const WORD*>(p);
    // The two triangles share the diagonal from 16 to 18. They begin at index 24, after four sides
    // of six indices each.
    const WORD roof[6] = {16, 17, 18, 16, 18, 19};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(roof[k], i[24 + k]);
    ib->Unlock();
}
