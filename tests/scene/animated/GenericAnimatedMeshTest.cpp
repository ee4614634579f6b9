// Generic animated meshes: their scene-file element, the animation they
// choose, the pose kept across a device reset, walking while the editor
// asks, and the height kept above streets and ground.
#include "AnimatedSceneFixture.h"

#include "app/xml/XmlDocument.h"
#include "routing/Street.h"
#include "scene/animated/GenericAnimatedMesh.h"

#include <string>
#include <vector>

using scenetest::AnimatedSceneTest;

namespace {

// The helpers hand back the first object in the global list of figures, so they give the figure
// just read only while no other one is alive. Tests therefore delete a figure before they read the
// next.
class GenericAnimatedMeshTest : public AnimatedSceneTest {
protected:
    // The figure saved into a scene document and read back from it.
    CGenericAnimatedMesh* SavedAndRead(CGenericAnimatedMesh* figure)
    {
        // Takes over the figure passed in and deletes it: the caller's pointer is dead afterwards,
        // and only the returned figure may be used. Anything to compare must be copied before the
        // call.
        CXmlDocument doc;
        XMLNODE root = doc.AddElement(nullptr, "Scene", nullptr);
        figure->SaveToFile(&doc, root);
        // Deleted between saving and loading, so that GetFirst below cannot return the original.
        delete figure;
        XMLNODE element = doc.FindChild(root, "GenericAnimatedMesh");
        EXPECT_NE(INVALID_XMLNODE, element);
        CGenericAnimatedMesh::LoadFromFile(&doc, element);
        doc.ReleaseNode(element);
        doc.ReleaseNode(root);
        return static_cast<CGenericAnimatedMesh*>(CAnimatedMeshObject::GetFirst());
    }
    // A figure of the record read from a scene element that names its animation.
    static CGenericAnimatedMesh* Read(const std::string& record, const std::string& animation)
    {
        // The element carries no matrix, only the two names. If loading makes nothing and no other
        // figure exists, the result is null, which the caller has to check.
        CXmlDocument doc;
        XMLNODE root = doc.AddElement(nullptr, "Scene", nullptr);
        XMLNODE element = doc.AddElement(root, "GenericAnimatedMesh", nullptr);
        doc.SetAttribute(element, "Name", record.c_str());
        doc.SetAttribute(element, "Animation", animation.c_str());
        CGenericAnimatedMesh::LoadFromFile(&doc, element);
        doc.ReleaseNode(element);
        doc.ReleaseNode(root);
        return static_cast<CGenericAnimatedMesh*>(CAnimatedMeshObject::GetFirst());
    }
    // The name of the animation set on track 0 of the figure's controller.
    static std::string PlayedSet(CGenericAnimatedMesh* figure)
    {
        // Asks the controller and not the figure, so it tells what is really playing and not what
        // the figure says it chose. The result is empty without a controller or a set. The name is
        // copied before Release because its characters belong to the set.
        ID3DXAnimationSet* set = nullptr;
        if (!figure->GetAnimationController() || FAILED(figure->GetAnimationController()->GetTrackAnimationSet(0, &set)))
            return "";
        const std::string name = set->GetName();
        set->Release();
        return name;
    }
};

} // namespace

TEST_F(GenericAnimatedMeshTest, AFigureSurvivesTheSceneFileWithItsAnimationAndPlace)
{
    const D3DXVECTOR3 at(30, 40, 0);
    CGenericAnimatedMesh* figure = CGenericAnimatedMesh::Create(&at, m_record);
    ASSERT_NE(nullptr, figure);
    EXPECT_STREQ("Bend", figure->GetAnimationName());
    // "Straight" is not the entry a new figure starts with, so a reader that lost the name and
    // fell back to the first entry would be caught.
    figure->SelectAnimation(m_record->FindAnimation("Straight"));
    figure->RotateAndRaise(0.5f, 1.5f);
    // A copy, since SavedAndRead deletes the figure the pointer leads into.
    const D3DXMATRIX placed = *figure->GetWorldMatrix();

    CGenericAnimatedMesh* read = SavedAndRead(figure);
    ASSERT_NE(nullptr, read);
    EXPECT_STREQ("Straight", read->GetAnimationName());
    // Walks the sixteen floats of the matrix from _11 on. The tolerance allows for the trip
    // through text.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR((&placed._11)[i], (&read->GetWorldMatrix()->_11)[i], 1e-4f);
    EXPECT_NEAR(1.5f, read->GetHeightAboveGround(), 1e-4f);
    EXPECT_EQ(D3D_OK, read->GetRestoreResult());
}

