// The "Turbulence" page of the "Aircraft information" dialog: the
// "Enable turbulence" check box (1464), which switches the turbulence
// hazard, and a trackbar and label for each of the model's five settings.
// Changes take effect at once; the settings are saved when the program
// ends.
#pragma once

#include "platform/win/Trackbar.h"

#include <QWidget>

class QCheckBox;
class QLabel;

class CTurbulencePage : public QWidget {
public:
    static constexpr int kRange = 500;
    // The settings in the order of the page's arrays.
    enum Setting { kEventRate, kAttackRate, kDecayRate, kMaxDisplacement, kMaxAngle, kSettings };

    explicit CTurbulencePage(QWidget* pParent);

    QCheckBox* GetEnableBox() const { return m_pEnable; }
    platform::Trackbar* GetTrackbar(Setting s) const { return m_apTrackbars[s]; }
    QLabel* GetLabel(Setting s) const { return m_apLabels[s]; }
    // Rewrites the five labels from the settings.
    void ShowTurbulenceValues();

    // Trackbar position p (0 to 500) and the setting's value v.
    static float PositionToValue(Setting s, int p);
    static int ValueToPosition(Setting s, float v);

private:
    static float& SettingOf(Setting s);

    QCheckBox* m_pEnable;
    platform::Trackbar* m_apTrackbars[kSettings] = {};
    QLabel* m_apLabels[kSettings] = {};
};
