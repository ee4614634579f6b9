// A tooltip-like box beside a point of its parent: lines of text, or a
// number, in black on light yellow. The same text again leaves the box
// where it is; an empty text hides it. A line wider than the parent is
// wrapped (after a space where it can) rather than running off its edge.
#pragma once

#include "platform/win/Windows.h"

#include <string>
#include <vector>

class QWidget;

class CInfoWindow {
public:
    // Style bit 0: the box goes left of the point, else right of it.
    static constexpr int kLeftOfPoint = 0x1;

    CInfoWindow(HWND hParent, int nStyle);
    ~CInfoWindow();
    CInfoWindow(const CInfoWindow&) = delete;
    CInfoWindow& operator=(const CInfoWindow&) = delete;

    void SetText(const char* pszText, int x, int y);
    void SetNumber(float fValue, int x, int y);

    HWND GetHwnd() const;
    // Where the box is, in its parent's client coordinates; empty when hidden.
    RECT GetBoxRect() const;
    const char* GetText() const { return m_bHasText ? m_strText.c_str() : nullptr; }

private:
    struct Line {
        size_t start;
        size_t length;
        int width;
        int height;
    };

    // Splits the text into the rows the box shows, none wider than nMaxWidth.
    void Measure(int nMaxWidth);
    void AddWrapped(size_t start, size_t length, int nMaxWidth);
    void Paint();

    QWidget* m_pWindow = nullptr;
    [[maybe_unused]] HWND m_hParent;
    int m_nStyle;
    float m_fNumber = 0.0f;
    bool m_bNumberShown = false;
    bool m_bHasText = false;
    std::string m_strText;
    std::vector<Line> m_lines;

    friend class InfoWindowWidget;
};
