// The wall editor ("Wall Control"): the hand-edited wall of the side chosen
// on the Layout page, drawn as a rectangle with its openings inside. A drag
// on the bare wall draws a new window; a drag inside an opening moves it, or
// near its border moves the edges it is near; the right button offers the
// opening's kind and its deletion; the wheel steps the texture or, after a
// middle click, the colour of what is under it, and with Ctrl the wall's
// reveal depth. Every change is rebuilt into the building at once.
#pragma once

#include "buildings/BldgWall.h"
#include "platform/math/D3DXMath.h"

#include <QPoint>
#include <QWidget>

class CBuilding;

class CWallControl : public QWidget {
public:
    // The edges a drag moves.
    static constexpr int kEdgeXmin = 1;
    static constexpr int kEdgeXmax = 2;
    static constexpr int kEdgeYmin = 4;
    static constexpr int kEdgeYmax = 8;
    static constexpr int kMoveWhole = 15;
    // Popup menu "Wall Opening".
    static constexpr int kMenuWindow = 426;
    static constexpr int kMenuDoor = 427;
    static constexpr int kMenuEmpty = 428;
    static constexpr int kMenuDelete = 429;
    enum WheelMode { kWheelTexture, kWheelColor };

    CWallControl(QWidget* pParent, CBuilding* pBuilding);

    // What lies under a client point: nothing outside the drawing area,
    // else the first opening there (in list order) or the wall itself.
    struct Hit {
        BldgWall* pWall = nullptr; // null: nothing
        int nOpening = -1;         // -1: the wall
        D3DXVECTOR2 at{0, 0};      // wall coordinates of the point
    };
    Hit HitTest(int x, int y);
    BldgWall& SelectedWall();
    WheelMode GetWheelMode() const { return m_WheelMode; }
    int GetDragMode() const { return m_nDragMode; }
    void OnMenuCommand(int nCommand);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;

private:
    // The client rectangle less 10 pixels on every side.
    int Left() const;
    int Top() const;
    int Right() const;
    int Bottom() const;
    D3DXVECTOR2 ToWall(const BldgWall& wall, QPoint pixel) const;
    QPoint ToPixels(const BldgWall& wall, float x, float y) const;
    void StartDrag(const Hit& hit);
    void Drag();
    void MoveWhole(BldgOpening& o, const BldgWall& wall, D3DXVECTOR2 d);
    void MoveEdges(BldgOpening& o, const BldgWall& wall, D3DXVECTOR2 d);
    void FinishRubberBand();
    void ShowMenu(const Hit& hit, QPoint pixel);
    void Wheel(const Hit& hit, int n, bool bControl);
    void Rebuilt(bool bFrame);

    CBuilding* m_pBuilding;
    bool m_bCapture = false;
    bool m_bRubberBand = false;
    QPoint m_ptPress;
    QPoint m_ptCurrent;
    int m_nDragged = -1;
    BldgOpening m_AtPress;
    int m_nDragMode = 0;
    BldgWall* m_pMenuWall = nullptr;
    int m_nMenuOpening = -1;
    WheelMode m_WheelMode = kWheelTexture;
};
