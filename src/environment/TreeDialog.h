// The modeless "Tree properties" dialog: the growth parameters of one tree,
// each nudged by 3 % a click of its spin control, and the spread of three
// of them on trackbars of 0 to 1000 (variance 0 to 0.9). Every change
// regrows the tree at once. It shows the tree's node and polygon counts,
// first sits in the bottom-right corner of the main window's client area
// (left of the racing game's read-outs there) and later comes up where it
// was last closed. One at a time; it follows a newly planted tree and
// closes when its tree is deleted.
#pragma once

#include "platform/win/WinTypes.h"

class CTree;
class QString;
class QWidget;

class CTreeDialog {
public:
    static constexpr float kSpinFactor = 1.03f;
    static constexpr int kTrackbarRange = 1000;
    static constexpr float kMaxVariance = 0.9f;

    // Closes an open dialog and opens one for the tree.
    static void Open(CTree* pTree);
    static void Close();
    static QWidget* GetDialog() { return s_pDialog; }
    static CTree* GetTree() { return s_pTree; }
    // Rewrites "Nodes: %d" and "Polys: %d".
    static void UpdateCounts();

    // "%g to %g" of value x (1 - v/2) and value x (1 + v/2).
    static void FormatRange(char* buf, int size, float fValue, float fVariance);
    // The same for the whole children counts, or one "%g" when they agree.
    static void FormatChildren(char* buf, int size, float fChildren, float fVariance);

private:
    static void Build(QWidget* pParent);
    // nStep above 0 scales the row's parameter up by 3 %, below 0 down.
    static void OnSpin(int nRow, int nStep);
    static QString ShownParameter(int nRow);
    static void OnVariance(int nRow, int nPosition);
    static void Changed();
    static void UpdateValues();
    static void Place(QWidget* pParent);

    static QWidget* s_pDialog;
    static CTree* s_pTree;
    static POINT s_ptLast;
};
