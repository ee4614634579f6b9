// The terrain editor's window: a child widget of the planner's window with
// the toolbar, the tool panel's place, two scroll bars, the button in their
// corner and a three-part status bar. It decides nothing: every event goes to
// the editor, which places the children through the setters here.
#pragma once

#include "editors/EditorCommandActions.h"

#include <QWidget>

#include <string>

class QLabel;
class CEditorStatusBar;
class QPushButton;
class QScrollBar;
class QTimer;
class QToolBar;
class CTerrainEditor;

class CTerrainEditorWindow : public QWidget {
public:
    CTerrainEditorWindow(CTerrainEditor* pEditor, QWidget* pParent);

    int PlaceToolbar(int nWidth);
    void SetCommandState(int nCommand, bool bEnabled, bool bChecked);
    bool IsCommandEnabled(int nCommand) const;
    bool IsCommandChecked(int nCommand) const;
    // Its height; parts end at width - 200, width - 100 and the edge.
    int PlaceStatusBar(int nWidth, int nHeight);
    void SetStatusText(int nPart, const std::string& text);
    std::string GetStatusText(int nPart) const;
    // Range 0..nMax, the page shown and the position.
    void SetScrollBar(bool bVertical, int nMax, int nPage, int nPosition);
    void PlaceScrollBar(bool bVertical, const QRect& where);
    void PlaceCorner(const QRect& where);
    int GetScrollPosition(bool bVertical) const;
    int GetScrollPage(bool bVertical) const;
    static int ScrollBarThickness();
    // The command chosen from the pop-up menu at a client point, 0 for none.
    int TrackMenu(int x, int y);
    void StartTimer();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void BuildToolbar();
    void ConnectScrollBar(QScrollBar* pBar, bool bVertical);

    CTerrainEditor* m_pEditor;
    QToolBar* m_pToolbar = nullptr;
    CEditorCommandActions m_actions;
    QScrollBar* m_pBars[2] = {nullptr, nullptr};
    QPushButton* m_pCorner = nullptr;
    CEditorStatusBar* m_pStatusBar = nullptr;
    QTimer* m_pTimer = nullptr;
    int m_nScrollMax[2] = {0, 0};
};
