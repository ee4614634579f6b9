// The terrain's tool commands: Q switches the quadtree view with what it
// replaces, Ctrl+B the terrain manager window, each with its check mark.
#include "TalvexFixture.h"

#include "app/shell/CommandIds.h"
#include "terrain/QuadtreeDialog.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainLayerFiles.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace {

class TerrainToolCommandsTest : public testsupport::TalvexFixture {
protected:
    bool Ticked(int id) { return m_app->GetCommandState(id) & CTalvex::kCommandTicked; }
};

TEST_F(TerrainToolCommandsTest, qSwitchesTheQuadtreeViewAndRestoresWhatItReplaced)
{
    Make(1);
    CGameObject::SetLevelOfDetail(1);
    CGameObject::SetDistanceFog(1);
    CTerrain::SetColorScheme(CTerrain::kColorSchemeDesert);
    Type(Qt::Key_Q);
    EXPECT_EQ(1, CTerrain::IsQuadtreeEnabled());
    EXPECT_TRUE(Ticked(cmd::kQuadtree));
    EXPECT_TRUE(CQuadtreeDialog::IsOpen());
    EXPECT_EQ(0, CGameObject::GetLevelOfDetail());
    EXPECT_EQ(0, CGameObject::IsDistanceFogOn());
    EXPECT_EQ(CTerrain::kColorSchemeMonochrome, CTerrain::GetColorScheme());
    Frame();
    Type(Qt::Key_Q);
    EXPECT_EQ(0, CTerrain::IsQuadtreeEnabled());
    EXPECT_FALSE(Ticked(cmd::kQuadtree));
    EXPECT_FALSE(CQuadtreeDialog::IsOpen());
    EXPECT_EQ(1, CGameObject::GetLevelOfDetail());
    EXPECT_EQ(1, CGameObject::IsDistanceFogOn());
    EXPECT_EQ(CTerrain::kColorSchemeDesert, CTerrain::GetColorScheme());
    CTerrain::SetColorScheme(CTerrain::kColorSchemeDefault);
    CGameObject::SetDistanceFog(0);
}

// Closing the dialog by its close box destroys the dialog only: the view
// stays on until the next Q ends it, and the Q after that starts it again
// with its dialog.
TEST_F(TerrainToolCommandsTest, qAfterTheQuadtreeDialogsCloseBoxEndsTheView)
{
    Make(1);
    Type(Qt::Key_Q);
    ASSERT_TRUE(CQuadtreeDialog::IsOpen());
    CQuadtreeDialog::GetWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(CQuadtreeDialog::IsOpen());
    EXPECT_EQ(1, CTerrain::IsQuadtreeEnabled());
    Frame();
    Type(Qt::Key_Q);
    EXPECT_FALSE(CQuadtreeDialog::IsOpen());
    EXPECT_EQ(0, CTerrain::IsQuadtreeEnabled());
    EXPECT_FALSE(Ticked(cmd::kQuadtree));
    Frame();
    Type(Qt::Key_Q);
    EXPECT_TRUE(CQuadtreeDialog::IsOpen());
    EXPECT_EQ(1, CTerrain::IsQuadtreeEnabled());
    Type(Qt::Key_Q);
}

TEST_F(TerrainToolCommandsTest, ctrlBOpensAndClosesTheTerrainManager)
{
    Make(0);
    Type(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(1, CTerrain::IsTerrainManagerOpen());
    EXPECT_TRUE(Ticked(cmd::kTerrainManager));
    Frame();
    Type(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(0, CTerrain::IsTerrainManagerOpen());
    EXPECT_FALSE(Ticked(cmd::kTerrainManager));
}

// The Layers page opened another elevation file: the main window takes it
// as a new terrain, as the open command does.
TEST_F(TerrainToolCommandsTest, aNewElevationFileFromTheLayerProfileBecomesTheTerrain)
{
    CTalvex& app = Make(1);
    semgen::WriteSemFile(m_folder.File("valley.sem"), semgen::MakeGrid(65, 65, 10.0f, [](int, int) { return 3.0f; }));
    testsupport::WriteMapImage(m_folder.File("valley.bmp"));
    CTerrainLayerProfile working;
    platform::FileDialogService::QueueAnswer(m_folder.File("valley.sem"));
    ChooseSEMFile(app.GetHwnd(), &working);
    EXPECT_STREQ("valley.sem", working.SEMFilename);
    EXPECT_STREQ("Brelmora - valley.sem", app.GetWindowTitle());
}

} // namespace
