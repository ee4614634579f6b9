// The terrain manager's picture, recorded as it is painted: the slots and
// their colours, the footprint's dotted edges and its labels; and the window
// itself at the main window's top right.
#include "terrain/TerrainFixture.h"

#include "app/services/Timer.h"
#include "platform/win/OpeningWindows.h"
#include "platform/win/Window.h"
#include "support/OnScreen.h"
#include "terrain/TerrainManagerWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPainter>
#include <QTextItem>
#include <QWidget>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// Keeps what was painted instead of painting it.
class RecordingEngine : public QPaintEngine {
public:
    struct Line {
        QLineF line;
        Qt::PenStyle style;
    };
    struct Text {
        std::string text;
        QPointF at;
    };

    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
    {
        polygons.push_back({painter()->brush().color().rgb() & 0xFFFFFF, QPolygonF(QList<QPointF>(points, points + count))});
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override
    {
        std::vector<QPointF> f(points, points + count);
        drawPolygon(f.data(), count, mode);
    }
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            this->lines.push_back({lines[i], painter()->pen().style()});
    }
    void drawLines(const QLine* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            this->lines.push_back({QLineF(lines[i]), painter()->pen().style()});
    }
    // A painter may hand a styled line over as a path.
    void drawPath(const QPainterPath& path) override
    {
        if (path.elementCount() == 2)
            lines.push_back({QLineF(path.elementAt(0), path.elementAt(1)), painter()->pen().style()});
    }
    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        texts.push_back({item.text().toStdString(), at});
    }

    std::vector<std::pair<QRgb, QPolygonF>> polygons;
    std::vector<Line> lines;
    std::vector<Text> texts;
};

class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(int side) : m_side(side) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    RecordingEngine& Engine() { return m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight: return m_side;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 1;
        }
    }

private:
    int m_side;
    mutable RecordingEngine m_engine;
};

constexpr QRgb kGreen = 0x00A000;
constexpr QRgb kLightGreen = 0xC0FFC0;
constexpr QRgb kGrey = 0xC0C0C0;

class TerrainManagerWindowTest : public terraintest::TerrainFixture {
protected:
    void SetUp() override
    {
        TerrainFixture::SetUp();
        CTerrain::SetMeshCacheOption(0);
    }
    void TearDown() override
    {
        CTerrainManagerWindow::Close();
        TerrainFixture::TearDown();
    }

    RecordingEngine& Paint(int side = 300)
    {
        m_device = std::make_unique<RecordingDevice>(side);
        QPainter painter(m_device.get());
        CTerrainManagerWindow::Paint(&painter, side, side);
        return m_device->Engine();
    }
    static std::vector<std::string> Labels(const RecordingEngine& e)
    {
        std::vector<std::string> labels;
        for (const auto& t : e.texts)
            labels.push_back(t.text);
        std::sort(labels.begin(), labels.end());
        return labels;
    }
    static int DottedLines(const RecordingEngine& e)
    {
        return int(std::count_if(e.lines.begin(), e.lines.end(),
                                 [](const auto& line) { return line.style == Qt::DotLine; }));
    }
    static int Count(const RecordingEngine& e, QRgb colour)
    {
        return int(std::count_if(e.polygons.begin(), e.polygons.end(),
                                 [colour](const auto& p) { return p.first == colour; }));
    }

    std::unique_ptr<RecordingDevice> m_device;
};

// Looking straight down over the middle of a large terrain: all four
// corners, a closed dotted outline, every slot drawn.
TEST_F(TerrainManagerWindowTest, lookingDownShowsTheSlotsAndTheFourCorners)
{
    OpenFlat(1001, 1001);
    Camera(500, 500, 150, 1.5707f);
    CTerrain::UpdateViewFootprint(nullptr);
    const RecordingEngine& e = Paint();
    const int slotCount = CTerrain::GetSlotsAcross() * CTerrain::GetSlotsDown();
    EXPECT_EQ(std::size_t(slotCount), e.polygons.size());
    int visible = 0;
    for (int i = 0; i < slotCount; ++i)
        visible += (CTerrain::GetSlots()[i].dwFlags & CTerrain::kSlotVisible) ? 1 : 0;
    EXPECT_EQ(visible, Count(e, kGreen));
    EXPECT_GT(Count(e, kGrey), 0);
    EXPECT_EQ((std::vector<std::string>{"BL", "BR", "C", "TL", "TR"}), Labels(e));
    EXPECT_EQ(4, DottedLines(e));
}

// Tilted towards the horizon: the top corners miss the ground and two points
// on the far edge take their place; the edge between those is not drawn.
TEST_F(TerrainManagerWindowTest, theFarEdgeBetweenTwoFarPointsIsLeftOpen)
{
    OpenFlat(1001, 1001);
    Camera(500, 300, 100, 0.2f);
    CTerrain::UpdateViewFootprint(nullptr);
    ASSERT_EQ(4, CTerrain::GetFootprintPointCount());
    const RecordingEngine& e = Paint();
    EXPECT_EQ((std::vector<std::string>{"BL", "BR", "C", "V", "V"}), Labels(e));
    EXPECT_EQ(3, DottedLines(e));
}

