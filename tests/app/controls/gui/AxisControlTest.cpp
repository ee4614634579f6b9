/*
 * Sends made-up mouse events to a CAxisControl and checks the drag messages it sends and the
 * pixels it paints. The control is created over a placeholder and reports to a notify window,
 * whose procedure stores each drag in g_drags for the test to read. The control is given the
 * address of the fixture's m_matrix, so a test that changes the matrix has to call Redraw before
 * looking at the picture.
 */
#include "app/controls/AxisControl.h"
#include "app/services/AppMessages.h"
#include "platform/win/Window.h"
#include "platform/win/Windows.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

struct Drag {
    int nId;
    D3DXMATRIX* pMatrix;
    float fHorizontal, fVertical;
};
// Global because NotifyProc is a plain function without access to the fixture; SetUp empties it
// for each test.
std::vector<Drag> g_drags;

// Pixels compared without their alpha.
constexpr QRgb Rgb(int r, int g, int b) { return QRgb(r << 16 | g << 8 | b); }

LRESULT NotifyProc(HWND, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_APP_AXIS_DRAG) {
        // The message carries only a pointer, so the fields are copied out before the procedure
        // returns.
        const auto* info = reinterpret_cast<const AXISDRAGINFO*>(lParam);
        g_drags.push_back({info->nId, info->pMatrix, info->fHorizontalAngle, info->fVerticalAngle});
    }
    return 0;
}

// A 100 x 80 placeholder in a dialog, a notify window that records the drag
// messages, and a control showing m_matrix.
class AxisControlTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_drags.clear();
        WNDCLASS notifyClass{0, NotifyProc, nullptr, nullptr, "Axis Notify"};
        RegisterClass(&notifyClass);
        m_notify = CreateWindow("Axis Notify", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        m_dialog = std::make_unique<QWidget>();
        m_dialog->resize(200, 200);
        m_placeholder = new QWidget(m_dialog.get());
        m_placeholder->setGeometry(10, 10, 100, 80);
        m_dialog->show();
        D3DXMatrixIdentity(&m_matrix);
        // The final 0 is the id that comes back as nId in each drag message.
        m_control = new CAxisControl(platform::HandleFromWidget(m_placeholder), &m_matrix, m_notify, 0);
    }
    void TearDown() override
    {
        // The dialog takes the placeholder and the control's window with it, so the notify window
        // outlives the window that reports to it.
        m_dialog.reset();
        DestroyWindow(m_notify);
    }

    QWidget* Window() { return platform::WidgetFromHandle(m_control->GetHwnd()); }
    void Mouse(QEvent::Type type, int x, int y)
    {
        const QPointF at(x, y);
        // Qt gives the buttons held after the event, hence none on a release. A move claims the
        // left button even when no press came before, so the control has to go by the press it
        // saw, not by this state.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, Window()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(Window(), &event);
    }
    QImage Shot() { return Window()->grab().toImage(); }

    HWND m_notify = nullptr;
    std::unique_ptr<QWidget> m_dialog;
    QWidget* m_placeholder = nullptr;
    D3DXMATRIX m_matrix;
    CAxisControl* m_control = nullptr;
};

TEST_F(AxisControlTest, aClickWithoutMotionSendsNothingAndEachMoveSendsItsOwnStep)
{
    EXPECT_EQ(m_placeholder, Window()->parentWidget());
    EXPECT_EQ(QSize(100, 80), Window()->size());
    Mouse(QEvent::MouseButtonPress, 50, 40);
    Mouse(QEvent::MouseButtonRelease, 50, 40);
    EXPECT_TRUE(g_drags.empty());
    Mouse(QEvent::MouseMove, 60, 40); // not held: no drag
    EXPECT_TRUE(g_drags.empty());

    Mouse(QEvent::MouseButtonPress, 10, 40);
    float fSum = 0;
    // Ten moves of 10 pixels, from 10 to 110; the last one already lies outside the 100-pixel
    // width.
    for (int x = 20; x <= 110; x += 10)
        Mouse(QEvent::MouseMove, x, 40);
    Mouse(QEvent::MouseMove, 110, 20); // 20 pixels up
    // Ten steps to the right and one upward, each measured from the previous position and not from
    // the press.
    ASSERT_EQ(11u, g_drags.size());
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(0, g_drags[i].nId);
        EXPECT_EQ(&m_matrix, g_drags[i].pMatrix);
        EXPECT_FLOAT_EQ(0, g_drags[i].fVertical);
        fSum += g_drags[i].fHorizontal;
    }
    // 100 pixels to the right add up to -1, or -0.01 a pixel. Upward is positive at the same
    // scale: 20 pixels give 0.2, where dividing by the height of 80 would give 0.25.
    EXPECT_NEAR(-1.0f, fSum, 1e-5f);
    EXPECT_FLOAT_EQ(0, g_drags[10].fHorizontal);
    EXPECT_NEAR(0.2f, g_drags[10].fVertical, 1e-6f);
}

