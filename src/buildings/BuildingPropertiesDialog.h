// The modeless "Building Properties" dialog: one building at a time, edited
// live. Four pages on a tab bar: "Structure", "Features" and "Layout" in the
// normal view only, "Intelligence" always. Every control writes into the
// building's description at once and runs its follow-ups (heights, rebuild,
// one frame, the planner's map, the enabling rules). There is one dialog
// for the program: opening it for another building closes it for the first
// (which keeps the name typed so far). It first sits in the bottom-right
// corner of the main window's client area (left of the racing game's
// read-outs there), later where it was closed.
#pragma once

#include "platform/win/WinTypes.h"

#include <string>

class CBuilding;
class QLabel;
class QTabBar;
class QWidget;

class CBuildingPropertiesDialog {
public:
    // The pages, in tab order.
    enum Page { kStructure, kFeatures, kLayout, kIntelligence, kPageCount };
    // The follow-ups of a control change, run in this order.
    enum FollowUp { kCompute = 1, kRebuild = 2, kFrame = 4, kPlanner = 8, kEnable = 16 };
    // The Layout page's side buttons; 1485, the +Y side, on every opening.
    static constexpr int kSidePosX = 1484;
    static constexpr int kSidePosY = 1485;
    static constexpr int kSideNegX = 1486;
    static constexpr int kSideNegY = 1487;
    static constexpr int kMaxNameLength = 99;

    static void Open(CBuilding* pBuilding);
    // Closes the dialog, storing the typed name into its building.
    static void Close();
    // The building is going away: the dialog closes without touching it.
    static void OnBuildingDestroyed(CBuilding* pBuilding);

    static bool IsOpenFor(const CBuilding* pBuilding) { return s_pDialog && s_pBuilding == pBuilding; }
    static QWidget* GetDialog() { return s_pDialog; }
    static CBuilding* GetBuilding() { return s_pBuilding; }
    static QTabBar* GetTabBar() { return s_pTabs; }
    static QWidget* GetPage(int nPage) { return s_pDialog ? s_pPages[nPage] : nullptr; }
    static int GetSelectedSide() { return s_nSelectedSide; }
    static void SelectSide(int nSide);
    // As at the start of a run: the next opening takes the first place.
    static void ForgetPlace();

    // What a page runs after a change of its building's description.
    static void Changed(int nFollowUps);
    static void ApplyEnablingRules();
    static void OnNameEdited(const std::string& name) { s_strName = name; }

    // Kept up to date by the building while the dialog shows it.
    static void ShowFace(const CBuilding* pBuilding, int nFace);
    static void ShowTriangleCount(const CBuilding* pBuilding);
    static void ShowIntelligence(const CBuilding* pBuilding);

private:
    static void Build(QWidget* pParent);
    static void ShowPageOfTab(int nTab);
    static void StoreName();
    static void Forget();

    static QWidget* s_pDialog;
    static QWidget* s_pPages[kPageCount];
    static QTabBar* s_pTabs;
    static QLabel* s_pFaceLabel;
    static CBuilding* s_pBuilding;
    static std::string s_strName;
    static int s_nSelectedSide;
    static POINT s_ptLast;
};
