// A small modeless window over the main view (the mud and flywheel
// dialogs): it deletes itself when closed, opens with its frame's
// bottom-right corner on its parent's (moved left of the speedometer and the
// standings the main view draws there, where the screen has room), and has the main view drawn again
// whenever the user moves it, so that it leaves no trail while the
// simulation is paused. Return or Enter that no control takes presses its
// default button, as in any dialog.
#pragma once

#include <QWidget>

class CToolWindow : public QWidget {
public:
    explicit CToolWindow(QWidget* pParent);

    // Placed in the corner, then shown.
    void ShowInParentCorner();

protected:
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
