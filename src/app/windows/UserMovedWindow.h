// A dialog's own window that tells a move by the user from the place the
// program gave it before showing it: only the user's moves need the view
// behind it redrawn.
#pragma once

#include <QWidget>

class CUserMovedWindow : public QWidget {
public:
    CUserMovedWindow(QWidget* pParent, Qt::WindowFlags flags) : QWidget(pParent, flags) {}

protected:
    // The visible window was moved by the user.
    virtual void OnUserMoved() = 0;
    void moveEvent(QMoveEvent* event) override;
};
