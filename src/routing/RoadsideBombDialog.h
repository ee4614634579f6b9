// The modeless "Bomb Properties" dialog: a bomb's size and age on two
// vertical trackbars (the top is 1.0), whether it weights the route search,
// and whether bombs show in every view. Changes apply at once. One dialog at
// a time, placed on the bottom-right corner of its owner; a bomb deleted
// while shown closes it.
#pragma once

#include "platform/win/WinTypes.h"

namespace platform {
class Trackbar;
}

class CRoadsideBomb;
class QCheckBox;
class QWidget;

class CRoadsideBombDialog {
public:
    static constexpr int kRange = 1000;

    static void Show(HWND hOwner, CRoadsideBomb* pBomb);
    static void Close();
    static CRoadsideBomb* GetBomb() { return s_pBomb; }
    static QWidget* GetDialog() { return s_pDialog; }
    static platform::Trackbar* GetSize() { return s_pSize; }
    static platform::Trackbar* GetAge() { return s_pAge; }
    static QCheckBox* GetShowInHighRes() { return s_pShowInHighRes; }
    static QCheckBox* GetIgnoreThreat() { return s_pIgnoreThreat; }

    // A factor of 1.0 is the top of the trackbar, position 0.
    static int FactorToPosition(float fFactor);
    static float PositionToFactor(int nPosition);

private:
    static void Build(HWND hOwner, CRoadsideBomb* pBomb);
    static void ConnectControls();
    static void Forget();

    static QWidget* s_pDialog;
    static CRoadsideBomb* s_pBomb;
    static platform::Trackbar* s_pSize;
    static platform::Trackbar* s_pAge;
    static QCheckBox* s_pShowInHighRes;
    static QCheckBox* s_pIgnoreThreat;
};
