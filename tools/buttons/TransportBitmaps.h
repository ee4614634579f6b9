// The message archive's transport buttons, drawn as bitmaps: nine glyphs,
// six looks each. Faces, frames and embossing are painted only in the five
// key colours the rollover button replaces when it loads them, so the
// buttons take the colours of the user's palette; glyphs use plain colours
// that are no key. Nothing is anti-aliased: a blended edge would be a
// colour between a key and the glyph, which no palette would replace.
#pragma once

#include <QImage>

#include <string>
#include <vector>

namespace buttons {

enum class Glyph { Record, Play, Pause, Stop, Eject, StepForward, StepBack, FastForward, Rewind };
enum class Look { Normal, Hover, On, HoverOn, Pressed, Disabled };

constexpr int kWidth = 32;
constexpr int kHeight = 24;

QImage DrawTransportBitmap(Glyph glyph, Look look);

struct BitmapFile {
    int id;
    Glyph glyph;
    Look look;
};

// Every bitmap the transport buttons load, by resource id.
std::vector<BitmapFile> TransportBitmapFiles();

} // namespace buttons
