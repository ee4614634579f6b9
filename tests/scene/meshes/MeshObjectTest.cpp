// Placed mesh objects on the null device: construction and its failures,
// terrain following, the missile strike that destroys a hideout, picking,
// proximity transparency, the map icon and the scene element.
#include "MeshObjectFixture.h"

#include "environment/ShadowVolume.h"
#include "support/WheelchairGameData.h"
#include "wheelchair/Wheelchair.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using scenetest::MeshObjectTest;

namespace {

// A scene object of the given type that moves, for the collision pass.
class CMover : public CGameObject {
public:
    // The type is stored before the body runs, so GetType already gives the right answer once the
    // object is on the moving list.
    CMover(OBJECTTYPE type, float x, float y, float z) : CGameObject(0xFFFFFFFF), m_type(type)
    {
        D3DXMatrixTranslation(GetWorldMatrix(), x, y, z);
        *GetVelocity() = D3DXVECTOR3(1, 0, 0);
        AddToMovingList();
    }
    OBJECTTYPE GetType() override { return m_type; }
    // The centre is in world space and the box is relative to it, so a mover follows its matrix
    // without further work. The box corners lie about 0.87 from the centre, outside the sphere of
    // radius 0.5.
    bool GetBoundingVolume(BOUNDINGVOLUME* pVolume) override
    {
        const D3DXMATRIX* m = GetWorldMatrix();
        pVolume->vCenter = D3DXVECTOR3(m->_41, m->_42, m->_43);
        pVolume->fRadius = 0.5f;
        pVolume->vBoxMin = D3DXVECTOR3(-0.5f, -0.5f, -0.5f);
        pVolume->vBoxMax = D3DXVECTOR3(0.5f, 0.5f, 0.5f);
        return true;
    }
    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }

private:
    OBJECTTYPE m_type;
};

// A mesh object that says it is a convoy vehicle.
class CConvoyLike : public CMeshObject {
public:
    using CMeshObject::CMeshObject;
    // Mesh, bounds and picking remain those of CMeshObject, so a different result in a test comes
    // from the type alone.
    OBJECTTYPE GetType() override { return OBJTYPE_CONVOYVEHICLE; }
};

// D3DX matrices transform row vectors, so rows 0 to 2 are the object's x, y and z axes in world
// space, and row 3 would be its position.
D3DXVECTOR3 RowOf(const D3DXMATRIX& m, int row) { return D3DXVECTOR3(m.m[row][0], m.m[row][1], m.m[row][2]); }

// The main camera at the eye, looking along +y, 35 units behind what it
// chases.
CCamera* CameraAt(float x, float y, float z)
{
    auto* camera = new CCamera(CCamera::kKindMain, CCamera::kModeDefault, nullptr, 0, nullptr, nullptr, nullptr, 35.0f);
    D3DXMATRIX frame(1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, x, y, z, 1);
    camera->UpdateProjectionMatrix();
    camera->SetMatrix(&frame);
    // Pick and Render are given no camera, so the scene has to know this one before a test calls
    // them.
    camera->MakeCurrent();
    return camera;
}

} // namespace

