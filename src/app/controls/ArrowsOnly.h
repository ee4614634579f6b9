// Up-down arrows with no text beside them, for a number shown elsewhere or a
// value the arrows only step: a click on an arrow steps it, and the box never
// takes the keyboard, as it has nothing to type into. Its hidden text is
// read-only too, so that no key reaches the value even through a focus given
// from code.
#pragma once

class QAbstractSpinBox;

void ShowArrowsOnly(QAbstractSpinBox* pSpin);
