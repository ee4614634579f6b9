// A dialog's own window that tells a move by the user from one the program
// made with PlaceAt: only the user's moves need the view behind it redrawn.
#pragma once

#include <QPoint>
#include <QWidget>

#include <climits>

class CUserMovedWindow : public QWidget {
public:
    CUserMovedWindow(QWidget* pParent, Qt::WindowFlags flags) : QWidget(pParent, flags) {}

    // A move of ours, which is no user's drag: the frame's corner to the point.
    void PlaceAt(QPoint position);

protected:
    // The visible window was moved by the user.
    virtual void OnUserMoved() = 0;
    void moveEvent(QMoveEvent* event) override;

private:
    QPoint m_requested{INT_MIN, INT_MIN};
};
