// A page or group given more height than its controls ask for (as tall as
// the tallest page of its dialog, or as a group beside it) keeps them
// together at its top, the room left below them, instead of spreading them
// apart or pulling a bar or list over the whole height.
#pragma once

class QGridLayout;

// Adds the empty row below the grid's controls that takes all extra height.
void KeepControlsAtTop(QGridLayout* pGrid);
