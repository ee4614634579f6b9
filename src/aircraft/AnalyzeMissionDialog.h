// The modeless "Analyze mission" dialog: four check boxes choose which
// violations the analysis counts (the analysis mask, kept for the run),
// and "Start analysis" runs it on the current mission.
#pragma once

class QAbstractButton;
class QWidget;

class CAnalyzeMissionDialog {
public:
    // The check boxes and the mask bits each one owns.
    struct MaskBox {
        int nControl;
        const char* pszText;
        int nBits;
    };
    static constexpr MaskBox kMaskBoxes[] = {{1101, "Out of synchronization", 0x1 | 0x2},
                                             {1032, "Exceeding ceiling", 0x4},
                                             {1104, "Turning too sharply", 0x8},
                                             {1103, "Terrain-following tolerance exceeded", 0x40}};
    static constexpr int kDefaultMask = 0x4F;

    static void Open();
    static QWidget* GetDialog() { return s_pDialog; }
    static int GetMask() { return s_nMask; }
    static void SetMask(int nMask) { s_nMask = nMask; }

    // For tests and for the buttons: the controls by identifier.
    static QAbstractButton* GetButton(int nControl);
    // "Start analysis" closes the dialog and runs the analysis; "Cancel"
    // only closes it.
    static void Start();
    static void Cancel();

private:
    static void OnMaskBox(int nBits, bool bChecked);
    static void Destroy();

    static QWidget* s_pDialog;
    static int s_nMask;
};
