// The shared animated mesh and the figures drawn from it: loading with the
// effect the device can run, the failures that must not lose the record's
// entries, sharing between figures, how time advances across cameras and
// culling, picking on the map, the set lookup and terrain alignment.
#include "AnimatedSceneFixture.h"

#include "platform/gfx/DeviceTestHooks.h"

#include <climits>

using scenetest::AnimatedSceneTest;

namespace {

// The origin lies 20 units in front of the fixture's camera, so a figure here is drawn unless the
// camera is turned away.
const D3DXVECTOR3 kAhead(0, 0, 0);

// Searches the whole history, so a test that expects a second box must clear the history first.
bool BoxShown(const char* caption)
{
    for (const auto& box : platform::MessageBoxService::History())
        if (box.caption == caption)
            return true;
    return false;
}

} // namespace

TEST_F(AnimatedSceneTest, TheDevicesShaderModelChoosesTechniqueAndPaletteSize)
{
    const struct {
        DWORD shader;
        const char* technique;
        int palette;
    } cases[] = {{0x101, "Skinning11", 26}, {0x200, "Skinning20", 35}};
    for (const auto& c : cases) {
        // Has to be set before Acquire, which loads the effect for the shader version it finds:
        // 0x101 stands for 1.1 and 0x200 for 2.0.
        platform::gfx::DeviceTestHooks::Get().shaderVersion = c.shader;
        CAnimatedMesh* mesh = CAnimatedMesh::Acquire(m_record);
        ASSERT_NE(nullptr, mesh->GetEffect()) << c.technique;
        EXPECT_STREQ(c.technique, mesh->GetTechniqueName());
        int palette = 0;
        mesh->GetEffect()->GetInt("MATRIX_PALETTE_SIZE", &palette);
        EXPECT_EQ(c.palette, palette);
        // Drops the last reference, so the next pass loads the mesh afresh instead of sharing one
        // built for the previous shader version.
        mesh->Release();
    }
}

TEST_F(AnimatedSceneTest, NightVisionAndInfraredReplaceTheTechniqueAndViewModeOneDrawsNothing)
{
    auto* figure = new CAnimatedMeshObject(&kAhead, m_record);
    Play(figure, "Bend");
    const struct {
        int mode;
        const char* technique; // null: nothing drawn
    } cases[] = {{0, "Skinning20"}, {2, "NightVision20"}, {3, "Infrared"}, {1, nullptr}};
    for (const auto& c : cases) {
        m_camera->SetViewMode(c.mode);
        const long long before = Draws();
        DrawFrame(figure, 0.1f);
        if (!c.technique) {
            EXPECT_EQ(before, Draws());
            // With nothing drawn, the recorder's last draw would still be that of the mode before.
            continue;
        }
        ASSERT_LT(before, Draws()) << c.mode;
        EXPECT_EQ(c.technique, m_device.Recorder().Draws().back().technique);
    }
    // The animation ran on in every mode.
    EXPECT_NEAR(0.4, figure->GetAnimationController()->GetTime(), 1e-6);
}

TEST_F(AnimatedSceneTest, AnXFileWithoutAnimationFailsWithTheMeshLoadErrorEachTime)
{
    // One triangle in a frame and no animation set, so loading yields geometry but no controller.
    m_folder.Write("Still.x", "xof 0303txt 0032\nFrame F { Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; } }\n");
    m_folder.Write("Still.amp", "<AnimatedMesh MeshName=\"Still.x\" EffectName=\"Skinning.fx\"><Animations>"
                                "<Animation Name=\"Wave\" Flags=\"1\" SpeedFactor=\"2\"/></Animations></AnimatedMesh>");
    auto* record = new CAnimatedMeshProperties("Still");
    // Acquire returns an object even when loading fails; the failure shows in the message box and
    // the null controller, and the caller still has to release it.
    CAnimatedMesh* mesh = CAnimatedMesh::Acquire(record);
    EXPECT_TRUE(BoxShown("Mesh Load Error"));
    EXPECT_EQ(nullptr, mesh->GetAnimationController());
    // Cleared so that the box found below must come from the second attempt.
    platform::MessageBoxService::ClearHistory();
    EXPECT_EQ(E_FAIL, mesh->RestoreDeviceObjects(m_device.Get()));
    EXPECT_TRUE(BoxShown("Mesh Load Error"));
    // The failed load keeps the record's entry and its speed.
    ASSERT_NE(nullptr, record->FindAnimation("Wave"));
    EXPECT_FLOAT_EQ(2.0f, record->FindAnimation("Wave")->m_fSpeedFactor);
    mesh->Release();
}

