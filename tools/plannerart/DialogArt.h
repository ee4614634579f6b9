// The property dialogs' button icons, drawn with Qt: the waypoint pages'
// large triangles to the next (194, pointing right) and the previous (195,
// pointing left) waypoint, and the mesh-properties dialog's quarter turns,
// a turn arrow the positive way round (268) and the negative way (269).
#pragma once

#include "plannerart/PlannerArt.h"

#include <vector>

namespace plannerart {

QImage NeighbourIcon(bool bNext);
QImage TurnIcon(bool bBack);
std::vector<Picture> DialogPictures();

} // namespace plannerart
