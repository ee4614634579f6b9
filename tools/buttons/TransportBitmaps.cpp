/*
 * Paints a button in layers on a plain face: the frame its look calls for, then the glyph in an
 * ink chosen by glyph and look. The disabled look has no frame and leaves early with its own
 * two-coloured glyph. Backward glyphs reuse the forward shapes through a mirroring transform. A
 * separate table pairs each glyph and look with the id its bitmap is stored under.
 */
#include "buttons/TransportBitmaps.h"

#include <QPainter>
#include <QPolygon>

namespace buttons {
namespace {

// The key colours, darkest first.
const QColor kDarkShadow(30, 0, 30);
const QColor kShadow(151, 0, 151);
const QColor kFace(255, 0, 255);
const QColor kLight(255, 84, 251);
const QColor kHighlight(255, 157, 255);

// Glyph colours: none of them is a key colour.
const QColor kInk(32, 32, 32);
const QColor kRecordInk(192, 16, 16);
const QColor kLatchedInk(0, 72, 200);
const QColor kLatchedHoverInk(0, 120, 255);
const QColor kRecordingInk(255, 32, 32);

void Triangle(QPainter& p, int x0, int y0, int x1, int y1, int tipX, int tipY)
{
    p.drawPolygon(QPolygon({QPoint(x0, y0), QPoint(x1, y1), QPoint(tipX, tipY)}));
}

// Glyphs pointing right; the backward ones are these mirrored.
void ForwardGlyph(QPainter& p, Glyph glyph)
{
    switch (glyph) {
    case Glyph::Record: p.drawEllipse(QPoint(16, 12), 5, 5); break;
    case Glyph::Play: Triangle(p, 12, 6, 12, 18, 21, 12); break;
    case Glyph::Pause:
        p.drawRect(11, 6, 3, 12);
        p.drawRect(18, 6, 3, 12);
        break;
    case Glyph::Stop: p.drawRect(11, 7, 10, 10); break;
    case Glyph::Eject:
        Triangle(p, 10, 14, 22, 14, 16, 7);
        p.drawRect(10, 16, 12, 2);
        break;
    case Glyph::StepForward:
    case Glyph::StepBack:
        Triangle(p, 11, 6, 11, 18, 18, 12);
        p.drawRect(19, 6, 2, 12);
        break;
    case Glyph::FastForward:
    case Glyph::Rewind:
        Triangle(p, 8, 7, 8, 17, 15, 12);
        Triangle(p, 16, 7, 16, 17, 23, 12);
        break;
    }
}

void DrawGlyph(QPainter& p, Glyph glyph, const QColor& ink, QPoint offset)
{
    p.save();
    // Without a pen a filled rectangle covers exactly its width and height; an outline would make
    // it a pixel larger each way.
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // The offset comes before the mirroring, so it is not mirrored itself: a pressed backward
    // glyph also moves right and down.
    p.translate(offset);
    // Maps x to 31 - x: the tip of the step triangle at 18 lands at 13, pointing left.
    if (glyph == Glyph::StepBack || glyph == Glyph::Rewind) {
        p.translate(kWidth - 1, 0);
        p.scale(-1, 1);
    }
    ForwardGlyph(p, glyph);
    p.restore();
}

// Two-pixel frame: raised has the light on its top and left, sunken on its
// bottom and right.
void DrawFrame(QPainter& p, bool raised)
{
    // "Lit" stands for the top and left edges and "Dark" for the bottom and right ones, in both
    // states; a sunken frame gives the lit edges the darker colours.
    const QColor outerLit = raised ? kHighlight : kShadow;
    const QColor outerDark = raised ? kDarkShadow : kHighlight;
    const QColor innerLit = raised ? kLight : kDarkShadow;
    const QColor innerDark = raised ? kShadow : kLight;
    const int r = kWidth - 1, b = kHeight - 1;
    auto edge = [&](const QColor& color, int x0, int y0, int x1, int y1) {
        p.setPen(color);
        p.drawLine(x0, y0, x1, y1);
    };
    // Later lines win the shared corners, so the bottom and right edges own the bottom-left and
    // top-right pixels of their ring.
    edge(outerLit, 0, 0, r, 0);
    edge(outerLit, 0, 0, 0, b);
    edge(outerDark, 0, b, r, b);
    edge(outerDark, r, 0, r, b);
    edge(innerLit, 1, 1, r - 1, 1);
    edge(innerLit, 1, 1, 1, b - 1);
    edge(innerDark, 1, b - 1, r - 1, b - 1);
    edge(innerDark, r - 1, 1, r - 1, b - 1);
}

// Record stays red, brighter while latched and the same under the mouse; the other glyphs turn
// from near black to blue, lighter under the mouse.
QColor Ink(Glyph glyph, Look look)
{
    const bool record = glyph == Glyph::Record;
    switch (look) {
    case Look::On: return record ? kRecordingInk : kLatchedInk;
    case Look::HoverOn: return record ? kRecordingInk : kLatchedHoverInk;
    default: return record ? kRecordInk : kInk;
    }
}

} // namespace

QImage DrawTransportBitmap(Glyph glyph, Look look)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(look == Look::On || look == Look::HoverOn ? kLight : kFace);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    switch (look) {
    case Look::Normal: break;
    case Look::Hover: DrawFrame(p, true); break;
    case Look::On:
    case Look::HoverOn:
    case Look::Pressed: DrawFrame(p, false); break;
    case Look::Disabled:
        // Embossed: a highlight under the glyph's shadow-coloured shape.
        DrawGlyph(p, glyph, kHighlight, QPoint(1, 1));
        // Drawn second so that it covers the overlap and leaves the highlight showing only as a
        // rim at the lower right. The return then keeps the normal ink off it.
        DrawGlyph(p, glyph, kShadow, QPoint(0, 0));
        return image;
    }
    if (look == Look::HoverOn) {
        // Hovering over a latched button lifts its inner edge.
        p.setPen(kHighlight);
        // The pen adds a pixel to each dimension, so this outline runs from 2 to 29 across and 2
        // to 21 down, just inside the two-pixel frame. The painter has no brush here, so the face
        // stays unfilled.
        p.drawRect(2, 2, kWidth - 5, kHeight - 5);
    }
    DrawGlyph(p, glyph, Ink(glyph, look), look == Look::Pressed ? QPoint(1, 1) : QPoint(0, 0));
    return image;
}

std::vector<BitmapFile> TransportBitmapFiles()
{
    // Per glyph: disabled, on, hover on, pressed, normal, hover, in id order.
    const Look order[6] = {Look::Disabled, Look::On,     Look::HoverOn,
                           Look::Pressed,  Look::Normal, Look::Hover};
    std::vector<BitmapFile> files;
    // The record button's hover bitmap skips one id.
    const int recordIds[6] = {581, 582, 583, 584, 585, 587};
    for (int i = 0; i < 6; ++i)
        files.push_back({recordIds[i], Glyph::Record, order[i]});
    const Glyph glyphs[8] = {Glyph::Play,        Glyph::Pause,    Glyph::Stop,
                             Glyph::Eject,       Glyph::StepForward, Glyph::StepBack,
                             Glyph::FastForward, Glyph::Rewind};
    // Six consecutive ids per glyph, so the order of both arrays fixes the numbering: StepBack (g
    // = 5) with Hover (i = 5) gets 3035, and the last id is 3047.
    for (int g = 0; g < 8; ++g)
        for (int i = 0; i < 6; ++i)
            files.push_back({3000 + 6 * g + i, glyphs[g], order[i]});
    return files;
}

} // namespace buttons