TEST_F(AnimatedSceneTest, AMissingEffectKeepsTheEntriesAndALoadedMeshRemapsThem)
{
    m_folder.Write("Lost.amp", "<AnimatedMesh MeshName=\"Bar.x\" EffectName=\"Missing.fx\"><Animations>"
                               "<Animation Name=\"Wave\" Flags=\"1\" SpeedFactor=\"2\"/></Animations></AnimatedMesh>");
    auto* lost = new CAnimatedMeshProperties("Lost");
    // Remapping against a mesh that did not load would drop "Wave" as stale, and the loss would be
    // written to the file on deletion.
    CAnimatedMesh::Acquire(lost)->Release();
    EXPECT_EQ(1, lost->GetAnimationCount());

    CAnimatedMesh* mesh = CAnimatedMesh::Acquire(m_record);
    EXPECT_EQ(m_record->GetAnimatedMesh(), mesh);
    // The fixture's record has no entries in its file; both come from the bar's sets when the mesh
    // loads.
    ASSERT_EQ(2, m_record->GetAnimationCount());
    EXPECT_STREQ("Bend", m_record->GetFirstAnimation()->GetName());
    mesh->Release();
    // The record's pointer to the mesh is cleared with the last release, so it does not dangle.
    EXPECT_EQ(nullptr, m_record->GetAnimatedMesh());
}

TEST_F(AnimatedSceneTest, FiguresOfOneRecordShareTheMeshUntilTheLastGoes)
{
    auto* first = new CAnimatedMeshObject(&kAhead, m_record);
    auto* second = new CAnimatedMeshObject(&kAhead, m_record);
    EXPECT_EQ(1, CAnimatedMesh::GetCount());
    EXPECT_EQ(first->GetAnimatedMesh(), second->GetAnimatedMesh());
    EXPECT_EQ(2, first->GetAnimatedMesh()->GetReferenceCount());
    ASSERT_NE(nullptr, first->GetAnimationController());
    // Geometry is shared but each figure has its own controller, so two figures can be at
    // different points of different animations.
    EXPECT_NE(first->GetAnimationController(), second->GetAnimationController());
    EXPECT_EQ(2, CAnimatedMeshObject::GetCount());
    delete first;
    EXPECT_EQ(1, CAnimatedMesh::GetCount());
    // The index buffer belongs to the class, not to one mesh, and is released when the last mesh
    // goes.
    EXPECT_NE(nullptr, CAnimatedMesh::GetBoxIndexBuffer());
    delete second;
    EXPECT_EQ(0, CAnimatedMesh::GetCount());
    EXPECT_EQ(nullptr, CAnimatedMesh::GetBoxIndexBuffer());
    EXPECT_EQ(0, CAnimatedMeshObject::GetCount());
}

TEST_F(AnimatedSceneTest, TheAnimationAdvancesOnceAFrameAndRunsOnWhileCulled)
{
    auto* figure = new CAnimatedMeshObject(&kAhead, m_record);
    Play(figure, "Bend");
    // A second camera draws the same figure within one frame; if each render advanced the
    // animation, the time would read 0.5 instead of 0.25.
    auto* window = new CCamera(CCamera::kKindWindow, CCamera::kModeDefault, nullptr, 0, nullptr, nullptr, nullptr, 0.0f);
    DrawFrame(figure, 0.25f);
    window->MakeCurrent();
    figure->Render(m_device.Get());
    m_camera->MakeCurrent();
    EXPECT_DOUBLE_EQ(0.25, figure->GetAnimationController()->GetTime());
    EXPECT_NEAR(45, Bend(figure, "Bone1"), 0.05f);

    // Turned away: nothing drawn, time goes on.
    D3DXMATRIX away(-1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, -20, 1, 1);
    // The third row is the view direction, here -y, so from (0, -20, 1) the figure at the origin
    // is behind the camera.
    m_camera->SetMatrix(&away);
    const long long before = Draws();
    DrawFrame(figure, 0.25f);
    EXPECT_EQ(before, Draws());
    EXPECT_DOUBLE_EQ(0.5, figure->GetAnimationController()->GetTime());
}

TEST_F(AnimatedSceneTest, ANewCloneHasEveryTrackOff)
{
    auto* figure = new CAnimatedMeshObject(&kAhead, m_record);
    ID3DXAnimationController* c = figure->GetAnimationController();
    // No track may run until a set is chosen for it; Play() in the fixture does this for track 0.
    for (UINT t = 0; t < c->GetMaxNumTracks(); ++t) {
        D3DXTRACK_DESC desc{};
        c->GetTrackDesc(t, &desc);
        EXPECT_FALSE(desc.Enable);
    }
}

