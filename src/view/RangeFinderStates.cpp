// The display-state table of the range finder: what the LED line shows in
// each of its 60 states, with the state's name for the caption.
#include "view/RangeFinder.h"

#include <algorithm>
#include <iterator>

namespace {

// Columns: decimal point, reticle, blink mask, blink rule, the five cells'
// u (or a code) and v, the name.
const DISPLAYSTATE kStates[CRangeFinder::kStateCount] = {
    {0, 1, 0, 0, {2.0f, 2.0f, 2.0f, 2.0f, 2.0f}, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, "Range"}, // 0
    {1, 1, 0x1111, 5, {0.1f, 2.0f, 2.0f, 2.0f, 2.0f}, {0.25f, 0.0f, 0.0f, 0.0f, 0.0f}, "Azimuth"}, // 1
    {1, 1, 0, 0, {0.2f, 3.0f, 2.0f, 2.0f, 2.0f}, {0.25f, 0.25f, 0.0f, 0.0f, 0.0f}, "Elevation"}, // 2
    {1, 1, 0, 0, {0.6f, 4.0f, 2.0f, 2.0f, 2.0f}, {0.25f, 0.25f, 0.0f, 0.0f, 0.0f}, "Deviation"}, // 3
    {0, 1, 0, 0, {0.1f, 0.5f, 2.0f, 2.0f, 2.0f}, {0.5f, 0.25f, 0.0f, 0.0f, 0.0f}, "Software Version"}, // 4
    {0, 1, 0, 0, {0.2f, 2.0f, 0.7f, 2.0f, 2.0f}, {0.5f, 0.0f, 0.25f, 0.0f, 0.0f}, "Com Setting"}, // 5
    {1, 1, 0, 0, {2.0f, 2.0f, 2.0f, 2.0f, 2.0f}, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, "Adjust LED Brightness"}, // 6
    {1, 1, 0, 0, {0.1f, 0.7f, 0.7f, 2.0f, 2.0f}, {0.25f, 0.25f, 0.25f, 0.0f, 0.0f}, "Last Calibration"}, // 7
    {1, 1, 0, 0, {0.1f, 0.7f, 0.7f, 2.0f, 2.0f}, {0.25f, 0.25f, 0.25f, 0.0f, 0.0f}, "Last Calibration"}, // 8
    {1, 1, 0, 0, {0.6f, 4.0f, 2.0f, 2.0f, 2.0f}, {0.25f, 0.25f, 0.0f, 0.0f, 0.0f}, "Deviation"}, // 9
    {1, 1, 0, 0, {0.2f, 0.7f, 0.7f, 0.7f, 2.0f}, {0.25f, 0.25f, 0.25f, 0.25f, 0.0f}, "Elevation Accuracy"}, // 10
    {0, 1, 0, 0, {0.7f, 0.7f, 0.7f, 0.7f, 2.0f}, {0.25f, 0.25f, 0.25f, 0.25f, 0.0f}, "Range Accuracy"}, // 11
    {0, 1, 0, 0, {0.2f, 0.0f, 0.7f, 2.0f, 2.0f}, {0.5f, 0.0f, 0.25f, 0.0f, 0.0f}, "Selected Interface"}, // 12
    {1, 1, 0, 0, {0.1f, 0.7f, 0.7f, 2.0f, 2.0f}, {0.0f, 0.25f, 0.25f, 0.0f, 0.0f}, "Battery Voltage"}, // 13
    {1, 1, 0, 0, {0.2f, 0.7f, 0.7f, 2.0f, 2.0f}, {0.0f, 0.25f, 0.25f, 0.0f, 0.0f}, "Five Volt"}, // 14
    {1, 1, 0, 0, {0.3f, 0.7f, 2.0f, 2.0f, 2.0f}, {0.0f, 0.25f, 0.0f, 0.0f, 0.0f}, "Plus Twelve Volt"}, // 15
    {1, 1, 0, 0, {0.4f, 0.5f, 2.0f, 2.0f, 2.0f}, {0.0f, 0.25f, 0.0f, 0.0f, 0.0f}, "Minus Twelve Volt"}, // 16
    {1, 1, 0, 0, {0.5f, 0.7f, 2.0f, 2.0f, 2.0f}, {0.0f, 0.25f, 0.0f, 0.0f, 0.0f}, "Fifteen Volt"}, // 17
    {0, 1, 0, 0, {0.6f, 0.7f, 2.0f, 2.0f, 2.0f}, {0.0f, 0.25f, 0.0f, 0.0f, 0.0f}, "Laser High Volt"}, // 18
    {0, 1, 0, 0, {0.2f, 0.0f, 0.7f, 2.0f, 2.0f}, {0.5f, 0.0f, 0.25f, 0.0f, 0.0f}, "Release fire to enter Set COM Mode"}, // 19
    {0, 1, 0, 0, {0.2f, 0.0f, 0.7f, 2.0f, 2.0f}, {0.5f, 0.0f, 0.25f, 0.0f, 0.0f}, "Set COM Mode"}, // 20
    {1, 1, 0, 0, {0.6f, 4.0f, 2.0f, 2.0f, 2.0f}, {0.25f, 0.25f, 0.0f, 0.0f, 0.0f}, "Release button to enter set azimuth deviation"}, // 21
    {1, 1, 0, 0, {0.6f, 5.0f, 2.0f, 2.0f, 2.0f}, {0.25f, 0.25f, 0.0f, 0.0f, 0.0f}, "Set Deviation"}, // 22
    {1, 1, 0, 0, {0.6f, 4.0f, 2.0f, 2.0f, 2.0f}, {0.25f, 0.25f, 0.0f, 0.0f, 0.0f}, "Release button to enter set DMC"}, // 23
    {0, 1, 0x11, 1, {0.7f, 0.4f, 0.1f, 0.5f, 0.5f}, {0.25f, 0.5f, 0.0f, 0.5f, 0.25f}, "Set DMC HARD Phase One"}, // 24
    {0, 0, 0, 0, {0.7f, 0.4f, 0.1f, 0.5f, 0.5f}, {0.25f, 0.5f, 0.0f, 0.5f, 0.25f}, "Set DMC HARD Wait One"}, // 25
    {0, 1, 0x11, 2, {0.7f, 0.4f, 0.2f, 0.7f, 0.5f}, {0.25f, 0.5f, 0.0f, 0.5f, 0.25f}, "Set DMC HARD Phase Two"}, // 26
    {0, 0, 0, 0, {0.7f, 0.4f, 0.2f, 0.7f, 0.5f}, {0.25f, 0.5f, 0.0f, 0.5f, 0.25f}, "Set DMC HARD Wait Two"}, // 27
    {0, 1, 0x11, 1, {0.7f, 0.4f, 0.3f, 0.5f, 0.5f}, {0.25f, 0.5f, 0.0f, 0.5f, 0.25f}, "Set DMC HARD Phase Three"}, // 28
    {0, 0, 0, 0, {0.7f, 0.4f, 0.3f, 0.5f, 0.5f}, {0.25f, 0.5f, 0.0f, 0.5f, 0.25f}, "Set DMC HARD Wait Three"}, // 29
    {0, 1, 0x11, 2, {0.7f, 0.4f, 0.4f, 0.7f, 0.5f}, {0.25f, 0.5f, 0.0f, 0.5f, 0.25f}, "Set DMC HARD Phase Four"}, // 30
    {0, 0, 0x1111, 0, {0.4f, 0.5f, 0.5f, 0.5f, 0.5f}, {0.5f, 0.25f, 0.25f, 0.25f, 0.25f}, "Set DMC HARD Wait Four"}, // 31
    {0, 0, 0x10, 4, {0.7f, 0.7f, 0.7f, 2.0f, 0.7f}, {0.25f, 0.25f, 0.25f, 0.0f, 0.25f}, "HARD Calibration FOM"}, // 32
    {0, 1, 0x11, 3, {0.7f, 0.5f, 0.1f, 0.5f, 0.5f}, {0.25f, 0.0f, 0.0f, 0.25f, 0.25f}, "Set DMC SOFT Phase One"}, // 33
    {0, 0, 0, 0, {0.7f, 0.5f, 0.1f, 0.5f, 0.5f}, {0.25f, 0.0f, 0.0f, 0.25f, 0.25f}, "Set DMC SOFT Wait One"}, // 34
    {0, 1, 0x11, 1, {0.7f, 0.5f, 0.1f, 0.5f, 0.8f}, {0.25f, 0.0f, 0.0f, 0.5f, 0.5f}, "Set DMC SOFT Phase Two"}, // 35
    {0, 0, 0, 0, {0.7f, 0.5f, 0.1f, 0.5f, 0.8f}, {0.25f, 0.0f, 0.0f, 0.5f, 0.5f}, "Set DMC SOFT Wait Two"}, // 36
    {0, 1, 0x11, 2, {0.7f, 0.5f, 0.1f, 0.7f, 0.6f}, {0.25f, 0.0f, 0.0f, 0.5f, 0.5f}, "Set DMC SOFT Phase Three"}, // 37
    {0, 0, 0, 0, {0.7f, 0.5f, 0.1f, 0.7f, 0.6f}, {0.25f, 0.0f, 0.0f, 0.5f, 0.5f}, "Set DMC SOFT Wait Three"}, // 38
    {0, 1, 0x11, 3, {0.7f, 0.5f, 0.2f, 0.5f, 0.5f}, {0.25f, 0.0f, 0.0f, 0.25f, 0.25f}, "Set DMC SOFT Phase Four"}, // 39
    {0, 0, 0, 0, {0.7f, 0.5f, 0.2f, 0.5f, 0.5f}, {0.25f, 0.0f, 0.0f, 0.25f, 0.25f}, "Set DMC SOFT Wait Four"}, // 40
    {0, 1, 0x11, 1, {0.7f, 0.5f, 0.2f, 0.5f, 0.8f}, {0.25f, 0.0f, 0.0f, 0.5f, 0.5f}, "Set DMC SOFT Phase Five"}, // 41
    {0, 0, 0, 0, {0.7f, 0.5f, 0.2f, 0.5f, 0.8f}, {0.25f, 0.0f, 0.0f, 0.5f, 0.5f}, "Set DMC SOFT Wait Five"}, // 42
    {0, 1, 0x11, 2, {0.7f, 0.5f, 0.2f, 0.7f, 0.6f}, {0.25f, 0.0f, 0.0f, 0.5f, 0.5f}, "Set DMC SOFT Phase Six"}, // 43
    {0, 0, 0, 0, {0.7f, 0.5f, 0.2f, 0.7f, 0.6f}, {0.25f, 0.0f, 0.0f, 0.5f, 0.5f}, "Set DMC SOFT Wait Six"}, // 44
    {0, 1, 0x11, 3, {0.7f, 0.5f, 0.3f, 0.5f, 0.5f}, {0.25f, 0.0f, 0.0f, 0.25f, 0.25f}, "Set DMC SOFT Phase Seven"}, // 45
    {0, 0, 0, 0, {0.7f, 0.5f, 0.3f, 0.5f, 0.5f}, {0.25f, 0.0f, 0.0f, 0.25f, 0.25f}, "Set DMC SOFT Wait Seven"}, // 46
    {0, 1, 0x11, 1, {0.7f, 0.5f, 0.3f, 0.5f, 0.6f}, {0.25f, 0.0f, 0.0f, 0.5f, 0.5f}, "Set DMC SOFT Phase Eight"}, // 47
    {0, 0, 0, 0, {0.7f, 0.5f, 0.3f, 0.5f, 0.6f}, {0.25f, 0.0f, 0.0f, 0.5f, 0.5f}, "Set DMC SOFT Wait Eight"}, // 48
    {0, 1, 0x11, 2, {0.7f, 0.5f, 0.3f, 0.7f, 0.8f}, {0.25f, 0.0f, 0.0f, 0.5f, 0.5f}, "Set DMC SOFT Phase Nine"}, // 49
    {0, 0, 0, 0, {0.7f, 0.5f, 0.3f, 0.7f, 0.8f}, {0.25f, 0.0f, 0.0f, 0.5f, 0.5f}, "Set DMC SOFT Wait Nine"}, // 50
    {0, 1, 0x11, 3, {0.7f, 0.5f, 0.4f, 0.5f, 0.5f}, {0.25f, 0.0f, 0.0f, 0.25f, 0.25f}, "Set DMC SOFT Phase Ten"}, // 51
    {0, 0, 0, 0, {0.7f, 0.5f, 0.4f, 0.5f, 0.5f}, {0.25f, 0.0f, 0.0f, 0.25f, 0.25f}, "Set DMC SOFT Wait Ten"}, // 52
    {0, 1, 0x11, 1, {0.7f, 0.5f, 0.4f, 0.5f, 0.6f}, {0.25f, 0.0f, 0.0f, 0.5f, 0.5f}, "Set DMC SOFT Phase Eleven"}, // 53
    {0, 0, 0, 0, {0.7f, 0.5f, 0.4f, 0.5f, 0.6f}, {0.25f, 0.0f, 0.0f, 0.5f, 0.5f}, "Set DMC SOFT Wait Eleven"}, // 54
    {0, 1, 0x11, 2, {0.7f, 0.5f, 0.4f, 0.7f, 0.8f}, {0.25f, 0.0f, 0.0f, 0.5f, 0.5f}, "Set DMC SOFT Phase Twelve"}, // 55
    {0, 0, 0x1111, 0, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, {0.0f, 0.25f, 0.25f, 0.25f, 0.25f}, "Set DMC SOFT Wait Twelve"}, // 56
    {1, 0, 0x11, 5, {0.7f, 0.5f, 0.7f, 2.0f, 2.0f}, {0.25f, 0.0f, 0.25f, 0.0f, 0.0f}, "SOFT Calibration FOM"}, // 57
    {0, 1, 0, 0, {2.0f, 2.0f, 2.0f, 2.0f, 2.0f}, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, "Keep holding fire until reticle disappears."}, // 58
    {0, 0, 0, 0, {2.0f, 2.0f, 2.0f, 2.0f, 2.0f}, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, "Keep holding fire until reticle disappears."}, // 59
};

} // namespace

// Copies all kStateCount rows, so pStates must have room for that many. A row's position is its
// state number, and the knob machines step by number (a calibration phase goes to s + 1), so rows
// cannot be moved or inserted without changing them. GlyphCell reads the u codes: row 1 starts
// with a symbol at u 0.1, v 0.25, followed by four cells of code 2. A value of 1234 therefore
// shows as 1, 2, 3, the decimal point and 4, while the ten-thousands digit has no cell. Rows 58
// and 59 differ only in the reticle, which goes out between them.
void CRangeFinder::FillStateTable(DISPLAYSTATE* pStates) { std::copy(std::begin(kStates), std::end(kStates), pStates); }
