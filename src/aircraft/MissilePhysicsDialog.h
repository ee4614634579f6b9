// "Missile Physics Dialog": six trackbars that tune the class-wide missile
// physics the test missile flies by, each field's value shown beside it.
// Modeless and single; it opens in the main window's bottom-right corner.
#pragma once

#include "aircraft/MissilePhysics.h"

class QDialog;

class CMissilePhysicsDialog {
public:
    static constexpr int kFields = 6;
    static constexpr int kRange = 100;

    // Opening it again while it is open does nothing.
    static void Open();
    static void Close();
    static QDialog* GetDialog() { return s_pDialog; }

    // Field n of the record, in the dialog's order.
    static float& Field(MissilePhysics& physics, int n);
    static int PositionFor(int nField, float fValue);
    static float ValueFor(int nField, int nPosition);

private:
    static void ShowValue(int nField);

    static QDialog* s_pDialog;
};
