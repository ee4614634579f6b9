// The terrain editor's pictures, drawn with Qt: its toolbar's strip of 14
// images of 16 by 16 pixels (bitmap 313), the pan cursor (394, hot spot at
// its centre) and the tool panel's slider-button icons, a small triangle
// down while a slider is closed (326) and up while it is open (327). The
// zoom cursors 180 to 182 are the planner's own.
#pragma once

#include "plannerart/PlannerArt.h"

#include <vector>

namespace plannerart {

constexpr int kTerrainStripImages = 14;
constexpr int kPanCursorHotSpot = 16;

QImage TerrainToolbarStrip();
QImage PanCursor();
QImage SliderIcon(bool bOpen);
std::vector<Picture> TerrainEditorPictures();

} // namespace plannerart