TEST_F(GenericAnimatedMeshTest, AnUnknownAnimationPlaysAndIsSavedAsTheFirstEntry)
{
    CXmlDocument doc;
    XMLNODE root = doc.AddElement(nullptr, "Scene", nullptr);
    XMLNODE element = doc.AddElement(root, "GenericAnimatedMesh", nullptr);
    // The lower-case name still finds the record "Bar", while "Dance" matches none of its
    // animations.
    doc.SetAttribute(element, "Name", "bar");
    doc.SetAttribute(element, "Animation", "Dance");
    doc.SetAttribute(element, "Matrix", "1,0,0,0,0,1,0,0,0,0,1,0,5,6,0,1");
    CGenericAnimatedMesh::LoadFromFile(&doc, element);
    auto* figure = static_cast<CGenericAnimatedMesh*>(CAnimatedMeshObject::GetFirst());
    ASSERT_NE(nullptr, figure);
    EXPECT_STREQ("Bend", figure->GetAnimationName());
    DrawFrame(figure, 0.5f);
    // After 0.5 seconds "Bend" has turned the bone by 90 degrees, which shows that the fallback
    // animation really runs and is not only named.
    EXPECT_NEAR(90, Bend(figure, "Bone1"), 0.05f);
    EXPECT_STREQ("Bend", SavedAndRead(figure)->GetAnimationName());
    // An element without a name, or naming no record, makes nothing.
    doc.SetAttribute(element, "Name", "Nobody");
    CGenericAnimatedMesh::LoadFromFile(&doc, element);
    // The one figure left is the one SavedAndRead read back a few lines above; the element naming
    // nobody added none.
    EXPECT_EQ(1, CAnimatedMeshObject::GetCount());
    doc.ReleaseNode(element);
    doc.ReleaseNode(root);
}

// "Walk" and "Walking" are two animations, in whichever order the mesh
// holds them: a figure read from its scene, or rebuilt after a device reset,
// plays the one it names.
TEST_F(GenericAnimatedMeshTest, AFigurePlaysTheAnimationItNamesWhenAnotherStartsTheSameWay)
{
    // Each order catches another mistake. With "Walking" first, a lookup that compares only as
    // many letters as "Walk" has would stop at the wrong set; with "Walk" first, so would one that
    // compares only the length of the set's name.
    const std::vector<std::vector<std::string>> orders = {{"Walk", "Walking"}, {"Walking", "Walk"}};
    for (std::size_t n = 0; n < orders.size(); ++n) {
        const std::vector<std::string>& sets = orders[n];
        // Each order gets files and a record of its own, Gait0 and Gait1, so the second pass does
        // not meet the mesh of the first.
        const std::string name = "Gait" + std::to_string(n);
        meshgen::SkinnedModel bar = meshgen::ThreeBoneBar();
        bar.sets[0].name = sets[0];
        bar.sets[1].name = sets[1];
        m_folder.Write(name + ".x", meshgen::SkinnedXText(bar));
        m_folder.Write(name + ".amp", "<AnimatedMesh MeshName=\"" + name +
                                          ".x\" EffectName=\"Skinning.fx\" Class=\"1\" ScalingFactor=\"1\"/>");
        new CAnimatedMeshProperties(name.c_str());
        for (const std::string& animation : sets) {
            SCOPED_TRACE(sets[0] + " before " + sets[1] + ", playing " + animation);
            CGenericAnimatedMesh* figure = Read(name, animation);
            ASSERT_NE(nullptr, figure);
            EXPECT_EQ(animation, PlayedSet(figure));
            // Invalidating drops the controller and restoring builds a new one, so the set has to
            // be found by its name a second time.
            figure->InvalidateDeviceObjects();
            ASSERT_EQ(D3D_OK, figure->RestoreDeviceObjects(m_device.Get()));
            EXPECT_EQ(animation, PlayedSet(figure));
            delete figure;
        }
    }
}

TEST_F(GenericAnimatedMeshTest, CreatingAFigureThatCannotLoadGivesNothingAndALogLine)
{
    // The mesh is a copy of one that loads, which leaves the missing effect as the only cause of
    // failure.
    m_folder.Write("Silent.x", m_folder.Read("Bar.x"));
    m_folder.Write("Silent.amp", "<AnimatedMesh MeshName=\"Silent.x\" EffectName=\"Missing.fx\"/>");
    auto* silent = new CAnimatedMeshProperties("Silent");
    const D3DXVECTOR3 at(10, 10, 0);
    testsupport::StartEmptyLog();
    // The effect is missing: no controller, and Create gives nothing.
    EXPECT_EQ(nullptr, CGenericAnimatedMesh::Create(&at, silent));
    EXPECT_EQ(0, CAnimatedMeshObject::GetCount());
    const auto lines = testsupport::LogLines();
    ASSERT_FALSE(lines.empty());
    // Loading may log lines of its own first; the one from Create must be the last.
    EXPECT_NE(std::string::npos, lines.back().find("CGenericAnimatedMesh::Create()"));
}

