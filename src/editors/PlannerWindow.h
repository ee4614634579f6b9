// The mission planner's window: a top-level Qt widget with the toolbar, the
// two scroll bars, their corner box and a three-part status bar as children.
// It paints nothing of its own and decides nothing: every event goes to the
// planner, which places the children through the setters here.
#pragma once

#include "editors/EditorCommandActions.h"

#include <QWidget>

#include <string>

class QLabel;
class CEditorStatusBar;
class QScrollBar;
class QToolBar;
class CMissionPlanner;

class CPlannerWindow : public QWidget {
public:
    explicit CPlannerWindow(CMissionPlanner* pPlanner);

    // Toolbar: its height once laid out across the given width.
    int PlaceToolbar(int nWidth);
    void HideChildren();
    void SetCommandState(int nCommand, bool bEnabled, bool bChecked);
    bool IsCommandEnabled(int nCommand) const;
    bool IsCommandChecked(int nCommand) const;

    // Status bar: its height; parts end at width - 200, width - 100, width.
    int PlaceStatusBar(int nWidth, int nHeight);
    void SetStatusText(int nPart, const std::string& text);

    // Scroll bars: range 0..size, the page shown, the position clamped by
    // the bar. Hidden when not needed.
    void PlaceScrollBar(bool bVertical, bool bShown, const QRect& where, int nSize, int nPage, int nPosition);
    void PlaceCorner(bool bShown, const QRect& where);
    int GetScrollPosition(bool bVertical) const;
    bool IsScrollBarShown(bool bVertical) const;
    int SetScrollPosition(bool bVertical, int nPosition);
    static int ScrollBarThickness();

    // Tracks a popup of commands at a client point; returns the command
    // chosen, 0 for none.
    int TrackMenu(int nMenuId, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildToolbar();
    void ConnectScrollBar(QScrollBar* pBar, bool bVertical);

    CMissionPlanner* m_pPlanner;
    QToolBar* m_pToolbar = nullptr;
    CEditorCommandActions m_actions;
    QScrollBar* m_pBars[2] = {nullptr, nullptr};
    QWidget* m_pCorner = nullptr;
    CEditorStatusBar* m_pStatusBar = nullptr;
};
