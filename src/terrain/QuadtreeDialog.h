// The modeless "Quadtree Parameters" dialog: the tolerance and ceiling the
// tiles' elevation quadtrees are built with, and what the trees of the drawn
// tiles take against their sample arrays. One at a time.
#pragma once

#include "platform/win/WinTypes.h"

namespace platform {
class Trackbar;
}

class QLabel;
class QWidget;

// Sums over the tiles that are drawn.
struct QUADTREESTATS {
    int nNodes;
    int nTreeBytes;
    int nSamples;
    int nArrayBytes;
};

class CQuadtreeDialog {
public:
    // Control numbers; each control carries its number as its object name.
    static constexpr int kToleranceSlider = 1031;
    static constexpr int kCeilingSlider = 1032;
    static constexpr int kToleranceLabel = 1039;
    static constexpr int kCeilingLabel = 1040;
    static constexpr int kNodes = 1041;
    static constexpr int kTreeBytes = 1042;
    static constexpr int kSamples = 1043;
    static constexpr int kArrayBytes = 1044;

    static void Open(HWND hOwner);
    static void Close();
    static bool IsOpen() { return s_pDialog != nullptr; }
    static QWidget* GetWidget() { return s_pDialog; }
    // Builds the missing trees of the drawn tiles first.
    static QUADTREESTATS ComputeStatistics();
    static void RefreshStatistics();
    // The window is gone: its controls with it.
    static void Forget();

private:
    static void Build(QWidget* pOwner);
    static void ShowLabels();
    static void ShowLabel(int nSlider);
    static void ApplyParameters();

    static QWidget* s_pDialog;
    static platform::Trackbar* s_pSliders[2];
    static QLabel* s_pLabels[2];
    static QLabel* s_pStatistics[4];
};
