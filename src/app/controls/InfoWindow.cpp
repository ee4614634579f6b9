/*
 * Shows a text in a pale yellow box near a point of a parent window. SetText wraps the text into
 * lines, sizes and places the box from them and shows it; the later paint event draws those same
 * lines. A line holds an offset and a length into m_strText, so the text and the lines must change
 * together. SetNumber formats its value and goes through SetText.
 */
#include "app/controls/InfoWindow.h"

#include "platform/math/NumberText.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <climits>

namespace {

constexpr int kMargin = 2;

// Measuring and painting both take their font here; with different fonts the text would not fit
// its box.
QFont BoxFont()
{
    QFont font("Arial");
    font.setPixelSize(15);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

class InfoWindowWidget : public QWidget {
public:
    InfoWindowWidget(CInfoWindow* owner, QWidget* parent) : QWidget(parent), m_owner(owner) {}

protected:
    void paintEvent(QPaintEvent*) override { m_owner->Paint(); }

private:
    CInfoWindow* m_owner;
};

CInfoWindow::CInfoWindow(HWND hParent, int nStyle) : m_hParent(hParent), m_nStyle(nStyle)
{
    m_pWindow = new InfoWindowWidget(this, platform::WidgetFromHandle(hParent));
    m_pWindow->setGeometry(0, 0, 1, 1);
    m_pWindow->hide();
}

CInfoWindow::~CInfoWindow() { delete m_pWindow; }

HWND CInfoWindow::GetHwnd() const { return platform::HandleFromWidget(m_pWindow); }

RECT CInfoWindow::GetBoxRect() const
{
    // Asks about the box's own state relative to its parent, so a hidden parent alone does not
    // empty the rectangle.
    if (!m_pWindow->isVisibleTo(m_pWindow->parentWidget()))
        return RECT{0, 0, 0, 0};
    const QRect r = m_pWindow->geometry();
    // QRect::right() is left + width - 1, so the exclusive edges of a RECT are computed from the
    // size.
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void CInfoWindow::Measure(int nMaxWidth)
{
    m_lines.clear();
    size_t start = 0;
    for (;;) {
        size_t end = m_strText.find('\n', start);
        size_t length = (end == std::string::npos ? m_strText.size() : end) - start;
        // An empty line takes no room at all.
        if (length == 0)
            m_lines.push_back(Line{start, 0, 0, 0});
        else
            AddWrapped(start, length, nMaxWidth);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

void CInfoWindow::AddWrapped(size_t start, size_t length, int nMaxWidth)
{
    const QFontMetrics metrics(BoxFont());
    const auto width = [&](size_t from, size_t count) {
        return metrics.horizontalAdvance(platform::ShownText(std::string_view(m_strText).substr(from, count)));
    };
    while (length > 0) {
        // The longest start of the rest that fits, at least one character.
        size_t fit = length;
        if (width(start, length) > nMaxWidth) {
            // Searches for the longest start that fits; the full length is already ruled out. If 6
            // of 10 characters fit, the middles tried are 5, 7 and 6. A single character that is
            // too wide is still taken, so the outer loop advances.
            size_t low = 1, high = length - 1;
            while (low < high) {
                // Rounding up matters: with high = low + 1, rounding down would pick low again and
                // never end.
                const size_t middle = (low + high + 1) / 2;
                if (width(start, middle) <= nMaxWidth)
                    low = middle;
                else
                    high = middle - 1;
            }
            fit = low;
            // Breaks after the last space that fits: "hello world" with room for 8 characters
            // gives "hello " and "world". A space at the very start is no break, and a word too
            // long for the line is split.
            const size_t space = m_strText.rfind(' ', start + fit - 1);
            if (space != std::string::npos && space > start)
                fit = space - start + 1;
        }
        m_lines.push_back(Line{start, fit, width(start, fit), metrics.height()});
        start += fit;
        length -= fit;
    }
}

void CInfoWindow::SetText(const char* pszText, int x, int y)
{
    const std::string text = pszText ? pszText : "";
    // Repeating the shown text leaves the box where it is, even with another x or y.
    if (m_bHasText && !text.empty() && text == m_strText)
        return;
    m_bHasText = false;
    m_strText.clear();
    m_lines.clear();
    if (text.empty()) {
        m_pWindow->hide();
        return;
    }
    m_strText = text;
    m_bHasText = true;
    QWidget* parent = m_pWindow->parentWidget();
    // Four margins are the padding and the outer gap on both sides: a parent 200 wide wraps at
    // 192, the box is at most 196 wide, and it fits between 2 and 198.
    Measure(parent ? std::max(1, parent->width() - 4 * kMargin) : INT_MAX);
    int width = 0, height = 0;
    for (const Line& line : m_lines) {
        width = std::max(width, line.width);
        height += line.height;
    }
    width += 2 * kMargin;
    height += 2 * kMargin;
    int left = std::max(kMargin, (m_nStyle & kLeftOfPoint) ? x - kMargin - width : x + kMargin);
    const int top = std::max(kMargin, y + kMargin);
    RECT client{};
    if (parent)
        client = RECT{0, 0, parent->width(), parent->height()};
    if (client.right > 0 && left + width > client.right - kMargin)
        left = client.right - width - kMargin;
    m_pWindow->setGeometry(left, top, width, height);
    // Puts the box beneath its sibling widgets, so it does not cover them.
    m_pWindow->lower();
    m_pWindow->show();
    m_pWindow->update();
}

void CInfoWindow::SetNumber(float fValue, int x, int y)
{
    if (m_bNumberShown && m_fNumber == fValue)
        return;
    SetText(platform::FormatG(fValue).c_str(), x, y);
    m_fNumber = fValue;
    m_bNumberShown = true;
}

void CInfoWindow::Paint()
{
    if (!m_bHasText)
        return;
    // A painter on the widget works only during its paint event, so Paint must be reached through
    // paintEvent.
    QPainter painter(m_pWindow);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(255, 255, 230));
    // A one-pixel outline reaches one pixel past the rectangle's size, so the rectangle is shrunk
    // to keep the right and bottom edges visible.
    painter.drawRect(m_pWindow->rect().adjusted(0, 0, -1, -1));
    painter.setFont(BoxFont());
    QFontMetrics metrics(painter.font());
    int y = kMargin;
    for (const Line& line : m_lines) {
        if (line.length > 0)
            painter.drawText(kMargin, y + metrics.ascent(),
                platform::ShownText(std::string_view(m_strText).substr(line.start, line.length)));
        y += line.height;
    }
}
