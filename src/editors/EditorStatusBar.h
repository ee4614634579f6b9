// The three-part status bar the planner and the terrain editor share: the
// parts end 200 and 100 pixels before the window's edge and at it.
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
    QLabel* m_pParts[3] = {nullptr, nullptr, nullptr};
};
