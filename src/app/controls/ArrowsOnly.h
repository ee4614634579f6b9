// Up-down arrows with no text beside them, for a number shown elsewhere or a
// value the arrows only step: a click on an arrow steps it. Tab never brings
// the keyboard to the box, as it has nothing to type into, but a click on it
// takes the keyboard there, so the keys typed next reach no other control:
// Up and Down step it as its arrows do, and every other plain key changes
// nothing. Its hidden text is read-only, so no key reaches the value.
// Arrows that step what a window beside the 3-D view shows (the script's
// clock) leave the keyboard where it was instead, so that the view's keys
// keep working after a click on them.
#pragma once

class QAbstractSpinBox;

enum class ArrowsClick { kTakesKeyboard, kLeavesKeyboard };

void ShowArrowsOnly(QAbstractSpinBox* pSpin, ArrowsClick click = ArrowsClick::kTakesKeyboard);