TEST_F(MeshObjectTest, anObjectJoinsItsListWithItsMeshBoundsAndLeavesItWhenDeleted)
{
    CMeshProperties* record = Cube("Box.x", CMeshProperties::kDefaultFlags | CMeshProperties::kCastsShadow);
    D3DXMATRIX world = At(10, 20, 0);
    auto* first = new CMeshObject(&world, record);
    // The copy shares the record and place of the first object but is an object of its own, with
    // its own entry in the list and its own shadow volumes.
    auto* second = new CMeshObject(first);
    EXPECT_EQ(first, CMeshObject::GetFirst());
    EXPECT_EQ(second, first->GetNextMeshObject());
    EXPECT_STREQ("", first->GetLoadError());
    // Half the diagonal of the 2 x 2 x 2 box: sqrt(1 + 1 + 1). The box stands on its origin, so
    // its centre is 1 above the object.
    EXPECT_NEAR(std::sqrt(3.0f), first->GetRadius(), 1e-4f);
    EXPECT_NEAR(1.0f, second->GetWorldCenter()->z, 1e-5f);
    // The record does not ask to react to collisions, so the object is on the moving list and no
    // other flag is set.
    EXPECT_EQ(DWORD(CGameObject::kOnMovingList), first->GetCollisionFlags());
    // A caster makes its two volumes, its own geometry and the box.
    ASSERT_NE(nullptr, first->GetShadowVolume(0));
    // Volume 0 has the cube's 6 x 2 triangles; volume 1, the box, has four vertices for each of
    // its six sides.
    EXPECT_EQ(12u, first->GetShadowVolume(0)->GetFaceCount());
    EXPECT_EQ(24u, first->GetShadowVolume(1)->GetVertexCount());
    EXPECT_EQ(4, CShadowVolume::GetCount());
    EXPECT_NE(nullptr, first->GetShadowVertexBuffer(1));
    // Both objects use this file; the search ignores case and returns the first in the list.
    EXPECT_EQ(first, CMeshObject::FindByXFileName("BOX.X"));

    delete first;
    EXPECT_EQ(second, CMeshObject::GetFirst());
    // Two volumes for each of the two objects made four; the deleted one takes its own two along
    // and leaves the other's.
    EXPECT_EQ(2, CShadowVolume::GetCount());
    CMeshObject::DeleteAll();
    EXPECT_EQ(nullptr, CMeshObject::GetFirst());
    EXPECT_EQ(0, CShadowVolume::GetCount());
    EXPECT_EQ(0, CMesh::GetCount());
}

TEST_F(MeshObjectTest, withoutAMainWindowNothingHalfBuiltIsLeftInTheLists)
{
    // Set-up installed a main window; taking it away again is what makes the constructor give up.
    CGameObject::SetMainWindow(nullptr);
    CMeshProperties* record = Cube("Box.x");
    D3DXMATRIX world = At(0, 0, 0);
    auto* object = new CMeshObject(&world, record);
    // The constructor has no result to return, so it reports by message box and leaves an object
    // with no mesh and no place in the list. The caller still owns that object and deletes it
    // below.
    ASSERT_EQ(1u, platform::MessageBoxService::History().size());
    EXPECT_EQ("Attempt to create CMeshObject without main window.", platform::MessageBoxService::History()[0].text);
    EXPECT_EQ(nullptr, CMeshObject::GetFirst());
    EXPECT_EQ(nullptr, object->GetMesh());
    EXPECT_EQ(0, CMesh::GetCount());
    // The passes meet it without harm.
    object->Render(m_device.Get());
    BOUNDINGVOLUME volume;
    // False tells the callers that there is no volume, so the contents of the argument are not
    // looked at.
    EXPECT_FALSE(object->GetBoundingVolume(&volume));
    delete object;
}

TEST_F(MeshObjectTest, aMeshThatFailsToLoadIsReportedAndCastsNoShadow)
{
    auto* record = new CMeshProperties("Missing.x");
    // The flag is added to those the constructor set, unlike in the fixture's Record, which
    // replaces them all.
    record->m_dwFlags |= CMeshProperties::kCastsShadow;
    D3DXMATRIX world = At(0, 0, 0);
    auto* object = new CMeshObject(&world, record);
    ASSERT_EQ(1u, platform::MessageBoxService::History().size());
    EXPECT_EQ("CMeshObject::RestoreDeviceObjects()", platform::MessageBoxService::History()[0].caption);
    // The shadow is built from the loaded geometry, so without a mesh there is none, although the
    // record asks for it.
    EXPECT_EQ(nullptr, object->GetShadowVolume(0));
    EXPECT_EQ(nullptr, object->GetShadowVertexBuffer(1));
}

