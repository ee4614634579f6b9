// What a screenshot of a widget tells: how much is drawn on it, whether a
// button shows a picture rather than a caption, whether a text fits.
#pragma once

#include <QImage>
#include <QString>

#include <functional>

class QAbstractButton;
class QWidget;

namespace testsupport {

// Pixels of the image that clearly differ from its most common colour.
int InkPixels(const QImage& image);
// Pixels of the image whose colour passes the check.
int CountPixels(const QImage& image, const std::function<bool(QRgb)>& passes);
// The button carries an icon, no caption, and its screenshot shows ink
// inside the icon's square (a picture, not a blank or a stand-in arrow).
bool ShowsPicture(QAbstractButton* button);
// The text, in the widget's font, fits the widget's contents width.
bool TextFits(const QWidget* widget, const QString& text);

} // namespace testsupport
