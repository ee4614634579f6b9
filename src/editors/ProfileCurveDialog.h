// The profile-curve dialog of the terrain editor: the operator drags the
// ten points of half the Profile shape's cross-section (edge to centre) and
// sets the automatic smoothing passes; curves are saved to and loaded from
// ".spc" files, and the last one loaded is loaded again the first time the
// dialog opens in a run. At most one dialog is open.
#pragma once

#include "platform/win/Windows.h"

namespace platform {
class Trackbar;
}

class CCurveWindow;
class QWidget;

class CProfileCurveDialog {
public:
    static constexpr int kPoints = 10;
    static constexpr int kDefaultPasses = 3;

    static void Create(HWND hOwner);
    static void Destroy();
    static bool IsOpen() { return s_pDialog != nullptr; }
    static CProfileCurveDialog* Get() { return s_pDialog; }
    static HWND GetDialogHwnd();
    static int GetAutoSmoothPasses() { return s_nAutoSmoothPasses; }
    static void SetAutoSmoothPasses(int nPasses);

    void LoadFile(bool bFromDialog);
    void SaveFile();
    void ApplyCurve();
    // The dialog's buttons and trackbar, as the operator uses them.
    void OnOk();
    void OnCancel();
    // A trackbar move, with its scroll code and the new position.
    void OnTrackbarScroll(int nCode, int nPosition);
    CCurveWindow* GetCurve() const { return m_pCurve; }
    platform::Trackbar* GetTrackbar() const { return m_pTrackbar; }
    QWidget* GetWidget() const { return m_pDialog; }
    const char* GetPath() const { return m_szPath; }

private:
    explicit CProfileCurveDialog(HWND hOwner);
    ~CProfileCurveDialog();
    CProfileCurveDialog(const CProfileCurveDialog&) = delete;
    CProfileCurveDialog& operator=(const CProfileCurveDialog&) = delete;

    void Build();
    void ShowPoints(const float* pValues);
    bool AskFileName(bool bSave, char* pszPath, char* pszTitle);

    static CProfileCurveDialog* s_pDialog;
    static int s_nAutoSmoothPasses;

    char m_szPath[MAX_PATH] = "";
    HWND m_hWnd = nullptr;
    [[maybe_unused]] HWND m_hWndOwner;
    QWidget* m_pDialog = nullptr;
    platform::Trackbar* m_pTrackbar = nullptr;
    CCurveWindow* m_pCurve = nullptr;
    float m_pSavedProfile[19] = {};
    int m_nSavedPasses = kDefaultPasses;
};
