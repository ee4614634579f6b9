// The terrain editor's window: a child widget of the planner's window with
// the toolbar, the tool panel's place, two scroll bars, the button in their
// corner and a three-part status bar. It decides nothing: every event goes to
// the editor, which places the children through the setters here.
#pragma once

#include "editors/EditorWindowOf.h"

class QPushButton;
class QTimer;
class CTerrainEditor;

class CTerrainEditorWindow : public CEditorWindowOf<CTerrainEditor> {
public:
    CTerrainEditorWindow(CTerrainEditor* pEditor, QWidget* pParent);

    // Range 0..nMax, the page shown and the position.
    void SetScrollBar(bool bVertical, int nMax, int nPage, int nPosition);
    void PlaceScrollBar(bool bVertical, const QRect& where);
    void PlaceCorner(const QRect& where);
    int GetScrollPage(bool bVertical) const;
    // The command chosen from the pop-up menu at a client point, 0 for none.
    int TrackMenu(int x, int y);
    void StartTimer();

protected:
    void OnToolbarCommand(int nCommand) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QPushButton* m_pCorner = nullptr;
    QTimer* m_pTimer = nullptr;
    int m_nScrollMax[2] = {0, 0};
};
