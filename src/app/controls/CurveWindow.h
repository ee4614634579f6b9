// A window that shows a smooth curve through a few control points and lets
// the user move the points up and down with the mouse. A dialog lays it over
// a placeholder control, hands it the points and the value range, and reads
// the edited points back. An optional red marker line shows a position
// across the curve. While a point is held the selected vehicle previews the
// curve, named by the window's name, in its sound.
//
// The placeholder's enabled state decides the look: disabled, the window
// shows a grey field with a flat line and no points.
//
// The object belongs to its window: destroying the window, with its
// dialog, deletes it.
#pragma once

#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

class QPainter;
class QWidget;

struct CURVEPOINT {
    float x = 0;
    float y = 0;
};

class CCurveWindow {
public:
    // The square around a point that a click must hit.
    static constexpr int kHitHalfSize = 8;
    // Rows this close to the top or bottom edge do not move a point.
    static constexpr int kDragMargin = 16;

    CCurveWindow(HWND hPlaceholder, int bShowMarker, const char* pszName);
    CCurveWindow(const CCurveWindow&) = delete;
    CCurveWindow& operator=(const CCurveWindow&) = delete;

    // Fewer than two points make no curve: the call changes nothing.
    void SetPoints(int nCount, const CURVEPOINT* pPoints, float fYMin, float fYMax);
    // Copies at most nMax points; returns how many there are.
    int GetPoints(CURVEPOINT* pOut, int nMax) const;
    // A fraction of the width; the caller repaints.
    void SetMarker(float fFraction) { m_fMarker = fFraction; }
    float GetMarker() const { return m_fMarker; }
    HWND GetHwnd() const;
    int GetSelected() const { return m_nSelected; }
    const char* GetName() const { return m_strName.c_str(); }

    // What the window reports, in client coordinates.
    void OnLButtonDown(int x, int y);
    void OnMouseMove(int x, int y);
    void OnLButtonUp();
    void OnDestroy();
    // Draws the client area of the given size and keeps the hit squares.
    void Paint(QPainter* pPainter, int nWidth, int nHeight);

private:
    ~CCurveWindow() = default;
    bool IsEnabled() const;
    int PixelX(float x, int nWidth) const;
    int PixelY(float y, int nHeight) const;
    void PaintCurve(QPainter* pPainter, int nWidth, int nHeight) const;
    void TellSelectedVehicle(int bOn, const char* pszName, float x) const;

    struct HitRect {
        int left, top, right, bottom;
    };

    QWidget* m_pWindow = nullptr;
    QWidget* m_pPlaceholder = nullptr;
    std::vector<CURVEPOINT> m_points;
    std::vector<HitRect> m_hitRects;
    float m_fXMin = 0, m_fYMin = 0, m_fXMax = 1, m_fYMax = 1;
    float m_fMarker = 0.5f;
    int m_bShowMarker;
    int m_bDragging = 0;
    float m_fDragFraction = 0;
    std::string m_strName;
    int m_nSelected = -1;
};
