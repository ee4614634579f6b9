// The terrain editor's marks in the 3-D view: the cursor's size from the
// panel, the walls of a dragged shape, the Shift constraint, the armed
// rubber stamp and the device objects' life.
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "editors/TerrainEditorFixture.h"

#include <algorithm>
#include <tuple>

namespace {

using namespace terraintest;
using E = CTerrainEditor;

// Sends mouse, key and command calls to the editor and checks its marks in three ways: by the
// sizes and counts it reports, by the vertices read back from its buffers, and by the draws a
// recording device collects in one frame. SetPanel changes the settings and tells the editor to
// take them up. DragTo leaves the drag open, because the walls are looked at while the button is
// still down; a test that wants the edit itself sends the release.
class TerrainEditorCursorTest : public TerrainEditorTest {
protected:
    void SetPanel(const char* height, const char* range)
    {
        m_editor->GetPanel()->SetHeightText(height);
        m_editor->GetPanel()->SetRangeText(range);
        // The message is sent, not posted, so the editor has handled it by the time the helper
        // returns and the cursor size can be checked at once.
        SendMessage(m_editor->GetHwnd(), WM_APP_TOOL_CHANGED, 0, 0);
    }
    void DragTo(QPoint from, QPoint to, WPARAM flags = 0)
    {
        m_editor->OnLButtonDown(flags, from.x(), from.y());
        m_editor->OnMouseMove(MK_LBUTTON | flags, to.x(), to.y());
    }
    using Corner = std::tuple<float, float, float>;
    // Keeps only the positions and sorts them by x, then y, then z, so two buffers holding the
    // same corners in a different order compare equal.
    static std::vector<Corner> Positions(const std::vector<EDITORVERTEX>& vertices)
    {
        std::vector<Corner> corners;
        for (const EDITORVERTEX& v : vertices)
            corners.emplace_back(v.x, v.y, v.z);
        std::sort(corners.begin(), corners.end());
        return corners;
    }
    std::vector<platform::gfx::RecordedDraw> DrawsOfEditor()
    {
        // Clearing first leaves just the draws of this one frame, which lets the tests count them
        // exactly.
        m_device.Recorder().ClearRecords();
        m_editor->Render(m_device.Get());
        return m_device.Recorder().Draws();
    }
};

TEST_F(TerrainEditorCursorTest, theCursorTakesItsSizeFromTheToolAndThePanel)
{
    Make();
    SetPanel("8", "3");
    EXPECT_EQ(D3DXVECTOR3(3, 3, 8), m_editor->GetCursorSize()) << "the Point tool: Range wide, Height tall";
    m_editor->OnCommand(E::kToolRectangle);
    // Rectangle ignores the Range of 3 and uses the Height on all three axes.
    EXPECT_EQ(D3DXVECTOR3(8, 8, 8), m_editor->GetCursorSize()) << "Rectangle: a sphere of the Height";
    SetPanel("-6", "3");
    // The size is the Height without its sign, so a digging height of -6 still gives a cursor of
    // 6.
    EXPECT_EQ(D3DXVECTOR3(6, 6, 6), m_editor->GetCursorSize());
    EXPECT_EQ(212, m_editor->GetCursorVertexCount());
    EXPECT_EQ(1200, m_editor->GetCursorIndexCount());
}

TEST_F(TerrainEditorCursorTest, theCursorRestsOnTheGroundUnderTheMouseAndDrawsYellow)
{
    Make();
    const QPoint at = PixelOf(20, 30);
    m_editor->OnMouseMove(0, at.x(), at.y());
    ASSERT_TRUE(m_editor->IsCursorValid());
    const D3DXMATRIX* world = m_editor->GetWorldMatrix();
    // The pixel may fall anywhere inside the cell, so x may lie between 20 and 21. The fourth
    // matrix row holds the position in Direct3D's row-vector layout.
    EXPECT_NEAR(20.5f, world->_41, 0.5f);
    EXPECT_NEAR(30.5f, world->_42, 0.5f);
    // The ground is looked up at the cursor's own x and y, not at (20, 30), because the height has
    // to match the exact spot it stands on.
    EXPECT_FLOAT_EQ(CTerrain::GetElevation(world->_41, world->_42), world->_43);
    // A find result of 0 means that the text starts with the coordinates.
    EXPECT_EQ(0u, m_editor->GetWindow()->GetStatusText(1).find("X = "));
    const auto draws = DrawsOfEditor();
    ASSERT_EQ(1u, draws.size());
    // 400 triangles of three indices each account for the 1200 indices of the sphere.
    EXPECT_EQ(400u, draws[0].primitiveCount);
    EXPECT_FLOAT_EQ(1, draws[0].material.Diffuse.g) << "yellow";
    EXPECT_FLOAT_EQ(0.4f, draws[0].material.Diffuse.a);

    m_editor->OnMouseLeave();
    EXPECT_TRUE(DrawsOfEditor().empty());
    EXPECT_EQ("", m_editor->GetWindow()->GetStatusText(1));
}

TEST_F(TerrainEditorCursorTest, holdingAltWithTheRubberStampDrawsTheCursorRed)
{
    Make();
    m_editor->GetPanel()->SetShape(E::kShapeRubberStamp);
    const QPoint at = PixelOf(20, 30);
    m_editor->OnMouseMove(0x20, at.x(), at.y());
    EXPECT_TRUE(m_editor->IsStampArmed());
    auto draws = DrawsOfEditor();
    ASSERT_EQ(1u, draws.size());
    EXPECT_FLOAT_EQ(1, draws[0].material.Diffuse.r);
    EXPECT_FLOAT_EQ(0, draws[0].material.Diffuse.g);
    // Arming follows the flags of the latest mouse move, so a move without the Alt flag disarms
    // the stamp.
    m_editor->OnMouseMove(0, at.x(), at.y());
    EXPECT_FALSE(m_editor->IsStampArmed());

    m_editor->GetPanel()->SetShape(E::kShapeBox);
    m_editor->OnMouseMove(0x20, at.x(), at.y());
    EXPECT_FALSE(m_editor->IsStampArmed()) << "only the Rubber stamp arms";
}

TEST_F(TerrainEditorCursorTest, rectangleWallsAreTheSameWhicheverWayTheDragGoes)
{
    Make();
    m_editor->OnCommand(E::kToolRectangle);
    DragTo(PixelOf(20, 22), PixelOf(40, 50));
    ASSERT_TRUE(m_editor->IsDragging());
    const auto leftToRight = Positions(m_editor->ReadBoxVertices());
    const auto draws = DrawsOfEditor();
    ASSERT_EQ(2u, draws.size()) << "cursor and walls";
    EXPECT_EQ(8u, draws[1].primitiveCount);
    // Without culling the walls show from both sides, whichever way the drag has wound them.
    EXPECT_EQ(DWORD(D3DCULL_NONE), draws[1].renderState[D3DRS_CULLMODE]);
    platform::MessageBoxService::ClearHistory();
    m_editor->OnLButtonUp();
    EXPECT_FALSE(m_editor->IsDragging());
    EXPECT_EQ(1, m_editor->GetUndoCount()) << "the release applies the tool";
    m_editor->Undo(); // the same ground under both drags

    DragTo(PixelOf(40, 50), PixelOf(20, 22));
    EXPECT_EQ(leftToRight, Positions(m_editor->ReadBoxVertices()));
    // Each corner has a wall end 5 below and 5 above the ground.
    const auto& [x, y, z] = leftToRight.front();
    // In sorted order the first entry has the smallest x and y and, of the two ends at that
    // corner, the smaller z, so it is the lower end.
    EXPECT_NEAR(CTerrain::GetElevation(x, y) - 5, z, 1e-3);
}

TEST_F(TerrainEditorCursorTest, shiftConstrainsTheDragToASquareAtOnce)
{
    Make();
    m_editor->OnCommand(E::kToolEllipse);
    const QPoint start = PixelOf(30, 58);
    m_editor->OnLButtonDown(0, start.x(), start.y());
    m_editor->OnMouseMove(MK_LBUTTON, start.x() + 60, start.y() - 100);
    ASSERT_TRUE(m_editor->IsDragging());
    const auto free = m_editor->ReadEllipseVertices();
    // No mouse move follows the key, so the editor has to recompute the end of the drag by itself.
    m_editor->OnShiftKey(true);
    EXPECT_EQ(start.x() + 60, m_editor->m_ptDragEnd.x);
    // The shorter side decides: 60 across and 100 up become 60 by 60, and the end keeps its
    // direction from the start.
    EXPECT_EQ(start.y() - 60, m_editor->m_ptDragEnd.y) << "the end above the start moves down to a square";
    const auto square = m_editor->ReadEllipseVertices();
    // Vertex 50 lies about a quarter of the way round the band, where a change in the drag's
    // height shows.
    EXPECT_NE(free[50].y, square[50].y);
    EXPECT_FLOAT_EQ(square[0].x, square[198].x) << "the band closes";
    m_editor->OnShiftKey(false);
    // The full 100 pixels come back without a mouse move, so the real mouse position must outlive
    // the constraint.
    EXPECT_EQ(start.y() - 100, m_editor->m_ptDragEnd.y);
}

TEST_F(TerrainEditorCursorTest, aLineDragPutsWallsAlongItsBand)
{
    Make();
    m_editor->GetPanel()->SetRangeText("4");
    m_editor->OnCommand(E::kToolLine);
    DragTo(PixelOf(20, 30), PixelOf(50, 30));
    D3DXVECTOR2 corners[4];
    ASSERT_TRUE(m_editor->GetLineCorners(corners, 4, nullptr));
    // Corners 0 and 3 face each other across the band, which reaches the Range of 4 to each side
    // of the line: 2 * 4 = 8.
    EXPECT_NEAR(corners[0].y - corners[3].y, 8, 1e-4) << "the band is twice the range wide";
    const auto box = m_editor->ReadBoxVertices();
    EXPECT_FLOAT_EQ(corners[0].x, box[0].x);
    // Every corner has two wall vertices, a lower and an upper one, so corner 1 starts at vertex
    // 2.
    EXPECT_FLOAT_EQ(corners[1].x, box[2].x);
    RECT r;
    // The optional outputs may be null, as only the return value matters here.
    EXPECT_FALSE(m_editor->GetToolRectangle(&r, nullptr, nullptr)) << "a drag along one row has no area";
    const QPoint end = PixelOf(50, 40);
    m_editor->OnMouseMove(MK_LBUTTON, end.x(), end.y());
    D3DXVECTOR2 extent;
    D3DXVECTOR3 centre;
    ASSERT_TRUE(m_editor->GetToolRectangle(&r, &centre, &extent));
    EXPECT_NEAR(30, extent.x, 1.5f);
    EXPECT_NEAR(10, extent.y, 1.5f);
    // Halfway between the cell centres 20.5 and 50.5.
    EXPECT_NEAR(35.5f, centre.x, 1.5f);
    EXPECT_FLOAT_EQ(CTerrain::GetElevation(centre.x, centre.y), centre.z);
    // The rectangle holds whole samples, so its width is the extent rounded to the nearest one.
    EXPECT_EQ(r.right - r.left, int(extent.x + 0.5f));
}

TEST_F(TerrainEditorCursorTest, theMarkerPulsesOverAGrabAndTheCursorComesBackAfterAReset)
{
    Make();
    m_editor->GetPanel()->SetShape(E::kShapeRubberStamp);
    // The grab is set by hand to test the marker without first taking a stamp from the ground.
    m_editor->m_bStampGrabbed = true;
    m_editor->m_fStampHeight = 30;
    m_editor->m_ptStampGrab = D3DXVECTOR2(20, 20);
    m_editor->OnMouseMove(0, PixelOf(20, 20).x(), PixelOf(20, 20).y());
    const float height = m_editor->GetStampMarkerHeight();
    m_editor->OnMouseMove(0, PixelOf(20, 20).x(), PixelOf(20, 10).y());
    EXPECT_FLOAT_EQ(height + 0.5f, m_editor->GetStampMarkerHeight()) << "rises as the mouse goes up";
    // Two rows down undo what ten rows up added: each move changes the height by a fixed 0.5, and
    // only its direction counts.
    m_editor->OnMouseMove(0, PixelOf(20, 20).x(), PixelOf(20, 12).y());
    EXPECT_FLOAT_EQ(height, m_editor->GetStampMarkerHeight()) << "and sinks as it goes down";
    const float before = m_editor->ReadMarkerVertices()[0].x;
    m_editor->OnTimer();
    m_editor->OnTimer();
    EXPECT_NE(before, m_editor->ReadMarkerVertices()[0].x) << "the pulse";
    // With the sine of 0.35 near 0.343 the marker's first x is 20 - 22.843, or about -2.843, after
    // exactly two timer ticks.
    EXPECT_FLOAT_EQ(20 - (2.5f + 20 + std::sin(0.35f)), m_editor->ReadMarkerVertices()[0].x);
    const auto draws = DrawsOfEditor();
    ASSERT_EQ(1u, draws.size()) << "the marker, not the cursor";
    EXPECT_EQ(2u, draws[0].primitiveCount);

    const D3DXVECTOR3 size = m_editor->GetCursorSize();
    // Losing the device drops the buffers but must not lose the size, from which the restore
    // builds the same cursor again.
    m_editor->InvalidateDeviceObjects();
    EXPECT_EQ(0, m_editor->GetCursorVertexCount());
    m_editor->RestoreDeviceObjects(m_device.Get());
    EXPECT_EQ(212, m_editor->GetCursorVertexCount());
    EXPECT_EQ(size, m_editor->GetCursorSize());
}

} // namespace