TEST_F(AxisControlTest, aReleaseOutsideTheControlEndsTheDrag)
{
    Mouse(QEvent::MouseButtonPress, 50, 40);
    Mouse(QEvent::MouseMove, 300, 40);
    Mouse(QEvent::MouseButtonRelease, 300, 300);
    EXPECT_FALSE(m_control->IsDragging());
    // The move to x = 300 came while the button was down and may have been recorded, so the list
    // is emptied before the move that must send nothing.
    g_drags.clear();
    Mouse(QEvent::MouseMove, 10, 10);
    EXPECT_TRUE(g_drags.empty());
}

TEST_F(AxisControlTest, theIdentityDrawsXRightZUpAndYAsAPointAllBlack)
{
    // Centre (50, 40), lines 0.7 x 40 = 28 long, labels 34 from the centre.
    const QImage shot = Shot();
    // The X line runs from x = 50 to 78 and the Z line from y = 40 up to 12, so 65 and 25 fall
    // about midway along them. The mirrored points, 35 and 55, must stay background.
    const struct {
        int x, y;
        QRgb expected;
    } probes[] = {
        {0, 0, Rgb(0, 0, 0)},          // border
        {5, 5, Rgb(255, 255, 255)},     // background
        {65, 40, Rgb(0, 0, 0)},         // X line, right of the centre
        {35, 40, Rgb(255, 255, 255)},   // nothing to the left
        {50, 25, Rgb(0, 0, 0)},         // Z line, above the centre
        {50, 55, Rgb(255, 255, 255)},   // nothing below
    };
    for (const auto& probe : probes)
        EXPECT_EQ(probe.expected, shot.pixel(probe.x, probe.y) & 0xFFFFFF) << probe.x << "," << probe.y;
    // The Y label sits over the centre, in black ink off the two lines.
    int nInk = 0;
    // A 15 x 15 square around the centre. Column 50 and row 40 are left out because the Z and X
    // lines run there and would count as ink.
    for (int y = 33; y <= 47; ++y)
        for (int x = 43; x <= 57; ++x)
            nInk += qGray(shot.pixel(x, y)) < 100 && x != 50 && y != 40;
    EXPECT_GT(nInk, 10);
}

TEST_F(AxisControlTest, anAxisTowardNegativeYIsGreyAndNoMatrixPaintsNothing)
{
    // Turned about z by -90 degrees: X = (0, -1, 0), Y = (1, 0, 0).
    m_matrix = D3DXMATRIX(0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    // The matrix was changed in place, which the control is not told of.
    m_control->Redraw();
    QImage shot = Shot();
    EXPECT_EQ(Rgb(0, 0, 0), shot.pixel(65, 40) & 0xFFFFFF); // Y now points right, in black
    // The X label sits at the centre, in grey.
    int nGrey = 0, nBlack = 0;
    // Grey must match exactly, so blended edge pixels are not counted. Black is counted off row 40
    // and column 50 only, where the Y and Z lines are drawn.
    for (int y = 33; y <= 47; ++y)
        for (int x = 43; x <= 57; ++x) {
            const QRgb pixel = shot.pixel(x, y) & 0xFFFFFF;
            nGrey += pixel == Rgb(160, 160, 160);
            nBlack += pixel == Rgb(0, 0, 0) && y != 40 && x != 50;
        }
    EXPECT_GT(nGrey, 5);
    EXPECT_EQ(0, nBlack);

    // Without a matrix even the corner, black border in the identity picture, has to be white.
    m_control->SetMatrix(nullptr);
    shot = Shot();
    EXPECT_EQ(Rgb(255, 255, 255), shot.pixel(0, 0) & 0xFFFFFF);
    EXPECT_EQ(Rgb(255, 255, 255), shot.pixel(65, 40) & 0xFFFFFF);
}

} // namespace
