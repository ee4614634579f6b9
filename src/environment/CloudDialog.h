// The "Create new cloud" dialog: a static cloud's radius, height above the
// ground and puff count, a plume's period and its puffs' description, for
// one point of the ground. Modeless and one at a time; the values typed are
// kept for the rest of the run (not saved) and shown again at the next
// opening. Creating selects the new cloud, refreshes the planner, tells the
// opener and closes the dialog.
#pragma once

#include "platform/math/D3DXMath.h"
#include "platform/win/WinTypes.h"

class QWidget;

class CCloudDialog {
public:
    // The controls, by the dialog's own numbers (their widgets' object names).
    static constexpr int kPlumeOpacityInitial = 1161;
    static constexpr int kPlumeOpacityFinal = 1162;
    static constexpr int kPlumeOpacityWeight = 1163;
    static constexpr int kPlumeRadiusInitial = 1164;
    static constexpr int kPlumeRadiusFinal = 1165;
    static constexpr int kPlumeRadiusWeight = 1166;
    static constexpr int kPlumeSpinInitial = 1167;
    static constexpr int kPlumeSpinFinal = 1168;
    static constexpr int kPlumeSpinWeight = 1169;
    static constexpr int kPlumeRiseInitial = 1170;
    static constexpr int kPlumeRiseFinal = 1171;
    static constexpr int kPlumeRiseWeight = 1172;
    static constexpr int kPuffPeriod = 1173;
    static constexpr int kPuffLifetime = 1174;
    static constexpr int kMaxRandomVelocity = 1175;
    static constexpr int kWindDirection = 1176;
    static constexpr int kWindVelocity = 1177;
    static constexpr int kCloudRadius = 1178;
    static constexpr int kCloudPuffs = 1179;
    static constexpr int kCloudAltitude = 1180;
    static constexpr int kBlackPlume = 942;
    static constexpr int kCreateStaticCloud = 1181;
    static constexpr int kCreatePlume = 1182;
    static constexpr int kCancel = 1183;

    static void Show(HWND hParent, const D3DXVECTOR3* pPoint);
    static void Close();
    static QWidget* GetWidget();
    // A button's command, as the button sends it.
    static void OnCommand(int nControl);

    // The wind as the dialog shows it: whole degrees, 0 toward -y, 90
    // toward -x, 180 toward +y, 270 toward +x.
    static int WindDegrees(const D3DXVECTOR3& wind);
    static D3DXVECTOR3 WindFromDegrees(float fDegrees, float fSpeed);

private:
    // The fields into the kept values; false, with the field's box and
    // nothing kept, when one is refused.
    static bool ReadBack();
    static void Created(class CCloud* pCloud, UINT uMessage);
};
