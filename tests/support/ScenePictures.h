// What screenshots of the program's view tell a journey: whether a picture
// shows a scene rather than a window still blank, and how far two pictures
// of one place differ.
#pragma once

#include <QImage>

#include <cstddef>

namespace testsupport {

// Distinct colours on a coarse grid of the picture.
std::size_t ColoursIn(const QImage& picture);
// More than a handful of distinct colours: a scene, not a cleared window.
bool ShowsAScene(const QImage& picture);

// The pixel's colour moved by more than a little between the pictures.
bool PixelMoved(const QImage& a, const QImage& b, int x, int y);
// A pixel of a window the journey left out of its pictures.
inline bool IsLeftOut(QRgb pixel) { return qAlpha(pixel) == 0; }
// The share of pixels, on a coarse grid, whose colour moved by more than a
// little between the two pictures: 0 for the same view, near 1 for another;
// pixels left out of either picture are not counted.
double ChangedShare(const QImage& a, const QImage& b);
// How far two pictures of one size differ: the mean of the colour
// channels' absolute differences, 0 to 255 (255 when the sizes differ).
double MeanDifference(const QImage& a, const QImage& b);

} // namespace testsupport
