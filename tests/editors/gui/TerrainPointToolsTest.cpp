// The Point and Spray tools on a terrain of 30 m cells: the square and its
// shapes in each mode, the profile bump and its clipped disc, the rubber
// stamp, and the spray's share per tick.
#include "editors/TerrainToolFixture.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

using namespace terraintest;
using E = CTerrainEditor;
constexpr WPARAM kAlt = 0x20;

using TerrainPointToolsTest = TerrainToolTest;

// Ground rising 30 m (one grid unit) per column.
float Slope(int x, int) { return float(x * 30); }

struct PointGolden {
    int x, y;
    std::int16_t metres;
};

TEST_F(TerrainPointToolsTest, theBoxWritesItsSquareInEachMode)
{
    const struct {
        int mode;
        const char* height;
        std::vector<PointGolden> golden;
    } cases[] = {
        // The cursor reads x = 29.93: the square runs from trunc(c - 3) to
        // trunc(c + 3), columns 26 to 31; the ground there is 30.43 units.
        {E::kModeArithmetic, "2", {{25, 30, 750}, {26, 30, 840}, {30, 30, 960}, {31, 30, 990}, {32, 30, 960}}},
        // Levelled at the cursor's ground plus the Height.
        {E::kModeAbsolute, "2", {{25, 30, 750}, {26, 30, 973}, {31, 30, 973}, {32, 30, 960}}},
        // Cut down to, or filled up to, the ground less one unit.
        {E::kModeBoolMinus, "-1", {{26, 30, 780}, {29, 30, 870}, {30, 30, 883}, {31, 30, 883}, {32, 30, 960}}},
        {E::kModeBoolPlus, "-1", {{26, 30, 883}, {29, 30, 883}, {30, 30, 900}, {31, 30, 930}}},
    };
    for (const auto& c : cases) {
        OpenCells(Slope);
        CTerrainEditor* e = MakeTool(E::kToolPoint, E::kShapeBox, c.height, "3", c.mode);
        ClickAt(30, 30);
        EXPECT_EQ(1, e->GetUndoCount());
        for (const PointGolden& g : c.golden)
            EXPECT_EQ(g.metres, Sample(g.x, g.y)) << "mode " << c.mode << " at " << g.x << ", " << g.y;
        delete m_editor;
        m_editor = nullptr;
    }
}

// Each shape's samples along a row through the cursor, on flat ground.
TEST_F(TerrainPointToolsTest, theSphereAndTheProfileFallToTheGroundAtTheRange)
{
    const struct {
        int shape;
        const char* height;
        std::vector<PointGolden> golden;
    } cases[] = {
        // A dome on the circle of radius 4 round x = 29.93, inside the square
        // of columns 25 to 32.
        {E::kShapeSphere, "4", {{30, 30, 419}, {31, 30, 415}, {32, 30, 403}, {33, 30, 300}, {26, 30, 317}, {25, 30, 300}}},
        {E::kShapeSphere, "-2", {{30, 30, 241}, {32, 30, 254}, {33, 30, 300}}},
        // The profile's disc is centred on the square, half a sample off the
        // cursor, and runs out to 0 at its rim.
        {E::kShapeProfile, "10", {{29, 30, 595}, {30, 30, 556}, {31, 30, 422}, {32, 30, 340}, {33, 30, 300}, {24, 30, 300}}},
    };
    for (const auto& c : cases) {
        OpenCells([](int, int) { return float(kFlatMetres); });
        MakeTool(E::kToolPoint, c.shape, c.height, "4");
        ClickAt(30, 30);
        for (const PointGolden& g : c.golden)
            EXPECT_EQ(g.metres, Sample(g.x, g.y)) << c.shape << " " << c.height << " at " << g.x << ", " << g.y;
        delete m_editor;
        m_editor = nullptr;
    }
}

TEST_F(TerrainPointToolsTest, theProfileDiscShrinksWithASquareClippedAtTheView)
{
    CTerrainEditor* e = MakeTool(E::kToolPoint, E::kShapeProfile, "10", "5");
    const RECT v = e->GetView();
    // The square's top is cut at the view: the disc is as high as what is
    // left of it and its centre moves down with it.
    ClickAt(30, float(v.top) + 1);
    const int top = v.top;
    // The square is columns 24 to 33 and five rows high: the disc of radius
    // 2.5 sits at its left, round (26.5, top + 2.5), and misses the cursor's
    // column.
    for (const PointGolden& g : std::vector<PointGolden>{{27, top, 300}, {27, top + 2, 453}, {27, top + 3, 453}, {27, top + 6, 300},
                                               {25, top + 2, 324}, {30, top + 2, 300}, {30, top + 3, 300}})
        EXPECT_EQ(g.metres, Sample(g.x, g.y)) << g.x << ", " << g.y - top << " below the top";
}

