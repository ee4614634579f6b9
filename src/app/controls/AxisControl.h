// A small window that shows the orientation of a matrix as three labelled
// axes seen along the world y axis (x to the right, z up) and lets the user
// turn it by dragging with the left button. The control never changes the
// matrix: each drag step goes to the notify window as WM_APP_AXIS_DRAG with
// an AXISDRAGINFO, and the dialog turns the matrix and moves its object.
//
// The object belongs to its window: destroying the window, with its
// dialog, deletes it.
#pragma once

#include "platform/math/D3DXMath.h"
#include "platform/win/WinTypes.h"

class QPainter;
class QWidget;

// Valid only during the message that carries its address.
struct AXISDRAGINFO {
    int nId;
    D3DXMATRIX* pMatrix;
    float fHorizontalAngle; // radians
    float fVerticalAngle;   // radians
};

class CAxisControl {
public:
    // Radians per pixel of mouse motion; y grows downward on screen.
    static constexpr float kRadiansPerPixel = -0.01f;

    // Covers hPlaceholder; pMatrix is not owned and may be null.
    CAxisControl(HWND hPlaceholder, D3DXMATRIX* pMatrix, HWND hNotify, int nId);
    CAxisControl(const CAxisControl&) = delete;
    CAxisControl& operator=(const CAxisControl&) = delete;

    void SetMatrix(D3DXMATRIX* pMatrix);
    void Redraw();
    HWND GetHwnd() const;
    bool IsDragging() const { return m_bDragging != 0; }

    // What the control's window reports, in client coordinates.
    void OnLButtonDown(int x, int y);
    void OnLButtonUp();
    void OnMouseMove(int x, int y);
    void OnDestroy();
    // Draws the whole client area of the given size.
    void Paint(QPainter* pPainter, int nWidth, int nHeight) const;

private:
    ~CAxisControl() = default;

    D3DXMATRIX* m_pMatrix;
    QWidget* m_pWindow = nullptr;
    HWND m_hNotify;
    int m_nId;
    int m_bDragging = 0;
    int m_nLastX = 0;
    int m_nLastY = 0;
};
