// The mission planner's window: a top-level Qt widget with the toolbar, the
// two scroll bars, their corner box and a three-part status bar as children.
// It paints nothing of its own and decides nothing: every event goes to the
// planner, which places the children through the setters here.
#pragma once

#include "editors/EditorWindowOf.h"

class CMissionPlanner;

class CPlannerWindow : public CEditorWindowOf<CMissionPlanner> {
public:
    explicit CPlannerWindow(CMissionPlanner* pPlanner);

    void HideChildren();

    // Scroll bars: range 0..size, the page shown, the position clamped by
    // the bar. Hidden when not needed.
    void PlaceScrollBar(bool bVertical, bool bShown, const QRect& where, int nSize, int nPage, int nPosition);
    void PlaceCorner(bool bShown, const QRect& where);
    bool IsScrollBarShown(bool bVertical) const;
    int SetScrollPosition(bool bVertical, int nPosition);

    // Tracks a popup of commands at a client point; returns the command
    // chosen, 0 for none.
    int TrackMenu(int nMenuId, int x, int y);

protected:
    void OnToolbarCommand(int nCommand) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* m_pCorner = nullptr;
};
