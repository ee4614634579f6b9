#include "platform/d3dx/FontRasterizer.h"

#include "platform/xml/Windows1252.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace platform::d3dx {

namespace {

// The program's characters are those of its code page.
QString Text(char character)
{
    return QString(QChar(char16_t(xml::Windows1252ToCodePoint(static_cast<unsigned char>(character)))));
}

} // namespace

FontRasterizer::FontRasterizer(const char* face, int cellHeight, bool bold, int canvasWidth, int canvasHeight)
    : m_width(canvasWidth), m_height(canvasHeight),
      m_pixels(std::size_t(canvasWidth) * canvasHeight, 0xFF000000u)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || cellHeight <= 0)
        return;
    m_font = std::make_unique<QFont>(QString::fromLatin1(face));
    m_font->setWeight(bold ? QFont::Bold : QFont::Normal);
    m_font->setStyleStrategy(QFont::PreferAntialias);
    // The cell height counts ascent and descent; scale the em size to it.
    m_font->setPixelSize(cellHeight);
    const int measured = QFontMetrics(*m_font).height();
    if (measured > 0 && measured != cellHeight)
        m_font->setPixelSize(std::max(1, cellHeight * cellHeight / measured));
}

FontRasterizer::~FontRasterizer() = default;

bool FontRasterizer::HasShape(char character)
{
    const char32_t c = xml::Windows1252ToCodePoint(static_cast<unsigned char>(character));
    return c >= 0x20 && (c < 0x80 || c >= 0xA0);
}

GlyphExtent FontRasterizer::Measure(char character) const
{
    if (!m_font)
        return {};
    const QFontMetrics metrics(*m_font);
    return {metrics.horizontalAdvance(Text(character)), metrics.height()};
}

void FontRasterizer::Draw(char character, int x, int y)
{
    if (!m_font)
        return;
    QImage canvas(reinterpret_cast<uchar*>(m_pixels.data()), m_width, m_height, m_width * 4,
        QImage::Format_ARGB32);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(*m_font);
    const GlyphExtent extent = Measure(character);
    // Opaque: the cell is cleared to black before the character is drawn.
    painter.fillRect(x, y, extent.cx, extent.cy, Qt::black);
    // Inside the cell only: an accent above a capital ("\xC5") reaches past
    // the ascent, into the cell of a glyph drawn before it.
    painter.setClipRect(x, y, extent.cx, extent.cy);
    painter.setPen(Qt::white);
    painter.drawText(x, y + QFontMetrics(*m_font).ascent(), Text(character));
}

} // namespace platform::d3dx