TEST_F(GenericAnimatedMeshTest, ThePoseContinuesAfterTheDeviceDataIsRebuilt)
{
    const D3DXVECTOR3 at(0, 0, 0);
    CGenericAnimatedMesh* figure = CGenericAnimatedMesh::Create(&at, m_record);
    DrawFrame(figure, 0.25f);
    EXPECT_NEAR(45, Bend(figure, "Bone1"), 0.05f);
    figure->InvalidateDeviceObjects();
    EXPECT_EQ(nullptr, figure->GetAnimationController());
    ASSERT_EQ(D3D_OK, figure->RestoreDeviceObjects(m_device.Get()));
    // Checked before another frame is drawn: the rebuilt controller must already stand at 45
    // degrees. The next quarter second then brings 90, where a restarted animation would show 45
    // again.
    EXPECT_NEAR(45, Bend(figure, "Bone1"), 0.05f);
    DrawFrame(figure, 0.25f);
    EXPECT_NEAR(90, Bend(figure, "Bone1"), 0.05f);
    EXPECT_DOUBLE_EQ(0.5, figure->GetAnimationTime());
}

TEST_F(GenericAnimatedMeshTest, AdjustingTheSpeedWalksAlongTheLocalXAxis)
{
    OpenTerrain([](int, int) { return 3.0f; });
    const D3DXVECTOR3 at(20, 20, 0);
    CGenericAnimatedMesh* figure = CGenericAnimatedMesh::Create(&at, m_record);
    figure->Turn(D3DX_PI / 2); // local x now along world +y
    figure->SetSpeedFactor(2.0f);
    CGameObject::FrameMoveAll(1, 1.0f, 1);
    // The frame passed with the speed already set, so it is walking, not the speed, that moves the
    // figure.
    EXPECT_NEAR(20, figure->GetWorldMatrix()->_42, 1e-4f); // not walking yet
    figure->SetWalking(true);
    CGameObject::FrameMoveAll(2, 1.0f, 1);
    EXPECT_NEAR(20, figure->GetWorldMatrix()->_41, 1e-3f);
    // A speed factor of 2 over a frame of 1.0 moves it 2 units along its local x, which the
    // quarter turn has pointed at world +y: y goes from 20 to 22 while x stays at 20.
    EXPECT_NEAR(22, figure->GetWorldMatrix()->_42, 1e-3f);
    EXPECT_NEAR(CTerrain::GetElevation(20, 22), figure->GetWorldMatrix()->_43, 1e-4f);
}

TEST_F(GenericAnimatedMeshTest, AFigureOnAStreetStandsAboveItWhereverItIsMoved)
{
    const D3DXVECTOR2 start(0, 50), end(100, 50);
    // The street must exist before the figures are created, because Create already sets the
    // height. It runs along y = 50, so (40, 50) lies on its middle line and (40, 20) is 30 units
    // off.
    new CStreet(&start, &end, 6);
    const D3DXVECTOR3 onStreet(40, 50, 0), offStreet(40, 20, 0);
    CGenericAnimatedMesh* walker = CGenericAnimatedMesh::Create(&onStreet, m_record);
    CGenericAnimatedMesh* stander = CGenericAnimatedMesh::Create(&offStreet, m_record);
    EXPECT_FLOAT_EQ(0.2f, walker->GetHeightAboveGround());
    EXPECT_FLOAT_EQ(0.2f, walker->GetWorldMatrix()->_43);
    EXPECT_FLOAT_EQ(0.0f, stander->GetHeightAboveGround());
    OpenTerrain([](int, int) { return 2.0f; });
    walker->MoveTo(60, 50);
    // The ground was opened only after the figure was placed, so MoveTo has to take the new
    // elevation and add the 0.2 again.
    EXPECT_NEAR(CTerrain::GetElevation(60, 50) + 0.2f, walker->GetWorldMatrix()->_43, 1e-4f);
    // Dragging only in the normal view.
    EXPECT_EQ(3, walker->GetEditFlags());
    m_camera->SetViewMode(2);
    EXPECT_EQ(0, walker->GetEditFlags());
}
