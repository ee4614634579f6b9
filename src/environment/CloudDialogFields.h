// How the "Create new cloud" dialog reads its number fields. Each is read
// whole, as the program reads every number (TypedNumber.h), and held to what
// a cloud can be made of: below its lowest a value is brought up to it, as
// the dialog always has (a radius below 1 is 1); beyond its reach a value is
// refused with a box naming the field, as is text that is no number, and
// nothing is made. The reach of a length or a speed is far past any terrain;
// the puff count stops where the puffs, each a scene object of its own,
// would no longer be a cloud one can fly through.
#pragma once

class QWidget;

struct CloudField {
    int nControl;
    const char* pszName;
    float fLowest;
    float fHighest;
    // Below fLowest (above fHighest): brought to it, or refused.
    bool bHoldBelow;
    bool bHoldAbove;
};

inline constexpr int kMaxCloudPuffs = 10000;

// The rule of a number field of the dialog, or null.
const CloudField* FindCloudField(int nControl);
// The field's number, held to its rule; false, with the box, when refused
// (the field then has the focus, its text selected).
bool ReadCloudField(QWidget* pDialog, int nControl, float* pValue);
