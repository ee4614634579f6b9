// The modeless "RF Source Properties" dialog: where the source stands, its
// strength (the jamming radius, 100 m to 2000 m, largest at the top of a
// vertical trackbar) and its mode check boxes. One at a time, placed on the
// bottom-right corner of the main window's client area; each change applies
// at once.
#pragma once

namespace platform {
class Trackbar;
}

class CRFSource;
class QCheckBox;
class QLabel;
class QWidget;

class CRFSourceDialog {
public:
    static constexpr int kMinPosition = 100;
    static constexpr int kMaxPosition = 2000;
    // Metres plus the trackbar position make this.
    static constexpr int kPositionSum = 2100;

    // Opens on pSource, or moves the open dialog to it.
    static void Show(CRFSource* pSource);
    static void Close();
    static bool IsOpen() { return s_pDialog != nullptr; }
    static QWidget* GetDialog() { return s_pDialog; }
    static CRFSource* GetSource() { return s_pSource; }
    // Rewrites every control from the source.
    static void Refresh();

    static int RadiusToPosition(float fRadius);
    static float PositionToRadius(int nPosition);

    static platform::Trackbar* GetStrength() { return s_pStrength; }
    static QLabel* GetStrengthText() { return s_pStrengthText; }
    // 0 COM Jammer, 1 GPS Jammer, 2 GPS Spoofer, 3 Show Footprint.
    static QCheckBox* GetModeBox(int n) { return s_apModes[n]; }

private:
    static void Build(CRFSource* pSource);
    static void Forget();

    static QWidget* s_pDialog;
    static CRFSource* s_pSource;
    static QLabel* s_apLocation[3];
    static platform::Trackbar* s_pStrength;
    static QLabel* s_pStrengthText;
    static QCheckBox* s_apModes[4];
};
