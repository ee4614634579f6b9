/*
 * Joins a button object, which holds the state and the images, to a widget that reports mouse
 * events to it and paints the look it names. State changes ask for a repaint, and the paint then
 * works out the look afresh through GetLook. The constructor makes the widget first, since loading
 * the bitmaps reads its palette. The widget's destructor ends the button as well, so both go
 * together.
 */
#include "app/controls/RolloverButton.h"

#include "app/log/Log.h"
#include "app/services/MessageService.h"
#include "platform/win/PictureFile.h"
#include "platform/win/Window.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/Windows.h"

#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <cstdio>

// The button's window: hands what happens to the button and paints its look.
class RolloverWidget : public QWidget {
public:
    RolloverWidget(QWidget* pParent, CRolloverButton* pButton) : QWidget(pParent), m_pButton(pButton)
    {
        setMouseTracking(true);
        setWindowTitle("Rollover button");
        setCursor(Qt::ArrowCursor);
    }
    ~RolloverWidget() override { m_pButton->OnDestroy(); }

protected:
    void mouseMoveEvent(QMouseEvent*) override { m_pButton->OnMouseMove(); }
    void enterEvent(QEnterEvent*) override { m_pButton->OnMouseMove(); }
    void leaveEvent(QEvent*) override { m_pButton->OnMouseLeave(); }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_pButton->OnLeftButtonDown();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_pButton->OnLeftButtonUp();
    }
    void changeEvent(QEvent* event) override
    {
        // The look depends on isEnabled, which a parent can change as well as SetState, so the
        // repaint is asked for here.
        if (event->type() == QEvent::EnabledChange)
            update();
        QWidget::changeEvent(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        // A look whose bitmap failed to load paints nothing; no other look stands in for it.
        const QImage* image = m_pButton->m_pImages[m_pButton->GetLook()];
        if (!image)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The bitmap is stretched to the button's rectangle whatever its own size, hence the
        // smooth transform.
        painter.drawImage(rect(), *image);
    }

private:
    CRolloverButton* m_pButton;
};

namespace {

struct KeyColor {
    BYTE r, g, b;
};

// In the order tested: dark shadow, shadow, face, light, highlight.
constexpr KeyColor kKeyColors[5] = {
    {30, 0, 30}, {151, 0, 151}, {255, 0, 255}, {255, 84, 251}, {255, 157, 255}};

// Packs a colour in the form ReplaceKeyColors takes apart: red 16, green 32, blue 48 gives
// 0x102030.
DWORD Rgb(const QColor& color)
{
    return static_cast<DWORD>(color.red()) << 16 | color.green() << 8 | color.blue();
}

} // namespace

CRolloverButton::CRolloverButton(HWND hPlaceholder, int nId, int nNormal, int nHover, int nOn,
                                 int nHoverOn, int nPressed, int nDisabled)
    : m_nId(nId)
{
    QWidget* placeholder = platform::WidgetFromHandle(hPlaceholder);
    // Commands go to the placeholder's parent, while the button's window is a child of the
    // placeholder and is destroyed with it.
    m_hNotify = platform::HandleFromWidget(placeholder->parentWidget());
    m_pWindow = new RolloverWidget(placeholder, this);
    m_pWindow->setGeometry(0, 0, placeholder->width(), placeholder->height());
    const int ids[kLookCount] = {nNormal, nHover, nOn, nHoverOn, nPressed, nDisabled};
    for (int look = 0; look < kLookCount; ++look)
        LoadBitmap(look, ids[look]);
    m_pWindow->show();
}

CRolloverButton::~CRolloverButton()
{
    for (QImage* image : m_pImages)
        delete image;
}

// Called from the window's destructor, so the object must have been made with new, and nobody may
// use a pointer to it once the window is gone.
void CRolloverButton::OnDestroy() { delete this; }