// The model files chosen one after another for one record, as the mesh
// properties' model button chooses them: each file that fails is said, once
// however often it is loaded again, and a file that loads clears the failure,
// so the objects the planner then places are kept.
TEST_F(MeshObjectTest, eachModelFileThatFailsIsSaidOnceAndOneThatLoadsClearsTheFailure)
{
    // The Mesh block is opened and not closed, so this file exists but cannot be parsed, whereas
    // Missing.x does not exist at all.
    m_models.Write("Damaged.x", "xof 0303txt 0032\nMesh {\n");
    // Called for the model file it writes; the cases make their own records.
    Cube("Good.x");
    struct Step {
        const char* pszFile;
        bool bSaid;
    };
    struct Case {
        const char* pszName;
        std::vector<Step> steps;
    };
    // Loading Damaged.x twice gives one message. In the last case the good file in between clears
    // the failure, so Missing.x is reported a second time.
    const Case cases[] = {
        {"a bad file, then another", {{"Missing.x", true}, {"Damaged.x", true}}},
        {"a bad file, then a good one", {{"Missing.x", true}, {"Good.x", false}}},
        {"a good file, then a bad one", {{"Good.x", false}, {"Damaged.x", true}}},
        {"a bad file loaded again", {{"Damaged.x", true}, {"Damaged.x", false}}},
        {"a bad file, mended, then bad again", {{"Missing.x", true}, {"Good.x", false}, {"Missing.x", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Each case has a new record, and a file reported in an earlier case is expected to be
        // reported again.
        auto* record = new CMeshProperties(c.steps[0].pszFile);
        D3DXMATRIX world = At(0, 0, 0);
        CMeshObject* object = nullptr;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.pszFile);
            platform::MessageBoxService::ClearHistory();
            // The name is changed inside the record, which the object already refers to. The first
            // step creates the object, and the later ones make it load again from the changed
            // record.
            std::strcpy(record->m_szXFile[0], step.pszFile);
            if (object)
                object->RecreateDeviceObjects();
            else
                object = new CMeshObject(&world, record);
            const auto& boxes = platform::MessageBoxService::History();
            ASSERT_EQ(step.bSaid ? 1u : 0u, boxes.size());
            if (step.bSaid) {
                EXPECT_NE(std::string::npos, boxes[0].text.find(step.pszFile)) << boxes[0].text;
            }
        }
        // The last file decides: whatever failed before it, an object placed now is good exactly
        // when that file loads.
        const bool bGood = std::strcmp(c.steps.back().pszFile, "Good.x") == 0;
        // What the planner asks of an object it has just placed.
        platform::MessageBoxService::ClearHistory();
        auto* placed = new CMeshObject(&world, record);
        // A failed load shows as text in GetLoadError, and no second box appears because the
        // failure has already been reported.
        EXPECT_EQ(bGood, *placed->GetLoadError() == '\0') << placed->GetLoadError();
        // The mesh object itself exists even after a failure; its first level of detail is what is
        // missing then.
        EXPECT_EQ(bGood, placed->GetMesh()->GetLodMesh(0) != nullptr);
        EXPECT_TRUE(platform::MessageBoxService::History().empty());
    }
}

TEST_F(MeshObjectTest, movesKeepTheHeightAboveASlopeAndOnlyTerrainLockedObjectsTilt)
{
    // Rising one unit per unit of x: a 45-degree slope.
    OpenTerrain([](int column, int) { return float(column); });
    struct Case {
        DWORD mode;
        bool tilts;
    } cases[] = {{CMeshProperties::kLockToTerrain, true}, {CMeshProperties::kFreeRotation, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The mode goes into the file name, so the two cases do not share a model file.
        CMeshProperties* record = Cube("Box" + std::to_string(c.mode) + ".x", CMeshProperties::kOriginBottomCenter | c.mode);
        // The ground at x = 30 is 30 high, so the object starts 3 above it. At x = 60 the free one
        // is expected at 60 + 3 = 63, while the locked one gives up the 3 units and sits on the
        // ground.
        D3DXMATRIX world = At(30, 50, 33);
        auto* object = new CMeshObject(&world, record);
        object->MoveTo(60, 40);
        const D3DXMATRIX& m = *object->GetWorldMatrix();
        EXPECT_FLOAT_EQ(60, m._41);
        EXPECT_FLOAT_EQ(40, m._42);
        const D3DXVECTOR3 up = RowOf(m, 2);
        if (c.tilts) {
            // Sits on the ground under its corners, its up axis the slope's normal.
            EXPECT_NEAR(CTerrain::GetElevation(60, 40), m._43, 1e-3f);
            // The ground z = x has the normal (-1, 0, 1) / sqrt(2), hence about -0.707 and 0.707.
            EXPECT_NEAR(-std::sqrt(0.5f), up.x, 1e-4f);
            EXPECT_NEAR(std::sqrt(0.5f), up.z, 1e-4f);
            const D3DXVECTOR3 x = RowOf(m, 0);
            // Tilting must turn the other axes as well; if x were not at right angles to up, the
            // matrix would shear the mesh.
            EXPECT_NEAR(0, D3DXVec3Dot(&up, &x), 1e-5f);
        } else {
            EXPECT_FLOAT_EQ(63, m._43);
            EXPECT_EQ(D3DXVECTOR3(0, 0, 1), up);
        }
        delete object;
    }
}

TEST_F(MeshObjectTest, turningRaisesOnlyObjectsThatAreNotLockedToTheTerrain)
{
    // All three modes turn, but the rise of 2 is dropped for the terrain-locked object, which
    // stays at the ground's height of 0.
    struct Case {
        DWORD mode;
        float expectedZ;
    } cases[] = {{CMeshProperties::kLockToTerrain, 0}, {CMeshProperties::kLockToXYPlane, 2},
                 {CMeshProperties::kFreeRotation, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CMeshProperties* record = Cube("Turn" + std::to_string(c.mode) + ".x", CMeshProperties::kOriginBottomCenter | c.mode);
        D3DXMATRIX world = At(50, 50, 0);
        auto* object = new CMeshObject(&world, record);
        object->RotateAndRaise(D3DX_PI / 2, 2);
        const D3DXMATRIX& m = *object->GetWorldMatrix();
        EXPECT_NEAR(c.expectedZ, m._43, 1e-5f);
        // Turned a quarter about z: its x axis points along y.
        EXPECT_NEAR(1, m._12, 1e-5f);
        delete object;
    }
}

TEST_F(MeshObjectTest, aMissileDestroysATakesDamageObjectByFadingAndTheHideoutTakesItsPlace)
{
    // The strike needs both flags: the object has to take part in collisions and also take damage.
    const DWORD target = CMeshProperties::kDefaultFlags | CMeshProperties::kReactsToCollisions |
                         CMeshProperties::kTakesDamage;
    D3DXMATRIX there = At(20, 20, 0);
    D3DXMATRIX away = At(80, 80, 0);
    auto* struck = new CMeshObject(&there, Cube("Bunker.x", target));
    // This object stands far from the impact and takes no damage itself, so the strike is the one
    // thing that can bring it to (20, 20).
    auto* hideout = new CMeshObject(&away, Cube("Hideout_01.X"));
    // Reacting to collisions and taking damage together add the last two flags to the moving-list
    // flag seen on a plain object.
    EXPECT_EQ(DWORD(CGameObject::kOnMovingList | CGameObject::kReceivesCollisions |
                    CMeshObject::kDestroyedByMissiles),
              struck->GetCollisionFlags());

    // Sets the scene's time to 10 before the strike, so the fade below has a known start.
    CGameObject::FrameMoveAll(10.0f, 0.0f, 1.0f);
    new CMover(OBJTYPE_MISSILE, 20, 20, 1);
    CGameObject::CollideAll();

    // The strike already lowers the opacity a little, before a frame has passed; the fade itself
    // comes with the frames.
    EXPECT_FLOAT_EQ(0.99f, struck->GetOpacity());
    BOUNDINGVOLUME volume;
    EXPECT_FALSE(struck->GetBoundingVolume(&volume)) << "it no longer collides";
    EXPECT_EQ(20, hideout->GetWorldMatrix()->_41);
    EXPECT_EQ(20, hideout->GetWorldMatrix()->_42);
    EXPECT_FLOAT_EQ(1.0f, hideout->GetOpacity());

    // Opacity is 1 minus the time since the strike: 10.25 gives 0.75 and 11 gives 0. At 12 it must
    // stay at 0 and not go negative.
    const struct {
        float time, opacity;
    } steps[] = {{10.25f, 0.75f}, {10.5f, 0.5f}, {11.0f, 0.0f}, {12.0f, 0.0f}};
    for (const auto& step : steps) {
        // The second argument stays 0.25 although the times are up to 1 apart, so the fade must
        // follow the time and not a sum of these steps, which would be 0.75 at time 11 and leave
        // an opacity of 0.25.
        CGameObject::FrameMoveAll(step.time, 0.25f, 1.0f);
        EXPECT_NEAR(step.opacity, struck->GetOpacity(), 1e-5f) << step.time;
    }
    EXPECT_FALSE(struck->IsFading());
    EXPECT_TRUE(CGameObject::IsAlive(struck)) << "a faded object stays in the scene";
}

// The hideout is the wreck that takes a struck object's place: struck
// itself, it stays where it is, nearly opaque, and no longer collides.
TEST_F(MeshObjectTest, aStruckHideoutStaysAsItsOwnWreckInsteadOfFadingAway)
{
    const DWORD target = CMeshProperties::kDefaultFlags | CMeshProperties::kReactsToCollisions |
                         CMeshProperties::kTakesDamage;
    D3DXMATRIX there = At(20, 20, 0);
    // It has the same flags as the bunker above; the file name is what makes the difference.
    auto* hideout = new CMeshObject(&there, Cube("Hideout_01.X", target));
    CGameObject::FrameMoveAll(10.0f, 0.0f, 1.0f);
    new CMover(OBJTYPE_MISSILE, 20, 20, 1);
    CGameObject::CollideAll();
    // The bunker was gone at time 11, so these times reach past the end of a fade.
    for (float time : {10.5f, 11.0f, 12.0f}) {
        CGameObject::FrameMoveAll(time, 0.5f, 1.0f);
        EXPECT_FLOAT_EQ(0.99f, hideout->GetOpacity()) << time;
    }
    EXPECT_FALSE(hideout->IsFading());
    EXPECT_EQ(20, hideout->GetWorldMatrix()->_41);
    BOUNDINGVOLUME volume;
    EXPECT_FALSE(hideout->GetBoundingVolume(&volume)) << "it no longer collides";
}

TEST_F(MeshObjectTest, otherMoversOrObjectsThatTakeNoDamageAreNotDestroyed)
{
    // Each case breaks one condition of the strike: the first has the right object but a vehicle
    // as mover, the second a missile but an object that takes no damage.
    struct Case {
        OBJECTTYPE mover;
        DWORD flags;
    } cases[] = {
        {OBJTYPE_VEHICLE, CMeshProperties::kReactsToCollisions | CMeshProperties::kTakesDamage},
        {OBJTYPE_MISSILE, CMeshProperties::kReactsToCollisions},
    };
    for (const Case& c : cases) {
        D3DXMATRIX there = At(20, 20, 0);
        auto* object = new CMeshObject(&there, Cube("Wall" + std::to_string(c.mover) + ".x",
                                                    CMeshProperties::kDefaultFlags | c.flags));
        auto* mover = new CMover(c.mover, 20, 20, 1);
        CGameObject::CollideAll();
        EXPECT_FLOAT_EQ(1.0f, object->GetOpacity()) << c.mover;
        // Both cases use the same spot, so mover and object must go before the next pair is placed
        // there.
        delete mover;
        delete object;
    }
}

TEST_F(MeshObjectTest, inTheLowResolutionViewOnlyConvoyVehiclesArePickable)
{
    CCamera* camera = CameraAt(50, 0, 1);
    D3DXMATRIX there = At(50, 30, 0);
    CMeshProperties* record = Cube("Box.x");
    auto* plain = new CMeshObject(&there, record);
    auto* convoy = new CConvoyLike(&there, record);
    // The translation of this matrix is the start of the ray. At height 1 it runs through the
    // middle of the 2-unit box.
    D3DXMATRIX ray = At(50, 0, 1);
    const D3DXVECTOR3 dir(0, 1, 0);
    // Both objects share place and record, so in view mode 1 the type alone separates the hit from
    // the miss.
    struct Case {
        int viewMode;
        bool plainHit, convoyHit;
    } cases[] = {{0, true, true}, {1, false, true}, {2, true, true}};
    for (const Case& c : cases) {
        camera->SetViewMode(c.viewMode);
        // Pick returns the distance along the ray, with FLT_MAX standing for a miss.
        EXPECT_EQ(c.plainHit, plain->Pick(&ray, &dir) < FLT_MAX) << c.viewMode;
        EXPECT_EQ(c.convoyHit, convoy->Pick(&ray, &dir) < FLT_MAX) << c.viewMode;
        // The edit flags go by the view mode and not by the hit: mode 2 hits the plain object and
        // still expects 0.
        EXPECT_EQ(c.viewMode == 0 ? 3 : 0, plain->GetEditFlags());
    }
    camera->SetViewMode(0);
    // The near face of the box, one unit before its centre.
    EXPECT_NEAR(29, plain->Pick(&ray, &dir), 1e-4f);
}

// A tree's box is mostly air; a click through its empty part means what
// shows behind it. Two cubes at the ends of a 10-unit box, looked at across;
// the record centres the box on the object, at x 45 to 55.
TEST_F(MeshObjectTest, aRayThroughTheEmptyPartOfItsBoxMissesAMeshAndOneOnItHitsWhereItMeetsIt)
{
    meshgen::XFrame frame = meshgen::XFrame::At("Body", {0, 0, 0});
    frame.meshes = {meshgen::GreyBox("LeftMesh", {0, -1, 0}, {2, 1, 2}),
                    meshgen::GreyBox("RightMesh", {8, -1, 0}, {10, 1, 2})};
    m_models.Write("Ends.x", meshgen::WriteXText({frame}));
    CameraAt(50, 0, 1);
    D3DXMATRIX there = At(50, 30, 0);
    auto* ends = new CMeshObject(&there, new CMeshProperties("Ends.x"));
    const D3DXVECTOR3 across(0, 1, 0);
    // Centred on x = 50, the cubes cover 45 to 47 and 53 to 55. So 46 and 54 meet a cube at its
    // near face, y = 29; 50 and 48.5 pass through the gap inside the box, and 56 misses the box
    // altogether.
    struct Case {
        float x;
        float distance; // FLT_MAX: a miss
    } cases[] = {{46, 29}, {54, 29}, {50, FLT_MAX}, {48.5f, FLT_MAX}, {56, FLT_MAX}};
    for (const Case& c : cases) {
        const D3DXMATRIX ray = At(c.x, 0, 1);
        const float distance = ends->Pick(&ray, &across);
        // A miss is one exact value and is compared as such; a hit is computed and gets a
        // tolerance.
        if (c.distance == FLT_MAX)
            EXPECT_EQ(FLT_MAX, distance) << c.x;
        else
            EXPECT_NEAR(c.distance, distance, 1e-3f) << c.x;
    }
}

TEST_F(MeshObjectTest, proximityTransparencyFadesObjectsNearTheWheelchairOrInFrontOfIt)
{
    CameraAt(50, 0, 1);
    const DWORD flags = CMeshProperties::kDefaultFlags | CMeshProperties::kProximityTransparency;
    CMeshProperties* record = Record("Post.x", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 2}, flags);
    D3DXVECTOR3 chairAt(50, 100, 0);
    // A wheelchair is created from this data, so it must be loaded before the loop.
    ASSERT_TRUE(testsupport::LoadWheelchairGameData(std::filesystem::current_path()));
    // Both faded values fit (distance / 50) squared: 25 / 50 gives 0.25 and 40 / 50 gives 0.64.
    // The second object is about 108 units away and stays opaque.
    struct Case {
        const char* what;
        D3DXVECTOR3 at;
        bool wheelchair;
        float opacity;
    } cases[] = {
        {"25 units beside the wheelchair, not hiding it", {75, 100, 0}, true, 0.25f},
        {"far from the wheelchair and off the line of sight", {10, 200, 0}, true, 1.0f},
        {"hiding the wheelchair, 40 units before it", {50, 60, 0}, true, 0.64f},
        {"no wheelchair", {75, 100, 0}, false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.wheelchair) {
            CWheelchair::Create(&chairAt, 0);
            // A new chair sets the chase distance of its own camera view.
            CCamera::GetMainCamera()->SetChaseDistance(35.0f);
        }
        D3DXMATRIX world = At(c.at.x, c.at.y, c.at.z);
        auto* object = new CMeshObject(&world, record);
        // None of the cases expects 0.5, so Render has to set the opacity each time, back to 1
        // where nothing fades.
        object->SetOpacity(0.5f);
        object->Render(m_device.Get());
        EXPECT_NEAR(c.opacity, object->GetOpacity(), 2e-3f);
        delete object;
        // Removed so that the last case really has no wheelchair; there the pointer is null and
        // delete does nothing.
        delete CWheelchair::GetWheelchair();
    }
    // The remaining objects go before the game data is unloaded; the fixture's TearDown would
    // delete them afterwards.
    CGameObject::DeleteAll();
    testsupport::UnloadWheelchairGameData();
}

TEST_F(MeshObjectTest, aMapClickHitsTheIconWithinSixteenPixels)
{
    D3DXMATRIX world = At(50, 25, 0);
    auto* object = new CMeshObject(&world, Cube("Box.x"));
    const int mapSize[2] = {200, 200};
    const float worldRect[4] = {0, 0, 100, 100};
    // The map shows 100 world units on 200 pixels, so (50, 25) lands on pixel (100, 50), with y
    // not flipped. The call stores that position for HitTest, which is why it comes before the
    // clicks.
    object->DrawMapIcon(nullptr, mapSize, worldRect);
    EXPECT_EQ(100, object->GetMapIconPosition().x);
    EXPECT_EQ(50, object->GetMapIconPosition().y);
    // The limit is a circle and excludes 16 itself: (11, 11) is about 15.6 pixels away and hits,
    // (12, 12) is about 17 and misses.
    struct Case {
        LONG dx, dy;
        bool hit;
    } cases[] = {{0, 0, true}, {15, 0, true}, {16, 0, false}, {0, -15, true}, {0, 16, false},
                 {11, 11, true}, {12, 12, false}};
    for (const Case& c : cases) {
        const POINT pixel{100 + c.dx, 50 + c.dy};
        EXPECT_EQ(c.hit, object->HitTest(&pixel, nullptr)) << c.dx << "," << c.dy;
    }
}

TEST_F(MeshObjectTest, getNameCopiesTheRecordNameOnlyWhenItFits)
{
    D3DXMATRIX world = At(0, 0, 0);
    auto* object = new CMeshObject(&world, Cube("Crate.x"));
    char buffer[8];
    // The filler shows whether the failed call wrote anything to the buffer.
    std::memset(buffer, '#', sizeof buffer);
    // "Crate", the file name without its extension, needs 5 characters and a terminator. With room
    // for 5 the call returns the 6 it needs and writes nothing; with room for 6 it copies the name
    // and returns 0.
    EXPECT_EQ(6, object->GetName(buffer, 5));
    EXPECT_EQ('#', buffer[0]);
    EXPECT_EQ(0, object->GetName(buffer, 6));
    EXPECT_STREQ("Crate", buffer);
}