TEST_F(TerrainPointToolsTest, theRubberStampIsTakenByAnAltPressAndLaidByTheNext)
{
    OpenCells(Slope);
    CTerrainEditor* e = MakeTool(E::kToolPoint, E::kShapeRubberStamp, "5", "2", E::kModeAbsolute);
    ClickAt(40, 30);
    EXPECT_EQ(std::vector<std::string>{"No rubber stamp data...hold alt and left click to set rubber stamp."}, BoxTexts());
    EXPECT_EQ(0, e->GetUndoCount());

    const QPoint grab = MoveTo(20, 30, kAlt);
    e->OnLButtonDown(MK_LBUTTON | kAlt, grab.x(), grab.y());
    e->OnLButtonUp();
    EXPECT_EQ(0, e->GetUndoCount()) << "the grab changes nothing";
    EXPECT_EQ(4, e->GetStampWidth());
    EXPECT_EQ(4, e->GetStampHeight());
    EXPECT_EQ(540, e->GetStampData()[0]);
    EXPECT_EQ(600, Sample(20, 30));

    ClickAt(40, 30);
    EXPECT_EQ(1, e->GetUndoCount());
    EXPECT_EQ(1u, BoxTexts().size());
    // The stamp's relief set on the cursor's ground (40.53 units) less the
    // stamp height of 30 units: columns 38 to 41 get 18 to 21 units on top.
    for (const PointGolden& g : std::vector<PointGolden>{{37, 30, 1110}, {38, 30, 856}, {39, 30, 886}, {41, 30, 946}, {42, 30, 1260}})
        EXPECT_EQ(g.metres, Sample(g.x, g.y)) << g.x << ", " << g.y;
}

// A press that no move over the window came before (the window opened under
// a resting pointer, or the pointer's last move was elsewhere) acts where it
// is pressed, not where the pointer was last seen.
TEST_F(TerrainPointToolsTest, aPressActsWhereItIsWithoutAMoveBeforeIt)
{
    for (const int tool : {E::kToolPoint, E::kToolSpray, E::kToolBrush}) {
        for (const bool movedElsewhere : {false, true}) {
            OpenCells([](int, int) { return float(kFlatMetres); });
            CTerrainEditor* e = MakeTool(tool, E::kShapeBox, "5", "2");
            if (movedElsewhere)
                MoveTo(22, 30);
            const QPoint at = PixelAt(30, 30);
            e->OnLButtonDown(MK_LBUTTON, at.x(), at.y());
            e->OnTimer();
            e->OnMouseMove(MK_LBUTTON, at.x() + 1, at.y());
            e->OnLButtonUp();
            EXPECT_LT(kFlatMetres, Sample(30, 30)) << tool << " raised where pressed, moved elsewhere " << movedElsewhere;
            EXPECT_EQ(kFlatMetres, Sample(22, 30)) << tool << " not where the pointer was before";
            delete m_editor;
            m_editor = nullptr;
        }
    }
}

TEST_F(TerrainPointToolsTest, theSprayAddsAFifthPerTickWhileHeld)
{
    const struct {
        int shape;
        const char* height;
        int ticks;
        std::int16_t centre;
    } cases[] = {
        {E::kShapeBox, "5", 3, 390},   // 30 m per tick
        {E::kShapeBox, "0.1", 5, 300}, // 0.6 m truncates to nothing every tick
        {E::kShapeBox, "-5", 2, 240},
        {E::kShapeSphere, "4", 2, 346},
        {E::kShapeProfile, "10", 1, 351},
    };
    for (const auto& c : cases) {
        OpenCells([](int, int) { return float(kFlatMetres); });
        CTerrainEditor* e = MakeTool(E::kToolSpray, c.shape, c.height, "4");
        const QPoint at = MoveTo(30, 30);
        e->OnLButtonDown(MK_LBUTTON, at.x(), at.y());
        for (int i = 0; i < c.ticks; ++i)
            e->OnTimer();
        e->OnLButtonUp();
        e->OnTimer();
        EXPECT_EQ(c.centre, Sample(30, 30)) << c.shape << " " << c.height;
        EXPECT_EQ(1, e->GetUndoCount()) << "one record for the stroke";
        delete m_editor;
        m_editor = nullptr;
    }
}