void CRolloverButton::ReplaceKeyColors(DWORD* pPixels, std::size_t count, const DWORD replacements[5])
{
    for (std::size_t i = 0; i < count; ++i) {
        BYTE* p = reinterpret_cast<BYTE*>(pPixels + i);
        for (int key = 0; key < 5; ++key) {
            // Blue is the first byte in memory, so red is compared with p[2]. A pixel 255, 0, 255
            // matches the third key; with 0x102030 as its replacement the bytes become 0x30, 0x20,
            // 0x10.
            if (p[2] == kKeyColors[key].r && p[1] == kKeyColors[key].g && p[0] == kKeyColors[key].b) {
                p[2] = static_cast<BYTE>(replacements[key] >> 16);
                p[1] = static_cast<BYTE>(replacements[key] >> 8);
                p[0] = static_cast<BYTE>(replacements[key]);
                // One replacement per pixel: if the first key's replacement were 0xFF00FF, going
                // on would match the third key and change the pixel again.
                break;
            }
        }
    }
}

void CRolloverButton::LoadBitmap(int nLook, int nResourceId)
{
    char path[MAX_PATH];
    QImage image;
    // An empty path skips the read, so it ends like an unreadable file: a log line and a null
    // slot.
    if (*platform::ResourceBitmapPath(nResourceId, path, MAX_PATH))
        image = platform::ReadPictureFile(path);
    if (image.isNull()) {
        char line[96];
        std::snprintf(line, sizeof line, "SRolloverBitmap failed to load bitmap for resource id %d",
                      nResourceId);
        LogPrint(line);
        return;
    }
    // 32-bit pixels whose bytes in memory are blue, green, red, alpha.
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QPalette palette = m_pWindow->palette();
    const DWORD replacements[5] = {Rgb(palette.color(QPalette::Shadow)),
                                   Rgb(palette.color(QPalette::Dark)),
                                   Rgb(palette.color(QPalette::Button)),
                                   Rgb(palette.color(QPalette::Midlight)),
                                   Rgb(palette.color(QPalette::Light))};
    for (int row = 0; row < image.height(); ++row)
        ReplaceKeyColors(reinterpret_cast<DWORD*>(image.scanLine(row)),
                         static_cast<std::size_t>(image.width()), replacements);
    // The slot owns this image until the destructor deletes it. Loading a look twice would leak
    // the first image; the constructor loads each once.
    m_pImages[nLook] = new QImage(image);
}

HWND CRolloverButton::GetHwnd() const { return platform::HandleFromWidget(m_pWindow); }

// Disabled wins over pressed, and pressed over hover and on, so a latched button held down shows
// the pressed bitmap, not the on one.
CRolloverButton::Look CRolloverButton::GetLook() const
{
    if (!m_pWindow->isEnabled())
        return kDisabled;
    if (m_bPressed)
        return kPressed;
    if (m_bHover)
        return m_bOn ? kHoverOn : kHover;
    return m_bOn ? kOn : kNormal;
}

void CRolloverButton::Repaint() { m_pWindow->update(); }

void CRolloverButton::SetState(int bOn, int bEnabled, int bShown)
{
    m_pWindow->setVisible(bShown != 0);
    m_pWindow->setEnabled(bEnabled != 0);
    SetOn(bOn);
}

void CRolloverButton::SetOn(int bOn)
{
    // Compared as numbers, not as truth values: 2 after 1 is a change and repaints, and IsOn then
    // gives 2.
    if (bOn == m_bOn)
        return;
    m_bOn = bOn;
    Repaint();
}

void CRolloverButton::OnMouseMove()
{
    // Moves arrive in a stream while the pointer is over the button; only the first after a leave
    // needs a repaint.
    if (m_bHover)
        return;
    m_bHover = 1;
    Repaint();
}

void CRolloverButton::OnMouseLeave()
{
    // Pressed is dropped along with hover, so the look after leaving is normal, on or disabled.
    m_bHover = 0;
    m_bPressed = 0;
    Repaint();
}

// The command goes at the press, before the release, as the program's
// transport buttons expect.
void CRolloverButton::OnLeftButtonDown()
{
    m_bPressed = 1;
    Repaint();
    // The send stays last: a handler that destroys the dialog deletes this object too, so no field
    // may be touched after it.
    SendMessage(m_hNotify, WM_COMMAND, static_cast<WPARAM>(static_cast<WORD>(m_nId)),
                reinterpret_cast<LPARAM>(GetHwnd()));
}

void CRolloverButton::OnLeftButtonUp()
{
    m_bPressed = 0;
    Repaint();
}
