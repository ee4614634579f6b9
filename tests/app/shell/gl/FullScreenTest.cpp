// The full-screen toggle on a real window: what the screen shows of the
// main window must be the picture the device drew, before the toggle, in
// full screen, back in the window, and after a resize.
#include "aircraft/gl/DemoPictureFixture.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdlib>
#include <iterator>
#include <set>

namespace {

using namespace demopicture;

bool Near(QRgb shown, D3DCOLOR drawn)
{
    return std::abs(qRed(shown) - int((drawn >> 16) & 0xFF)) <= 16
        && std::abs(qGreen(shown) - int((drawn >> 8) & 0xFF)) <= 16 && std::abs(qBlue(shown) - int(drawn & 0xFF)) <= 16;
}

class FullScreenTest : public DemoPictureTest {
protected:
    // What the screen shows of the client area.
    QImage Shown() const
    {
        RECT client{};
        GetClientRect(m_app->GetHwnd(), &client);
        POINT origin{0, 0};
        ClientToScreen(m_app->GetHwnd(), &origin);
        return QGuiApplication::primaryScreen()->grabWindow(0, origin.x, origin.y, client.right, client.bottom).toImage();
    }

    // A few frames, then the screen and the back buffer compared at points
    // over the picture, which must be a scene, not a plain colour.
    void ExpectTheSceneShown(const char* when)
    {
        SCOPED_TRACE(when);
        Picture drawn;
        for (int i = 0; i < 3; ++i) {
            drawn = Frame(0.05);
            Pump(100);
        }
        RECT client{};
        GetClientRect(m_app->GetHwnd(), &client);
        ASSERT_EQ(UINT(client.right), drawn.width) << "the back buffer follows the window";
        ASSERT_EQ(UINT(client.bottom), drawn.height);
        const POINT quarters[] = {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}};
        // The display server shows a presented frame in its own time, later
        // on a loaded machine, and other tests' windows on the same display
        // may cover ours: raise it, draw again and look again for a while
        // before judging.
        int matches = 0;
        std::set<D3DCOLOR> colours;
        QElapsedTimer patience;
        patience.start();
        for (bool first = true;; first = false) {
            if (!first) {
                if (matches == int(std::size(quarters)) || patience.elapsed() > 5000)
                    break;
                SetWindowPos(m_app->GetHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
                drawn = Frame(0.05);
            }
            Pump(50);
            const QImage shown = Shown();
            ASSERT_EQ(int(drawn.width), shown.width());
            matches = 0;
            for (const POINT& q : quarters) {
                const int x = int(drawn.width) * q.x / 4, y = int(drawn.height) * q.y / 4;
                matches += Near(shown.pixel(x, y), drawn.At(x, y)) ? 1 : 0;
                colours.insert(drawn.At(x, y));
            }
        }
        EXPECT_EQ(int(std::size(quarters)), matches) << "the screen shows what the device drew";
        EXPECT_GT(colours.size(), 2u) << "a scene, not a plain colour";
    }

    static void Pump(int milliseconds)
    {
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < milliseconds)
            QApplication::processEvents();
    }
};

TEST_F(FullScreenTest, theSceneIsShownInFullScreenBackInTheWindowAndAfterAResize)
{
    ASSERT_NO_FATAL_FAILURE(OpenDemo());
    Pump(300);
    m_app->HandleSizeChange(true);
    ExpectTheSceneShown("in the window");
    RECT before{};
    GetClientRect(m_app->GetHwnd(), &before);

    m_app->ToggleFullScreenWindow();
    Pump(300);
    ASSERT_TRUE(m_app->IsFullScreen());
    EXPECT_EQ(UINT(GetSystemMetrics(SM_CXSCREEN)), m_app->GetBackBufferDesc()->Width);
    ExpectTheSceneShown("in full screen");

    m_app->ToggleFullScreenWindow();
    Pump(300);
    ASSERT_FALSE(m_app->IsFullScreen());
    ExpectTheSceneShown("back in the window");

    RECT window{};
    GetWindowRect(m_app->GetHwnd(), &window);
    SetWindowPos(m_app->GetHwnd(), HWND_TOP, window.left, window.top, before.right - 120, before.bottom - 90,
                 SWP_NOZORDER);
    Pump(300);
    m_app->HandleSizeChange(true);
    ExpectTheSceneShown("after a resize");
}

} // namespace
