// A small modeless box with a caption, a line of text and a progress bar,
// for long loads. Made centred over its owner, or hidden until a caller
// places it. Deleting the object closes the box. Without a widget
// application the box is never made and its operations do nothing.
#pragma once

#include "platform/win/Windows.h"

class QDialog;
class QLabel;
class QProgressBar;

class CProgressDialog {
public:
    CProgressDialog(HWND hOwner, int bCenter);
    ~CProgressDialog();
    CProgressDialog(const CProgressDialog&) = delete;
    CProgressDialog& operator=(const CProgressDialog&) = delete;

    void SetRange(int nMax);
    void SetPos(int nPos);
    void SetText(const char* pszText);
    void SetCaption(const char* pszCaption);
    // Centres the box on the point at these fractions of the owner's window
    // rectangle and shows it.
    void PlaceAt(float fx, float fy);
    // Centres the box horizontally on the window, its top at the window's
    // bottom edge, and shows it.
    void PlaceBelow(HWND hWnd);
    HWND GetHwnd() const;
    void Destroy();

private:
    QDialog* m_pDialog = nullptr;
    QLabel* m_pText = nullptr;
    QProgressBar* m_pBar = nullptr;
    HWND m_hOwner;
};
