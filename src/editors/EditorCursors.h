// The editors' own cursors, drawn at build time into the resource folder:
// zoom out (180), zoom in (181), at the zoom limit (182), all with the hot
// spot at the lens's centre, and pan (394) with it at the centre.
#pragma once

#include <QCursor>

namespace editorcursor {

constexpr int kCrossHair = 0; // the system's cross-hair, not a resource
constexpr int kZoomOut = 180;
constexpr int kZoomIn = 181;
constexpr int kZoomLimit = 182;
constexpr int kPan = 394;

// The cursor of that id; Qt's nearest shape when its image is missing.
QCursor Load(int nId);

} // namespace editorcursor