TEST_F(TerrainPointToolsTest, aRefusedSprayStopsItsStroke)
{
    CTerrainEditor* e = MakeTool(E::kToolSpray, E::kShapeSphere, "6", "4");
    const QPoint at = MoveTo(30, 30);
    e->OnLButtonDown(MK_LBUTTON, at.x(), at.y());
    e->OnTimer();
    e->OnTimer();
    EXPECT_FALSE(E::IsSprayActive());
    EXPECT_EQ(std::vector<std::string>{"Range must be greater than depth\n when sphere shape is used."}, BoxTexts());
    EXPECT_EQ("CTerrainEditor::SprayToolSphereShape()", platform::MessageBoxService::History()[0].caption);
    e->OnLButtonUp();
    EXPECT_EQ(kFlatMetres, Sample(30, 30));
}

// The window holds the pointer while the button is down, so no leave
// arrives until the release: the move that carries the pointer out of the
// window ends the stroke, and coming back with the button still held does
// not start it again.
TEST_F(TerrainPointToolsTest, aSprayOrBrushStrokeEndsWhenThePointerLeavesTheWindowWithTheButtonHeld)
{
    for (const int tool : {E::kToolSpray, E::kToolBrush}) {
        OpenCells([](int, int) { return float(kFlatMetres); });
        CTerrainEditor* e = MakeTool(tool, E::kShapeBox, "5", "2");
        QWidget* window = e->GetWindow();
        auto send = [window](QEvent::Type type, QPoint at, Qt::MouseButton button) {
            QMouseEvent event(type, QPointF(at), QPointF(window->mapToGlobal(at)), button, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(window, &event);
        };
        const QPoint inside = MoveTo(30, 30);
        send(QEvent::MouseButtonPress, inside, Qt::LeftButton);
        EXPECT_TRUE(E::IsSprayActive() || E::IsBrushActive()) << tool;
        send(QEvent::MouseMove, QPoint(window->width() + 20, inside.y()), Qt::NoButton);
        EXPECT_FALSE(E::IsSprayActive() || E::IsBrushActive()) << tool << " ended on the way out";
        send(QEvent::MouseMove, inside, Qt::NoButton);
        e->OnTimer();
        EXPECT_FALSE(E::IsSprayActive() || E::IsBrushActive()) << tool << " not started again on the way back";
        send(QEvent::MouseButtonRelease, inside, Qt::LeftButton);
        delete m_editor;
        m_editor = nullptr;
    }
}

TEST_F(TerrainPointToolsTest, theCloneSprayCopiesAMovingSourceUntilItReachesTheView)
{
    OpenCells(Slope);
    CTerrainEditor* e = MakeTool(E::kToolSpray, E::kShapeRubberStamp, "5", "3");
    const RECT v = e->GetView();
    const float row = 40;
    // The grab: an Alt press and one tick.
    const QPoint grab = MoveTo(float(v.left) + 12, row, kAlt);
    e->OnLButtonDown(MK_LBUTTON | kAlt, grab.x(), grab.y());
    e->OnTimer();
    e->OnLButtonUp();
    EXPECT_EQ(6, e->GetStampWidth());
    EXPECT_EQ(0, BoxTexts().size());

    // A stroke at the right: the source, the grabbed square, is laid at the
    // cursor less the stamp height, a fifth per tick.
    const QPoint at = MoveTo(float(v.left) + 32, row);
    e->OnLButtonDown(MK_LBUTTON, at.x(), at.y());
    e->OnTimer();
    EXPECT_EQ(0, BoxTexts().size());
    EXPECT_LT(Sample(v.left + 32, int(row)), Slope(v.left + 32, 0));
    // Moving left with the button held, the source follows at half the
    // mouse travel in pixels and runs into the view's edge.
    MoveTo(float(v.left) + 26, row, MK_LBUTTON);
    e->OnTimer();
    EXPECT_FALSE(E::IsSprayActive());
    e->OnTimer();
    e->OnLButtonUp();
    EXPECT_EQ(std::vector<std::string>{"Rubber stamp grab point must be within terrain editor view."}, BoxTexts());
    EXPECT_EQ("Rubber stamp error", platform::MessageBoxService::History()[0].caption);
}

} // namespace
