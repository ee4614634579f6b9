// The terrain's tool commands: Q switches the quadtree view with what it
// replaces, Ctrl+B the terrain manager window, each with its check mark.
#include "TalvexFixture.h"

#include "app/CommandIds.h"
#include "terrain/QuadtreeDialog.h"
#include "terrain/Terrain.h"

namespace {

class TerrainToolCommandsTest : public testsupport::TalvexFixture {
protected:
    bool Ticked(int id) { return m_app->GetCommandState(id) & CTalvex::kCommandTicked; }
};

TEST_F(TerrainToolCommandsTest, qSwitchesTheQuadtreeViewAndRestoresWhatItReplaced)
{
    Make(1);
    // The three values differ from what the quadtree view sets (0, 0 and monochrome). Had they
    // been equal, neither the replacing nor the restoring could be seen.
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
    // A frame runs while the view is on, so the second Q must restore values that were kept beyond
    // the key press itself.
    Frame();
    Type(Qt::Key_Q);
    EXPECT_EQ(0, CTerrain::IsQuadtreeEnabled());
    EXPECT_FALSE(Ticked(cmd::kQuadtree));
    EXPECT_FALSE(CQuadtreeDialog::IsOpen());
    EXPECT_EQ(1, CGameObject::GetLevelOfDetail());
    EXPECT_EQ(1, CGameObject::IsDistanceFogOn());
    EXPECT_EQ(CTerrain::kColorSchemeDesert, CTerrain::GetColorScheme());
    // The colour scheme and the fog are set through static methods, so they are not tied to the
    // application object and are put back by hand.
    CTerrain::SetColorScheme(CTerrain::kColorSchemeDefault);
    CGameObject::SetDistanceFog(0);
}

TEST_F(TerrainToolCommandsTest, ctrlBOpensAndClosesTheTerrainManager)
{
    Make(0);
    Type(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(1, CTerrain::IsTerrainManagerOpen());
    EXPECT_TRUE(Ticked(cmd::kTerrainManager));
    // The window has to live through a frame before the second Ctrl+B closes it.
    Frame();
    Type(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(0, CTerrain::IsTerrainManagerOpen());
    EXPECT_FALSE(Ticked(cmd::kTerrainManager));
}

} // namespace
