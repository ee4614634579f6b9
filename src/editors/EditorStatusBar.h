// The three-part status bar the planner and the terrain editor share: a
// message, then two parts as wide as the longest coordinate (at least 98
// pixels) at the window's right edge.
#pragma once

#include <QWidget>

#include <string>

class QLabel;

class CEditorStatusBar : public QWidget {
public:
    CEditorStatusBar(QWidget* pParent, const char* pszFirstText);

    // Along the bottom of a window of that size; returns the bar's height.
    int Place(int nWidth, int nHeight);
    void SetText(int nPart, const std::string& text);
    std::string GetText(int nPart) const;

private:
    static constexpr int kSpacing = 2;
    static constexpr int kMargin = 2;

    int CoordinateWidth() const;

    QLabel* m_pParts[3] = {nullptr, nullptr, nullptr};
};
