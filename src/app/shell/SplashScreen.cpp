#include "app/shell/SplashScreen.h"

#include "platform/win/MessageBox.h"
#include "platform/win/PictureFile.h"
#include "platform/win/Window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace {

constexpr const char* kCaption = "Splash screen constructor";

// Says why there is no splash and drops what was loaded.
bool Refuse(QPixmap** ppBitmap, const char* pszText)
{
    MessageBox(nullptr, pszText, kCaption, MB_ICONWARNING | MB_OK);
    delete *ppBitmap;
    *ppBitmap = nullptr;
    return false;
}

} // namespace

CSplashScreen* CSplashScreen::s_pCurrent = nullptr;

CSplashScreen::CSplashScreen(HINSTANCE hInstance, int nMilliseconds, int nBitmapId) : m_hInstance(hInstance)
{
    s_pCurrent = this;
    if (!LoadBitmap(nBitmapId) || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    auto* label = new QLabel;
    label->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    label->setWindowTitle("Splash Screen");
    label->setPixmap(*m_pBitmap);
    label->setFixedSize(m_pBitmap->size());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    label->move(screen.x() + (screen.width() - m_pBitmap->width()) / 2,
        screen.y() + (screen.height() - m_pBitmap->height()) / 2);
    label->show();
    m_pWindow = label;
    QTimer::singleShot(nMilliseconds, label, [this] { OnTimer(); });
    // Paint at once: the program is busy starting until its loop runs.
    QCoreApplication::processEvents();
}

CSplashScreen::~CSplashScreen()
{
    delete m_pWindow;
    delete m_pBitmap;
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
}

bool CSplashScreen::LoadBitmap(int nBitmapId)
{
    char path[MAX_PATH];
    if (*platform::ResourceBitmapPath(nBitmapId, path, MAX_PATH))
        m_pBitmap = new QPixmap(QPixmap::fromImage(platform::ReadPictureFile(path)));
    // A missing file and one that does not decode are alike: no bitmap loaded.
    if (!m_pBitmap || m_pBitmap->isNull())
        return Refuse(&m_pBitmap, "Failed to load splash screen bitmap");
    if (m_pBitmap->width() <= 0 || m_pBitmap->height() <= 0)
        return Refuse(&m_pBitmap, "Inconsistent bitmap dimensions");
    return true;
}

void CSplashScreen::OnTimer()
{
    // The window goes with the object; the timer belonged to the window.
    m_pWindow->hide();
    m_pWindow->deleteLater();
    m_pWindow = nullptr;
    delete this;
}

HWND CSplashScreen::GetSplashWindow()
{
    return s_pCurrent && s_pCurrent->m_pWindow ? platform::HandleFromWidget(s_pCurrent->m_pWindow) : nullptr;
}