TEST_F(AnimatedSceneTest, TheMapIconIsHitWithinFifteenPixels)
{
    const D3DXVECTOR3 at(30, 40, 0);
    auto* figure = new CAnimatedMeshObject(&at, m_record);
    const int world[4] = {0, 0, 100, 100};
    // Must come before HitTest, which compares against the pixel stored here. A world 100 units
    // wide on 200 pixels gives 2 pixels per unit, so (30, 40) lands on (60, 80).
    figure->DrawMapIcon(nullptr, 200, world);
    EXPECT_EQ(60, figure->GetMapIconPosition().x);
    EXPECT_EQ(80, figure->GetMapIconPosition().y);
    // The limit is inclusive: 15 pixels to the right hits, 16 misses. The last case is 9 off on
    // both axes, about 12.7 pixels away, and hits.
    const struct {
        POINT pixel;
        bool hit;
    } cases[] = {{{75, 80}, true}, {{76, 80}, false}, {{60, 95}, true}, {{60, 64}, false}, {{69, 89}, true}};
    for (const auto& c : cases)
        EXPECT_EQ(c.hit, figure->HitTest(&c.pixel, nullptr)) << c.pixel.x << "," << c.pixel.y;
}

TEST_F(AnimatedSceneTest, SetLookupMatchesAsFarAsTheShorterNameGoes)
{
    auto* figure = new CAnimatedMeshObject(&kAhead, m_record);
    // "Ben" and "Bending" both agree with "Bend" over the shorter length. Unlike the record's
    // lookup this one respects case, so "bend" finds nothing and gives -1.
    const struct {
        const char* name;
        int set;
    } cases[] = {{"Bend", 0}, {"Ben", 0}, {"Bending", 0}, {"Str", 1}, {"Straightened", 1}, {"Walk", -1}, {"bend", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.set, figure->FindAnimationSet(c.name, nullptr)) << c.name;
    // The period is an optional output; the calls above pass null for it.
    double period = 0;
    figure->FindAnimationSet("Straight", &period);
    EXPECT_DOUBLE_EQ(1.0, period);
}

// The third matrix row is the figure's up axis and should equal the ground normal. For a rise of
// 0.5 that is (-0.5, 0, 1) divided by the square root of 1.25, about (-0.447, 0, 0.894).
TEST_F(AnimatedSceneTest, AligningToASlopeTiltsTheFigureAndSetsTheMeanHeight)
{
    OpenTerrain([](int x, int) { return 0.5f * float(x); });
    // A box wide enough to span several cells of the ground.
    m_record->m_vBoundingBoxMin = D3DXVECTOR3(-5, -5, 0);
    m_record->m_vBoundingBoxMax = D3DXVECTOR3(5, 5, 2);
    const D3DXVECTOR3 at(50, 50, 0);
    auto* figure = new CAnimatedMeshObject(&at, m_record);
    figure->AlignToTerrain();
    const D3DXMATRIX& m = *figure->GetWorldMatrix();
    // The ground rises by one half along x only.
    const float n = std::sqrt(1.25f);
    EXPECT_NEAR(-0.5f / n, m._31, 0.01f);
    EXPECT_NEAR(0, m._32, 1e-3f);
    EXPECT_NEAR(1 / n, m._33, 0.01f);
    EXPECT_NEAR(1.0f, m._22, 1e-3f); // the heading stays along +y
    // On an even slope the higher and lower ground under the box cancel out, so the mean is close
    // to the height at the centre.
    EXPECT_NEAR(CTerrain::GetElevation(50, 50), m._43, 0.3f);
}

TEST_F(AnimatedSceneTest, AFigureWithoutAMainWindowNeverTouchesAMesh)
{
    // Cleared before the figure is made, because the constructor is where the missing window is
    // noticed and reported.
    CGameObject::SetMainWindow(nullptr);
    auto* figure = new CAnimatedMeshObject(&kAhead, m_record);
    EXPECT_TRUE(BoxShown("CAnimatedMeshObject class constructor"));
    EXPECT_EQ(nullptr, figure->GetAnimatedMesh());
    // The figure exists without a mesh, so rendering has to cope with the null pointer and must
    // not load one late.
    figure->Render(m_device.Get());
    EXPECT_EQ(0, CAnimatedMesh::GetCount());
}