// The tiles keep the blocks they showed while looking down: their slots
// are light green.
TEST_F(TerrainManagerWindowTest, lookingUpShowsOnlyTheSlotsIdleTilesAndTheCamera)
{
    OpenFlat(1001, 1001);
    Camera(500, 500, 100, 1.5707f);
    CTerrain::UpdateViewFootprint(nullptr);
    const int drawn = int(DrawnBlocks().size());
    ASSERT_GT(drawn, 0);
    Camera(500, 500, 100, -0.5f);
    CTerrain::UpdateViewFootprint(nullptr);
    const RecordingEngine& e = Paint();
    EXPECT_EQ((std::vector<std::string>{"C"}), Labels(e));
    EXPECT_EQ(0, DottedLines(e));
    EXPECT_EQ(0, Count(e, kGreen));
    EXPECT_EQ(drawn, Count(e, kLightGreen));
    EXPECT_GT(Count(e, kGrey), 0);
}

// Near the grid's corner, slots beyond the grid are not drawn: the window
// shows the background there.
TEST_F(TerrainManagerWindowTest, slotsOutsideTheGridAreLeftAsBackground)
{
    OpenFlat(1001, 1001);
    Camera(60, 60, 150, 1.5707f);
    CTerrain::UpdateViewFootprint(nullptr);
    int outside = 0;
    const int slotCount = CTerrain::GetSlotsAcross() * CTerrain::GetSlotsDown();
    for (int i = 0; i < slotCount; ++i)
        outside += (CTerrain::GetSlots()[i].dwFlags & CTerrain::kSlotOutside) ? 1 : 0;
    ASSERT_GT(outside, 0);
    const RecordingEngine& e = Paint();
    EXPECT_EQ(std::size_t(slotCount - outside), e.polygons.size());

    QImage image(300, 300, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        CTerrainManagerWindow::Paint(&painter, 300, 300);
    }
    EXPECT_EQ(0xFFFFE0u, image.pixel(2, 2) & 0xFFFFFF) << "top left lies beyond the grid";
}

// Left of the offscreen screen's right edge.
constexpr int kScreenRight = 780;

// A fifth as wide and as high as the main window, but never so narrow that
// its title is cut: beside a narrow main window it is wider than high.
TEST_F(TerrainManagerWindowTest, theWindowOpensAtTheTopRightAFifthAsWide)
{
    OpenFlat(301, 301);
    for (const int mainWidth : {1500, 1000}) {
        SCOPED_TRACE(mainWidth);
        // Wider than the offscreen screen, as a main window of a wide screen
        // is (made so once shown, as the program's own is never fitted),
        // and its right edge on the screen, where the manager stands whole.
        QWidget main;
        main.show();
        testsupport::WaitUntilOnScreen(&main);
        main.setGeometry(kScreenRight - mainWidth, 30, mainWidth, 600);
        QApplication::processEvents();
        CTerrain::ToggleTerrainManager(platform::HandleFromWidget(&main));
        ASSERT_EQ(1, CTerrain::IsTerrainManagerOpen());
        QWidget* window = CTerrainManagerWindow::GetWidget();
        EXPECT_EQ("Terrain Manager", window->windowTitle().toStdString());
        const int fifth = mainWidth / 5;
        EXPECT_EQ(QSize(std::max(fifth, platform::TitleFitWidth(window)), fifth), window->size());
        EXPECT_FALSE(window->windowIcon().isNull()) << "the game mode's icon";
        testsupport::WaitUntilOnScreen(window, &main);
        EXPECT_EQ(main.mapToGlobal(QPoint(mainWidth, 0)).x(), window->frameGeometry().right() + 1);
        CTerrain::ToggleTerrainManager(platform::HandleFromWidget(&main));
        EXPECT_EQ(0, CTerrain::IsTerrainManagerOpen());
    }
    QWidget main;
    main.resize(1000, 600);
    main.show();
    // The last tile takes the window with it.
    CTerrain::ToggleTerrainManager(platform::HandleFromWidget(&main));
    CTerrain::CloseDEMfile();
    EXPECT_EQ(0, CTerrain::IsTerrainManagerOpen());
}

// The simulation waits while the user drags the window, and goes on once
// the window has settled.
TEST_F(TerrainManagerWindowTest, draggingTheWindowPausesTheMasterTimer)
{
    OpenFlat(301, 301);
    CTimer master;
    QWidget main;
    main.resize(1000, 600);
    main.show();
    CTerrain::ToggleTerrainManager(platform::HandleFromWidget(&main));
    QWidget* window = CTerrainManagerWindow::GetWidget();
    QApplication::processEvents();
    ASSERT_FALSE(master.IsStopped());
    window->move(window->pos() + QPoint(-40, 25));
    QApplication::processEvents();
    EXPECT_TRUE(master.IsStopped());
    QElapsedTimer waited;
    waited.start();
    while (master.IsStopped() && waited.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(master.IsStopped());
}

} // namespace
