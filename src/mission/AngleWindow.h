// The bearing window of a free-standing photo-op, drawn over a compass rose
// as a hatched pie from StartAngle counter-clockwise to EndAngle, red while
// the window is in use and grey while not, with a round handle at each end
// that the user drags to turn that end. Window y grows downward, as world y
// does on the planner's map, so the pie shows the bearings as the map does.
#pragma once

#include <QRect>
#include <QWidget>

class CPhotoOp;

class CAngleWindow : public QWidget {
public:
    CAngleWindow(CPhotoOp* pPhotoOp, QWidget* pParent);

    // The handles as last painted, 8 by 8 pixels round each end.
    QRect GetStartHandle() const { return m_rcStart; }
    QRect GetEndHandle() const { return m_rcEnd; }
    // Where an angle's end lies in the window.
    QPoint PointAt(float fAngle) const;
    // The label of an angle: degrees with 0 at the top and 90 on the right.
    static int LabelDegrees(float fAngle);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    float Radius() const;
    void DrawPie(QPainter* pPainter, const QColor& color);
    void DrawLabel(QPainter* pPainter, float fAngle);

    CPhotoOp* m_pPhotoOp;
    bool m_bDragging = false;
    bool m_bDraggingStart = false;
    bool m_bDraggingEnd = false;
    QRect m_rcStart;
    QRect m_rcEnd;
};
